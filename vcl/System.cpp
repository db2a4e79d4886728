/*
 * Turns 1-based positions into std::string's 0-based offsets, clipping or ignoring those out of
 * range. Insert, Delete and the sprintf forms change this string and return it for chaining, the
 * latter two taking their text from vformat.
 */
#include "vcl/System.h"

#include <windows.h>

#include <cstdio>
#include <vector>

AnsiString AnsiString::SubString(int index, int count) const {
    // Raising the index leaves count as it is: SubString(-1, 3) of "abcd" gives "abc".
    if (index < 1) index = 1;
    if (count <= 0 || index > Length()) return AnsiString();
    return AnsiString(s_.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

int AnsiString::Pos(const AnsiString& sub) const {
    // An empty sub is found at offset 0, so the result is 1, even in an empty string.
    size_t at = s_.find(sub.s_);
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString AnsiString::LowerCase() const {
    std::string r = s_;
    if (!r.empty()) CharLowerBuffA(r.data(), static_cast<DWORD>(r.size()));
    return AnsiString(std::move(r));
}

AnsiString AnsiString::UpperCase() const {
    std::string r = s_;
    if (!r.empty()) CharUpperBuffA(r.data(), static_cast<DWORD>(r.size()));
    return AnsiString(std::move(r));
}

AnsiString AnsiString::Trim() const {
    // Blanks and control characters go; the unsigned cast keeps bytes above 127, which a signed
    // char would make negative.
    size_t first = 0, last = s_.size();
    while (first < last && static_cast<unsigned char>(s_[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(s_[last - 1]) <= ' ') --last;
    return AnsiString(s_.substr(first, last - first));
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index) {
    if (index < 1) index = 1;
    if (index > Length() + 1) index = Length() + 1;
    s_.insert(static_cast<size_t>(index - 1), s.s_);
    return *this;
}

AnsiString& AnsiString::Delete(int index, int count) {
    if (index >= 1 && index <= Length() && count > 0)
        s_.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
    return *this;
}

AnsiString AnsiString::vformat(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up a va_list, so it runs on a copy and leaves args for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return AnsiString();
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return AnsiString(buffer.data(), n);
}

// The new text is complete before it is assigned, so an argument may be this string's own c_str().
AnsiString& AnsiString::sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    *this = vformat(format, args);
    va_end(args);
    return *this;
}

AnsiString& AnsiString::cat_sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    *this += vformat(format, args);
    va_end(args);
    return *this;
}
