/*
 * Pins down conversions between text and numbers, file name helpers, command line splitting, and
 * the encoding and formatting of dates. Most tests run a table of cases in a loop, with
 * SCOPED_TRACE naming the row that failed. The number tables pass the decimal separator
 * themselves, so they do not hang on the user's settings; one test covers the default. Where the
 * result depends on the machine, such as the current folder or the clock, the expected value is
 * asked from Windows. Splitting is tested in a child process, since a test cannot choose its own
 * command line.
 */
#include <vcl/SysUtils.h>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(StrToInt, ReadsDecimalAndHexadecimalAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool valid;
        int value;
    };
    // Hexadecimal text is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while decimal 2147483648
    // is one too large and fails. Blanks are allowed around the number but not after the sign. The
    // lowest int is written as a subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"-7", true, -7},
        {"+7", true, 7},
        {" 12 ", true, 12},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"$ff", true, 255},
        {"-$10", true, -16},
        {"0xFFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"0x100000000", false, 0},
        {"", false, 0},
        {"yes", false, 0},
        {"12a", false, 0},
        {"0x", false, 0},
        {"$", false, 0},
        {"- 5", false, 0},
        {"1.5", false, 0},
        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // -99 is no value in the table, so getting it back shows that the text was rejected.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.valid ? c.value : -99);
        if (c.valid)
            EXPECT_EQ(StrToInt(c.text), c.value);
        else
            EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
}

TEST(StrToInt, ErrorNamesTheText) {
    try {
        StrToInt("12a");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
}

TEST(Format, FormatsLikePrintf) {
    EXPECT_EQ(Format("Last working frequency: %d x %d = %d MHz", 133, 20, 2660),
              "Last working frequency: 133 x 20 = 2660 MHz");
    EXPECT_EQ(Format("item(0x%.8x)[%s]", 0x03010011u, AnsiString("BCLK").c_str()), "item(0x03010011)[BCLK]");
    // The result must not be cut to the size of some fixed buffer.
    EXPECT_EQ(Format("%s", std::string(5000, 'x').c_str()).Length(), 5000);
    EXPECT_EQ(Format("no arguments"), "no arguments");
}

TEST(FloatToStr, WritesShortestTextWithTheGivenSeparator) {
    struct Case {
        double value;
        const char* text;
    };
    // At most 15 significant digits are written: 1/3 gives 15 threes, and a product that may be
    // slightly off 2666.6 still prints as 2666,6. Small numbers turn to the exponent form between
    // 0.0001 and 0.000015, and negative zero loses its sign.
    const Case cases[] = {
        {2666.6, "2666,6"},
        {133.33 * 20, "2666,6"},
        {133.0, "133"},
        {-0.25, "-0,25"},
        {0.0001, "0,0001"},
        {1.5e-5, "1,5E-5"},
        {1e20, "1E20"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value, ','), c.text);
    }
    EXPECT_EQ(FloatToStr(2666.6, '.'), "2666.6");
}

TEST(StrToFloat, ReadsNumbersWrittenWithTheGivenSeparator) {
    struct Case {
        const char* text;
        bool valid;
        double value;
    };
    // The comma is the decimal separator, so "133,000" is 133 and a point is an error. Digits may
    // be missing on one side of it but not on both. Words such as inf and nan, hexadecimal text
    // and overflow are rejected, though the C function strtod takes the first three.
    const Case cases[] = {
        {"1,5", true, 1.5},   {" -2,25 ", true, -2.25}, {"+7", true, 7},     {"1,5E3", true, 1500},
        {"25e-1", true, 2.5}, {",5", true, 0.5},        {"5,", true, 5},     {"133,000", true, 133},
        {"1.5", false, 0},    {"", false, 0},           {",", false, 0},     {"abc", false, 0},
        {"1,5x", false, 0},   {"1e", false, 0},         {"inf", false, 0},   {"nan", false, 0},
        {"0x10", false, 0},   {"1e999", false, 0},      {"1,2,3", false, 0}, {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid)
            EXPECT_DOUBLE_EQ(StrToFloat(c.text, ','), c.value);
        else
            EXPECT_THROW(StrToFloat(c.text, ','), EConvertError);
    }
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", '.'), 1.5);
}

TEST(StrToFloat, DefaultsUseTheUserSeparator) {
    char sep = DecimalSeparator();
    char locale[8] = {};
    // The count returned includes the closing null, so more than 1 means at least one character.
    ASSERT_GT(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, locale, sizeof locale), 1);
    EXPECT_EQ(sep, locale[0]);
    EXPECT_EQ(FloatToStr(1.25), AnsiString("1") + AnsiString(sep) + "25");
    EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(133.35)), 133.35);
    EXPECT_DOUBLE_EQ(StrToFloatDef(AnsiString("3") + AnsiString(sep) + "5", 0), 3.5);
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", -1.5), -1.5);
}

TEST(FileNames, SplitAndChangeExtension) {
    struct Case {
        const char* name;
        const char* path;
        const char* file;
        const char* ini;
    };
    // The path keeps its last separator, and a colon counts as one, so "C:tool.exe" splits after
    // "C:". Only the last dot of the file name starts the extension: the dot in the folder "x.y"
    // is left alone.
    const Case cases[] = {
        {"C:\\x\\tool.exe", "C:\\x\\", "tool.exe", "C:\\x\\tool.ini"},
        {"C:\\x.y\\tool", "C:\\x.y\\", "tool", "C:\\x.y\\tool.ini"},
        {"C:\\x\\a.tar.gz", "C:\\x\\", "a.tar.gz", "C:\\x\\a.tar.ini"},
        {"C:tool.exe", "C:", "tool.exe", "C:tool.ini"},
        {"a/b.c", "a/", "b.c", "a/b.ini"},
        {"C:\\dir\\", "C:\\dir\\", "", "C:\\dir\\.ini"},
        {"plain", "", "plain", "plain.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ChangeFileExt(c.name, ".ini"), c.ini);
    }
    EXPECT_EQ(ChangeFileExt("C:\\x\\tool.exe", ".aging.log"), "C:\\x\\tool.aging.log");
    EXPECT_EQ(ChangeFileExt("C:\\x\\tool.exe", ""), "C:\\x\\tool");
}

TEST(FileNames, ExpandFileNameGivesTheFullPath) {
    EXPECT_EQ(ExpandFileName("C:\\a\\..\\b\\.\\c.txt"), "C:\\b\\c.txt");
    char cwd[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, cwd);
    std::string expected(cwd, n);
    // The root of a drive already ends in a backslash, any other folder does not.
    if (expected.back() != '\\') expected += '\\';
    EXPECT_EQ(ExpandFileName("x.txt"), expected + "x.txt");
}

TEST(Files, ExistsAndDelete) {
    testsupport::TempDir dir;
    std::string file = dir.file("a.tm");
    EXPECT_FALSE(FileExists(file));
    testsupport::writeFile(file, "");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));  // a folder is not a file
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
}

TEST(Params, ParamStrZeroIsTheProgramPath) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    EXPECT_EQ(ParamStr(0), std::string(path, n));
    EXPECT_EQ(ParamStr(-1), "");
    EXPECT_EQ(ParamStr(ParamCount() + 1), "");
}

TEST(Params, SplitsAtBlanksAndRemovesQuotes) {
    std::string probe = testsupport::binDir() + "vcl_params_probe.exe";
    // Blanks and tabs separate, and several in a row count as one. Quotes keep blanks together and
    // are dropped, even inside a word: x"y z"w becomes xy zw. A pair of quotes with nothing in it
    // still counts, which makes five parameters.
    auto result = testsupport::runProcess("\"" + probe + "\" -DIRECT  \"b c\" \"\" x\"y z\"w\t-swdebug", 30000);
    ASSERT_FALSE(result.timedOut);
    std::string expected = "5\n[" + probe + "]\n[-DIRECT]\n[b c]\n[]\n[xy zw]\n[-swdebug]\n[]\n";
    std::string output = result.output;
    // The child's text output ends its lines with a carriage return and a line feed; only the line
    // feed is expected.
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    EXPECT_EQ(output, expected);

    result = testsupport::runProcess("\"" + probe + "\"", 30000);
    output = result.output;
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    EXPECT_EQ(output, "0\n[" + probe + "]\n[]\n");
}

TEST(DateTime, EncodesDaysSince18991230) {
    EXPECT_EQ(static_cast<double>(EncodeDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(static_cast<double>(EncodeDate(2000, 1, 1)), 36526.0);
    EXPECT_EQ(static_cast<double>(EncodeDate(1, 1, 1)), -693593.0);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // 2023 is no leap year. Below, 2000 is one but 1900 is not, since a full century must be
    // divisible by 400.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_NO_THROW(EncodeDate(2024, 2, 29));
    EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
    EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
}

struct Decoded {
    unsigned short y, mo, d, h, mi, s, ms;
};
// Splits one value by both decoders, so a test sees whether the day and the time agree with each
// other.
Decoded decode(TDateTime t) {
    Decoded r{};
    DecodeDate(t, r.y, r.mo, r.d);
    DecodeTime(t, r.h, r.mi, r.s, r.ms);
    return r;
}

TEST(DateTime, DecodesDateAndTime) {
    Decoded a = decode(EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 250));
    EXPECT_EQ(a.y, 2024);
    EXPECT_EQ(a.mo, 2);
    EXPECT_EQ(a.d, 29);
    EXPECT_EQ(a.h, 13);
    EXPECT_EQ(a.mi, 5);
    EXPECT_EQ(a.s, 9);
    EXPECT_EQ(a.ms, 250);

    // Before the epoch the day counts toward zero and the fraction is the time.
    Decoded b = decode(-1.25);
    EXPECT_EQ(b.y, 1899);
    EXPECT_EQ(b.mo, 12);
    EXPECT_EQ(b.d, 29);
    // The day part -1 gives 29 December and the fraction 0.25 gives 6:00. Rounding down to -2
    // would give 28 December, 18:00.
    EXPECT_EQ(b.h, 6);
    EXPECT_EQ(b.mi, 0);

    // A time that rounds to midnight belongs to the next day.
    Decoded c = decode(EncodeDate(2023, 12, 31) + 0.9999999999);
    // The time is less than 0.01 milliseconds short of midnight, so it rounds up to 24:00, and the
    // carry runs through day, month and year.
    EXPECT_EQ(c.y, 2024);
    EXPECT_EQ(c.mo, 1);
    EXPECT_EQ(c.d, 1);
    EXPECT_EQ(c.h, 0);
    EXPECT_EQ(c.ms, 0);
}

TEST(DateTime, NowIsTheLocalTime) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    TDateTime expected =
        EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    // Days are the unit, so this allows two seconds between the two readings of the clock.
    EXPECT_NEAR(Now(), expected, 2.0 / 86400);
}

TEST(FormatDateTime, FormatsTokensAndCopiesLiterals) {
    TDateTime t = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 4, 7);
    struct Case {
        const char* format;
        const char* text;
    };
    // "mm" is the month unless it follows an hour: "hh:mm" gives minutes, "mm hh:ss" the month.
    // One letter writes no leading zero, upper and lower case are alike, quoted text is copied
    // without its quotes, and letters that are no token stay as they are.
    const Case cases[] = {
        {"mm-dd hh:nn:ss", "03-07 09:05:04"},
        {"MM-DD HH:NN:SS", "03-07 09:05:04"},
        {"yyyy-mm-dd", "2024-03-07"},
        {"yy/m/d h:n:s.zzz", "24/3/7 9:5:4.007"},
        {"hh:mm", "09:05"},  // minutes after an hour
        {"mm hh:ss", "03 09:04"},
        {"\"at\" hh 'mm'", "at 09 mm"},
        {"z", "7"},
        {"", ""},
        {"w-", "w-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, t), c.text);
    }
}

TEST(SysErrorMessage, GivesTheSystemTextWithoutLineBreak) {
    AnsiString text = SysErrorMessage(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(text.IsEmpty());
    // AnsiString counts from 1, so the index Length() is the last character; the check for an
    // empty text has to come first.
    EXPECT_NE(text[text.Length()], '\n');
    EXPECT_NE(text[text.Length()], '\r');
    EXPECT_EQ(text.Pos("\r\n"), 0);
    EXPECT_NE(SysErrorMessage(ERROR_ACCESS_DENIED), text);
    // A code without a system text gives its number, written as unsigned: 0xDEADBEEF is
    // 3735928559.
    EXPECT_EQ(SysErrorMessage(0xDEADBEEF), "System error 3735928559");
}

}  // namespace
