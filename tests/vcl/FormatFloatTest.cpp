// Numbers and dates formatted by patterns, with the user's separators.
#include <vcl/SysUtils.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Sets the user's decimal and date separators for the life of the object.
class Separators {
public:
    // The old values are saved before the new ones are set. SetLocaleInfo changes the user's own
    // settings and not just this process, so the destructor has to put them back.
    Separators(const char* decimal, const char* date) {
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_, sizeof decimal_);
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, date_, sizeof date_);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, date);
    }
    ~Separators() {
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal_);
        SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, date_);
    }

private:
    char decimal_[8] = {};
    char date_[8] = {};
};

TEST(FormatFloatTest, Patterns) {
    Separators separators(",", ".");
    // If the library does not see the new separator, the cases below mean nothing, so the test
    // stops here.
    ASSERT_EQ(DecimalSeparator(), ',');
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 1.5, "1,50"},     {"0.00", 0.125, "0,13"},  // half away from zero
        {"0.00", -0.125, "-0,13"}, {"0.00", 2.675, "2,67"},  // the double lies just below 2.675
        {"0.000", 1.335, "1,335"}, {"0.0000", 0.05, "0,0500"},
        {"0", 2.5, "3"},           {"0", -2.5, "-3"},
        {"0", 0.4, "0"},           {"0", -0.4, "0"},  // no sign on zero
        {"0", 133.0, "133"},       {"0.", 5.0, "5"},  // no separator without decimals
        {"0.0", 5.5, "5,5"},       {"0.0", 9.96, "10,0"},
        {"0%", 42.0, "42%"},       {"00", 7.0, "07"},
        {"00", 60.0, "60"},        {"00", 123.0, "123"},
        {"0.00", 0.0, "0,00"},     {"0.00", 1234567.891, "1234567,89"},
        {"x0.0y", 1.25, "x1,3y"},
    };
    // For example "x0.0y" with 1.25: the value is exactly half way, rounds to 1,3, and the letters
    // around the digits are copied. 9.96 carries over into a new digit, "10,0".
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value).str(), c.text) << c.format << " " << c.value;
}

TEST(FormatDateTimeTest, SlashStandsForTheUsersDateSeparator) {
    // The date gives the whole days and the time the fraction, so the sum is 7 March 2009,
    // 09:05:04.
    const TDateTime t = EncodeDate(2009, 3, 7) + EncodeTime(9, 5, 4, 0);
    {
        // The block ends this object's life, so the user's separators are back before the second
        // pair is set.
        Separators separators(",", ".");
        EXPECT_EQ(FormatDateTime("YYYY/MM/DD", t).str(), "2009.03.07");
        // mm is the month and nn the minutes, hence 03 and 05.
        EXPECT_EQ(FormatDateTime("dd/mm/yy hh:nn", t).str(), "07.03.09 09:05");
        EXPECT_EQ(FormatDateTime("'a/b' d", t).str(), "a/b 7");  // quoted text stays
    }
    Separators separators(".", "-");
    EXPECT_EQ(FormatDateTime("YYYY/MM/DD", t).str(), "2009-03-07");
}

TEST(DateTest, TodayAtMidnight) {
    // Now() is taken on both sides, so the test also holds when midnight passes between the calls.
    const TDateTime before = Now();
    const TDateTime today = Date();
    const TDateTime after = Now();
    EXPECT_EQ(today.Val, std::floor(today.Val));
    EXPECT_TRUE(std::floor(before.Val) == today.Val || std::floor(after.Val) == today.Val);
    unsigned short h, m, s, ms;
    DecodeTime(today, h, m, s, ms);
    // None of the parts can be negative, so a sum of 0 means that all four are 0.
    EXPECT_EQ(h + m + s + ms, 0);
}

}  // namespace
