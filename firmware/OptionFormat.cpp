/*
 * Turns an option's numeric value into display text: the value is scaled by a power of ten in
 * single precision, the kind picks a factor, decimals and suffix, and the rounded digits get the
 * caller's separator.
 */
#include "firmware/OptionFormat.h"

#include <cmath>
#include <cstdio>

namespace {

// Rounds to single precision also where the compiler keeps more (x87).
float toSingle(double x) {
    volatile float f = static_cast<float>(x);
    return f;
}

std::string fixed(double number, int decimals) {
    // This first call only measures; the second writes into a string of that length, its closing
    // zero landing on the string's own terminator. A formatting error leaves the text empty.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimals, number);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(out.data(), out.size() + 1, "%.*f", decimals, number);
    return out;
}

}  // namespace

bool formatOptionNumber(uint32_t kind, float value, int exponent, char decimalSeparator, std::string& text) {
    const float scaled = toSingle(static_cast<double>(value) * toSingle(std::pow(10.0, exponent)));
    const int extraDecimals = exponent < 0 ? -exponent : 0;
    double number = scaled;
    int decimals = 0;
    const char* suffix = "";
    switch (kind) {
        case 1:
            number = 0.01 * scaled;
            // Value 1205 with exponent -1 scales to 120.5, becomes 1.205 and prints with 2 + 1
            // decimals as "1.205".
            decimals = 2 + extraDecimals;
            break;
        case 2:
            number = 0.001 * scaled;
            decimals = 3 + extraDecimals;
            break;
        case 3:
            number = 0.1 * scaled;
            break;
        case 4:
        case 6:
            decimals = extraDecimals;
            break;
        case 5:
            suffix = "%";
            break;
        default:
            return false;
    }
    std::string out = fixed(number, decimals);
    const size_t point = out.find('.');
    if (point != std::string::npos) out[point] = decimalSeparator;
    text = out + suffix;
    return true;
}
