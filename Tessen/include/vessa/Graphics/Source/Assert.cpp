#include "vessa/Graphics/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace vessa {

void AssertionFailed(const char* expression, const char* file, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
    std::fflush(stderr);
    // The runtime's own abort text goes to the standard error too, never to a message box.
    _set_error_mode(_OUT_TO_STDERR);
    std::abort();
}

}  // namespace vessa
