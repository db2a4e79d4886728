// The numeric LED display's engine: the cells a format makes, the states that numbers,
// times and dates give them, cells on and off, colours, sizes with and without
// KeepRatio, and the pixels of a drawn row.
#include "NumLedTest.h"

#include <TyNumLed_imp.h>

#include <tessen/TessenTest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using numledtest::Display;
using numledtest::States;
using tessentest::assertionPattern;
using tessentest::readGrid;

// One case of the table below. states holds one entry for each character of format, left to right,
// so "88.8" needs four: the point is a cell too.
struct Example {
    const char* what;
    const char* format;
    TyNumLedType type;
    bool zeroLeading;
    double number;  // a date-time for nledTime and nledDate
    States states;
};

// Numbers are scaled by their decimals and halves go up: 2.25 becomes 22.5 and shows 23, while
// -2.25 becomes -22.5, goes up to -22 and shows 2.2 without a sign. The digit just before the
// point stays even when it is 0, as 0.04 shows.
TEST(NumLedEngineTest, ExamplesShowTheirCells) {
    const TDateTime nineOhFive = EncodeTime(9, 5, 0, 0), march7 = EncodeDate(2009, 3, 7);
    // Digit states: 0 blank, d + 1 the digit d, 11 every segment; other cells 1 lit.
    const Example examples[] = {
        {"a new row", "8888", nledFloat, false, 0, {0, 0, 0, 1}},
        {"pi with one decimal", "88.8", nledFloat, false, 3.14159, {0, 4, 1, 2}},
        {"0.04 rounds to 0.0", "88.8", nledFloat, false, 0.04, {0, 1, 1, 1}},
        {"2.25 rounds up", "8.8", nledFloat, false, 2.25, {3, 1, 4}},
        {"-2.25 rounds up to -2.2", "8.8", nledFloat, false, -2.25, {3, 1, 3}},
        {"the lowest four digits", "8888", nledFloat, false, 12345, {3, 4, 5, 6}},
        {"leading zeros blank", "8888", nledFloat, false, 5, {0, 0, 0, 6}},
        {"leading zeros shown", "8888", nledFloat, true, 5, {1, 1, 1, 6}},
        {"every kind of cell", "88^C&", nledFloat, false, 21, {3, 2, 1, 1, 1}},
        {"09:05", "HH.MM", nledTime, false, nineOhFive, {1, 10, 1, 1, 6}},
        {"seconds and lower case", "hh.mm.ss", nledTime, false, EncodeTime(13, 4, 59, 0), {2, 4, 1, 1, 5, 1, 6, 10}},
        {"7 March 2009", "DD.MM.YY", nledDate, false, march7, {1, 8, 1, 1, 4, 1, 1, 10}},
        {"a four-digit year", "yyyy", nledDate, false, march7, {3, 1, 1, 10}},
    };
    for (const Example& e : examples) {
        // A new engine for each case keeps settings from carrying over. At 0 x 0 there are no
        // pixels, so the states must come from the value alone.
        Display d(0, 0);
        // The type gives the format's letters their meaning: MM is the minutes 05 with nledTime
        // but the month 03 with nledDate.
        d.led.SetType(e.type);
        d.led.SetZeroLeading(e.zeroLeading);
        d.led.SetFormat(e.format);
        // The overload carries the kind of value: a double is a number, a TDateTime a time or
        // date. An engine ignores the kind that does not match its type, so a time passed as a
        // plain double would not show.
        if (e.type == nledFloat)
            d.led.SetValue(e.number);
        else
            d.led.SetValue(TDateTime(e.number));
        // A refused format would leave "8888" here, which tells a rejection apart from wrong
        // digits.
        EXPECT_EQ(d.led.GetFormat(), e.format) << e.what;
        EXPECT_EQ(d.states(), e.states) << e.what;
    }
}

TEST(NumLedEngineTest, RefusedFormatsChangeAndDrawNothing) {
    const char* const refused[] = {"", "8+8", "8,8", "88:88", "8 8", "88c", "x"};
    for (const char* format : refused) {
        Display d(72, 22);
        d.led.SetValue(42.0);
        // The white goes on after the value is set, since showing 42 draws the cells. From here
        // on, a redraw would leave a trace.
        d.fillSurface(clWhite);
        d.led.SetFormat(format);
        EXPECT_EQ(d.led.GetFormat(), "8888") << '"' << format << '"';
        EXPECT_EQ(d.states(), (States{0, 0, 5, 3})) << '"' << format << '"';
        // Pixel (4, 2) is on the top bar of the first cell. That cell is blank for 42, but its
        // unlit bars are painted in the dark colour, so a redraw would replace the white.
        EXPECT_EQ(d.surface()->Canvas()->Pixel(4, 2), clWhite) << '"' << format << '"';
    }
}

TEST(NumLedEngineTest, ValuesOfTheOtherKindAreIgnored) {
    Display d(0, 0);
    d.led.SetValue(TDateTime(EncodeTime(9, 5, 0, 0)));
    EXPECT_EQ(d.states(), (States{0, 0, 0, 1}));
    TDateTime t;
    EXPECT_FALSE(d.led.GetValue(t));

    // The same rule the other way round: while the type is a time, a plain number is dropped.
    d.led.SetType(nledTime);
    d.led.SetFormat("HH.MM");
    d.led.SetValue(17.0);
    // The -1 shows that a GetValue which returns false leaves its argument untouched.
    double v = -1;
    EXPECT_FALSE(d.led.GetValue(v));
    EXPECT_EQ(v, -1);
    d.led.SetType(nledFloat);
    ASSERT_TRUE(d.led.GetValue(v));
    EXPECT_EQ(v, 0) << "a number set while showing a time is not stored";
}

TEST(NumLedEngineTest, CellsOnAndOff) {
    Display d(0, 0);
    d.led.SetValue(5678.0);
    // Cells count from 1, so this darkens the 6 of 5678, whose state would be 7.
    d.led.Off(2);
    EXPECT_EQ(d.states(), (States{6, 0, 8, 9}));
    d.led.SetValue(1234.0);
    EXPECT_EQ(d.states(), (States{2, 0, 4, 5})) << "an off cell stays dark";
    // The cell shows the digit of the current number, 2 of 1234 (state 3), not the 6 it held when
    // it was switched off.
    d.led.On(2);
    EXPECT_EQ(d.states(), (States{2, 3, 4, 5}));
    // 0 addresses the whole row. On(0) also overrides the digits with state 11 until the value is
    // shown again, by Repaint or by a new value.
    d.led.On(0);
    EXPECT_EQ(d.states(), (States{11, 11, 11, 11})) << "every segment";
    d.led.Repaint();
    EXPECT_EQ(d.states(), (States{2, 3, 4, 5})) << "the digits come back";
    d.led.Off(0);
    EXPECT_EQ(d.states(), (States{0, 0, 0, 0}));
    d.led.On(5);
    d.led.Off(5);
    EXPECT_EQ(d.states(), (States{0, 0, 0, 0})) << "no fifth cell";
    // On(0) must clear the off flags that Off(0) set: with one left, its cell would stay dark. The
    // new value then replaces the 11s with its own digits.
    d.led.On(0);
    d.led.SetValue(1.0);
    EXPECT_EQ(d.states(), (States{0, 0, 0, 2}));
}

TEST(NumLedEngineTest, OnFlagsOutliveANewFormat) {
    Display d(0, 0);
    // The flag belongs to the position, not to the cell made for it: it is set on a row of four
    // and still darkens the second of the five cells that "888.8" makes.
    d.led.Off(2);
    d.led.SetFormat("888.8");
    d.led.SetValue(123.4);
    EXPECT_EQ(d.states(), (States{2, 0, 4, 1, 5}));
    d.led.On(2);
    EXPECT_EQ(d.states(), (States{2, 3, 4, 1, 5}));
}

// Values whose scaled magnitude an int cannot hold show their lowest digits; values
// that are not finite show blank digit cells.
TEST(NumLedEngineTest, LargeAndNonFiniteValues) {
    // Digits are taken after scaling: 987654321 with one decimal is 9876543210, whose lowest three
    // digits 210 show as 2, 1, point, 0. 2147483648 ends in 3648, which gives {4, 7, 5, 9}. With
    // infinities and NaN the point stays lit while the digits go blank.
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* format;
        double value;
        States states;
    } cases[] = {
        {"8888", 2147483648.0, {4, 7, 5, 9}}, {"8888", -2147483649.0, {4, 7, 5, 10}},
        {"88.8", 987654321.0, {3, 2, 1, 1}},  {"8888", 9223372036854775808.0, {6, 9, 1, 9}},
        {"88.8", inf, {0, 0, 1, 0}},          {"88.8", -inf, {0, 0, 1, 0}},
        {"88.8", nan, {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        Display d(0, 0);
        d.led.SetFormat(c.format);
        d.led.SetValue(c.value);
        EXPECT_EQ(d.states(), c.states) << c.format << " " << c.value;
    }
}

TEST(NumLedEngineTest, NotANumberTwiceDrawsOnce) {
    Display d(72, 22);
    const double nan = std::nan("");
    d.led.SetValue(nan);
    d.fillSurface(clWhite);
    // NaN compares unequal to itself, so a plain test of new against old value would see a change
    // here and redraw over the white.
    d.led.SetValue(nan);
    EXPECT_EQ(d.surface()->Canvas()->Pixel(4, 2), clWhite) << "redrawn";
    double v = 0;
    ASSERT_TRUE(d.led.GetValue(v));
    EXPECT_TRUE(std::isnan(v));
    // The treatment of a repeated NaN must not block the next number: 1 after NaN counts as a
    // change.
    d.led.SetValue(1.0);
    EXPECT_EQ(d.states(), (States{0, 0, 0, 2}));
}

// Rows of "88" showing 1 (a blank cell, then segments b and c lit), red on blue.
TEST(NumLedEngineTest, RowsDrawnInBothColoursAtTwoSizes) {
    // In the rows K is the black background, B an unlit bar and R a lit one. Doubling applies to
    // the end points of a bar, not its width: x 4..12 becomes 8..24, which is 17 pixels and not
    // 18. Segment b of the second cell, x 14..15, moves to 36 + 28 = 64 up to 66.
    const struct {
        int width, height, y;
        std::string row;
    } rows[] = {
        // top bars a: x 4..12 of each 18 wide cell
        {36, 22, 2, "KKKKBBBBBBBBBKKKKKKKKKBBBBBBBBBKKKKK"},
        // f and b: x 2..3 and 14..15
        {36, 22, 6, "KKBBKKKKKKKKKKBBKKKKBBKKKKKKKKKKRRKK"},
        // e and c: x 2..3 and 14..15
        {36, 22, 14, "KKBBKKKKKKKKKKBBKKKKBBKKKKKKKKKKRRKK"},
        // twice the size: every point doubled, cells 36 wide
        {72, 44, 4, "KKKKKKKKBBBBBBBBBBBBBBBBBKKKKKKKKKKKKKKKKKKKBBBBBBBBBBBBBBBBBKKKKKKKKKKK"},
        {72, 44, 12, "KKKKBBBKKKKKKKKKKKKKKKKKKKKKBBBKKKKKKKKKBBBKKKKKKKKKKKKKKKKKKKKKRRRKKKKK"},
    };
    for (const auto& r : rows) {
        Display d(r.width, r.height);
        // The row is stretched over the given width, so two cells share 36 pixels at 18 each, or
        // 72 at 36 each.
        d.led.SetFormat("88");
        d.led.SetLightColor(clRed);
        d.led.SetDarkColor(clBlue);
        d.led.SetValue(1.0);
        EXPECT_EQ(readGrid(d.surface()).at(size_t(r.y)), r.row) << r.width << " x " << r.height << ", row " << r.y;
    }
}

TEST(NumLedEngineTest, ColoursAsSetAndAsDrawn) {
    Display d(72, 22);
    d.led.SetValue(8.0);  // the last cell lit everywhere, the others dark
    EXPECT_EQ(d.led.GetLightColor(), TColor(0x000AF00A));
    EXPECT_EQ(d.led.GetDarkColor(), TColor(0x003E260E));
    EXPECT_EQ(d.led.GetBackgroundColor(), clBlack);
    EXPECT_EQ(d.led.GetTransparentColor(), clBlack);
    TCanvas* canvas = d.surface()->Canvas();
    // At 72 x 22 a cell is 18 wide, so the fourth starts at x 54 and its top bar at 54 + 4 = 58.
    EXPECT_EQ(canvas->Pixel(58, 2), TColor(0x000AF00A)) << "lit top bar of cell 4";
    EXPECT_EQ(canvas->Pixel(4, 2), TColor(0x003E260E)) << "dark top bar of cell 1";
    EXPECT_EQ(canvas->Pixel(0, 0), clBlack);

    d.led.SetLightColor(clBtnFace);
    EXPECT_EQ(d.led.GetLightColor(), clBtnFace) << "kept as set";
    EXPECT_EQ(COLORREF(canvas->Pixel(58, 2)), GetSysColor(COLOR_BTNFACE)) << "resolved when drawn";
    d.led.SetDarkColor(clWindowText);
    EXPECT_EQ(d.led.GetDarkColor(), clWindowText);
    EXPECT_EQ(COLORREF(canvas->Pixel(4, 2)), GetSysColor(COLOR_WINDOWTEXT));

    d.led.SetTransparentColor(clRed);
    EXPECT_EQ(d.led.GetTransparentColor(), clRed);
    EXPECT_EQ(canvas->Pixel(0, 0), clBlack) << "a new key colour repaints nothing";
    d.led.SetBackgroundColor(clBtnFace);
    // Unlike the light and dark colours, whose getters return the system colour as it was set, the
    // background reads back as the plain RGB value.
    EXPECT_EQ(COLORREF(d.led.GetBackgroundColor()), GetSysColor(COLOR_BTNFACE)) << "resolved when set";
    EXPECT_EQ(COLORREF(canvas->Pixel(0, 0)), GetSysColor(COLOR_BTNFACE)) << "the whole layer repainted";
}

TEST(NumLedEngineTest, KeepRatioFitsTheRowInsideTheSize) {
    Display d(0, 0);
    d.led.SetSize(144, 100);
    EXPECT_EQ(d.size(), std::make_pair(144, 100)) << "stretched";
    EXPECT_EQ(std::make_pair(d.led.Figure()->Width(), d.led.Figure()->Height()), std::make_pair(144, 100));

    // The smaller of the two scales decides. For a row of 72 x 22 in 144 x 100 these are 144 / 72
    // = 2 and 100 / 22 = 4.5, hence 144 x 44.
    d.led.SetKeepRatio(true);
    d.led.SetSize(144, 100);
    EXPECT_EQ(d.size(), std::make_pair(144, 44));
    d.led.SetSize(100, 11);
    EXPECT_EQ(d.size(), std::make_pair(36, 11)) << "the height decides";

    // "88.8" is 60 x 27: a fitted size fitted again stays as it is.
    d.led.SetFormat("88.8");
    EXPECT_EQ(std::make_pair(d.led.Figure()->OriginalWidth(), d.led.Figure()->OriginalHeight()),
              std::make_pair(60, 27));
    // Fitted sides are cut, not rounded: 88.9 gives 88. Because of that cut, fitting a result
    // again by the smaller scale could shrink it, so a size in which one side already follows from
    // the other must be kept: 90 x 40 stays, as 90 * 27 / 60 is 40.5, cut to 40.
    const struct {
        int width, height, fittedWidth, fittedHeight;
    } fits[] = {
        {100, 40, 88, 40},  // 40 / 27 decides: 88.9
        {90, 100, 90, 40},  // 90 / 60 decides: 40.5
        {88, 40, 88, 40},   // by 88 / 60 it would be 88 x 39
        {90, 40, 90, 40},   // by 40 / 27 it would be 88 x 40
        {30, 30, 30, 13},   // 13.5
        {30, 13, 30, 13},   // by 13 / 27 it would be 28 x 13
    };
    for (const auto& fit : fits) {
        d.led.SetSize(fit.width, fit.height);
        EXPECT_EQ(d.size(), std::make_pair(fit.fittedWidth, fit.fittedHeight)) << fit.width << " x " << fit.height;
    }
}

// A new format is stretched over the layer as it is: changing the format and changing
// it back leaves the size it had. The next size change fits the row again.
TEST(NumLedEngineTest, KeepRatioLeavesTheSizeToANewFormat) {
    Display d(0, 0);
    d.led.SetKeepRatio(true);
    d.led.SetSize(144, 100);
    ASSERT_EQ(d.size(), std::make_pair(144, 44));
    // A fit at this point would narrow the row: 60 x 27 in 144 x 44 gives 97 x 44, and 36 x 22
    // gives 72 x 44.
    for (const char* format : {"88.8", "88", "8888"}) {
        d.led.SetFormat(format);
        EXPECT_EQ(d.size(), std::make_pair(144, 44)) << format;
        EXPECT_EQ(std::make_pair(d.led.Figure()->Width(), d.led.Figure()->Height()), std::make_pair(144, 44)) << format;
    }
    d.led.SetFormat("88");
    // These are the sizes the layer already has, so SetSize must not skip the fit just because
    // nothing seems to change.
    d.led.SetSize(144, 44);
    EXPECT_EQ(d.size(), std::make_pair(72, 44)) << "36 x 22 fitted by 44 / 22";
}

TEST(NumLedEngineTest, NegativeSizesAreZero) {
    Display d(-3, -4);
    EXPECT_EQ(d.size(), std::make_pair(0, 0));
    // Without KeepRatio each side is raised to 0 on its own, so the height of 20 survives.
    d.led.SetSize(-5, 20);
    EXPECT_EQ(d.size(), std::make_pair(0, 20));
    d.led.SetKeepRatio(true);
    // With KeepRatio a height of 0 makes the scale 0, which takes the width of 30 down with it.
    d.led.SetSize(30, -1);
    EXPECT_EQ(d.size(), std::make_pair(0, 0));
}

TEST(NumLedEngineDeathTest, KeepRatioNeedsARowOfSomeSize) {
    Display d(72, 22);
    d.led.SetKeepRatio(true);
    // The fit divides by the original sides of the row, so an empty rectangle leaves it no scale.
    // KeepRatio has to be on to reach that division.
    d.led.Figure()->SetOriginalRect(Rect(0, 0, 0, 0));
    EXPECT_DEATH(d.led.SetSize(144, 44),
                 assertionPattern("Figure()->OriginalWidth() > 0 && Figure()->OriginalHeight() > 0",
                                  "Projects\\TyPackage\\Source\\TyNumLed_imp", 683));
}

}  // namespace
