// Assert.h - the library's assertion: always active, whatever the build.
//
//   Assert(index < Count(), "index < Count()", kShapeFile, 141);
//
// A broken condition prints "Assertion failed: <expression>, file <file>, line <line>"
// on the standard error and aborts. The texts are given by the caller, so that they
// stay the same however the code around them is laid out.
#pragma once

namespace vessa {

[[noreturn]] void AssertionFailed(const char* expression, const char* file, int line);

inline void Assert(bool holds, const char* expression, const char* file, int line) {
    if (!holds) AssertionFailed(expression, file, line);
}

}  // namespace vessa
