/*
 * Checks how an option's whole-number value becomes display text. The table-driven cases call
 * formatOptionNumber with a kind, a value and a decimal exponent, once per separator, and compare
 * the string. The later tests go through formatOptionValue, which takes the kind from an item id,
 * writes into the caller's fixed-size slot and returns 0 for text written or 1 for a kind without
 * numbers.
 */
#include "firmware/OptionFormat.h"

#include "GuardedBuffer.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct FormatCase {
    uint32_t kind;
    int value;
    // Power of ten on top of the decimals the kind has itself. Kind 1 has two, so 1335 with -1
    // prints three (1.335), while 5 with 1 becomes 50 hundredths (0.50).
    int exponent;
    const char* point;  // with '.' as the separator
    const char* comma;  // with ','
};

class OptionFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(OptionFormat, TextWithEitherSeparator) {
    const FormatCase& c = GetParam();
    std::string text;
    ASSERT_TRUE(formatOptionNumber(c.kind, static_cast<float>(c.value), c.exponent, '.', text));
    EXPECT_EQ(text, c.point);
    // The string still holds the first result here, so the formatter has to replace its content,
    // not append to it.
    ASSERT_TRUE(formatOptionNumber(c.kind, static_cast<float>(c.value), c.exponent, ',', text));
    EXPECT_EQ(text, c.comma);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OptionFormat,
    testing::Values(FormatCase{1, 13300, 0, "133.00", "133,00"},  // base 10000, step 100, option 33
                    FormatCase{2, 1150, 0, "1.150", "1,150"},     // base 1100, step 5, option 10
                    FormatCase{6, 23, 0, "23", "23"},             // base 20, step 1, option 3
                    FormatCase{4, 150, -2, "1.50", "1,50"},       // base 125, step 25, option 1
                    FormatCase{1, 1335, -1, "1.335", "1,335"},    // base 1333, step 1, option 2
                    FormatCase{4, 5, 0, "5", "5"}, FormatCase{4, 55, -1, "5.5", "5,5"},
                    FormatCase{2, 1234, -1, "0.1234", "0,1234"},
                    FormatCase{3, 1236, 0, "124", "124"},  // tenths, rounded to a whole number
                    FormatCase{3, 1234, 0, "123", "123"}, FormatCase{5, 85, 0, "85%", "85%"},
                    FormatCase{5, 855, -1, "86%", "86%"}, FormatCase{6, 12, 2, "1200", "1200"},
                    FormatCase{1, 5, 1, "0.50", "0,50"}, FormatCase{4, -5, -1, "-0.5", "-0,5"},
                    FormatCase{1, -150, 0, "-1.50", "-1,50"}, FormatCase{2, 1, 0, "0.001", "0,001"},
                    FormatCase{6, 0, -3, "0.000", "0,000"}));

TEST(OptionFormat, KindsWithoutNumbersGiveNoText) {
    for (uint32_t kind : {0u, 7u, 8u, 9u, 0x7Fu}) {
        std::string text = "unchanged";
        EXPECT_FALSE(formatOptionNumber(kind, 1, 0, '.', text)) << kind;
        EXPECT_EQ(text, "unchanged");
    }
}

TEST(OptionFormat, ExtremeExponentsStayWithinTheSlot) {
    GuardedBuffer slot(kOptionTextSlot);
    // Kind 1 with e = -100: 102 decimals, cut to 29 characters and a zero.
    ASSERT_EQ(formatOptionValue(0x00010001, 123, reinterpret_cast<char*>(slot.data()), -100), 0);
    EXPECT_EQ(std::strlen(reinterpret_cast<char*>(slot.data())), kOptionTextSlot - 1);
    // Kind 4 with the largest exponent: written out, 8388607 followed by 127 zeros would need 134
    // digits. The text itself is left open; what counts is that it ends inside the slot.
    ASSERT_EQ(formatOptionValue(0x00040001, 0x7FFFFF, reinterpret_cast<char*>(slot.data()), 127), 0);
    EXPECT_LT(std::strlen(reinterpret_cast<char*>(slot.data())), kOptionTextSlot);
}

TEST(OptionFormat, ItemTextUsesTheUsersDecimalSeparator) {
    char text[kOptionTextSlot];
    ASSERT_EQ(formatOptionValue(ITEM_BCLK, 13300, text, 0), 0);
    EXPECT_EQ(std::string(text), std::string("133") + DecimalSeparator() + "00");
}

TEST(OptionFormat, ItemOfAKindWithoutNumbersLeavesTheTextAlone) {
    char text[kOptionTextSlot] = "unchanged";
    EXPECT_EQ(formatOptionValue(0x03070001, 1, text, 0), 1);  // kind 7
    EXPECT_EQ(formatOptionValue(0x03080001, 1, text, 0), 1);  // kind 8
    EXPECT_STREQ(text, "unchanged");
    // The kind is the low seven bits of the id's second-highest byte: 0x81 without its top bit is
    // 1, so the value 1 prints as one hundredth.
    EXPECT_EQ(formatOptionValue(0x03810001, 1, text, 0), 0);  // the flag does not change the kind
    EXPECT_EQ(std::string(text), std::string("0") + DecimalSeparator() + "01");
}

}  // namespace
