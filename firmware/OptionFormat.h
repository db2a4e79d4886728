// OptionFormat.h - the display text of a numeric firmware option.
#pragma once

#include <cstdint>
#include <string>

// The text of `value` (base + step x m of the descriptor) scaled by 10^exponent,
// for the numeric kinds:
//   1  hundredths:  2 decimals, and -exponent more when exponent < 0   ("0.00")
//   2  thousandths: 3 decimals, and -exponent more when exponent < 0   ("0.000")
//   3  tenths:      a whole number of tenths x 0.1                     ("0")
//   4, 6 plain:     -exponent decimals when exponent < 0, else none    ("0.")
//   5  percent:     a whole number followed by "%"                     ("0%")
// Numbers are rounded to their decimals; `decimalSeparator` is written only
// before the first decimal. False, and `text` untouched, for any other kind.
bool formatOptionNumber(uint32_t kind, float value, int exponent, char decimalSeparator, std::string& text);
