#include "vcl/SysUtils.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Parses s as a whole 32-bit number; false when it is not one.
bool parseInt(const AnsiString& text, int& out) {
    AnsiString s = text.Trim();
    const char* p = s.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    int base = 10;
    if (*p == '$') {
        base = 16;
        ++p;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (*p == '\0' || *p == '-' || *p == '+' || *p == ' ') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, base);
    if (*end != '\0' || errno == ERANGE) return false;
    if (negative) v = -v;
    // Hexadecimal covers the whole 32-bit pattern (0xFFFFFFFF is -1).
    if (base == 16 && v >= 0 && v <= 0xFFFFFFFFLL) v = static_cast<int>(static_cast<unsigned>(v));
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int StrToInt(const AnsiString& s) {
    int v = 0;
    if (!parseInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
    return v;
}

int StrToIntDef(const AnsiString& s, int defaultValue) {
    int v = 0;
    return parseInt(s, v) ? v : defaultValue;
}

AnsiString IntToStr(int value) { return AnsiString(value); }
