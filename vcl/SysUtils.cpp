/*
 * Converts numbers and dates to and from text, takes file names and the command line apart, and
 * wraps a few Windows calls. The throwing conversions and their Def forms share one parser,
 * parseInt or parseFloat, and so accept the same input. A date-time is a double: whole days
 * counted from 1899-12-30, with the time of day as the fraction. Decoding goes through
 * splitDateTime, so date and time are rounded alike. Separators not passed in are read from the
 * user's locale at the time of the call.
 */
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    // strtoll would itself skip blanks and take a sign, so "+-5" or "$ 5" is refused here, as is a
    // prefix with nothing after it.
    if (*p == '\0' || *p == '-' || *p == '+' || *p == ' ') return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, base);
    if (*end != '\0' || errno == ERANGE) return false;
    if (negative) v = -v;
    // Hexadecimal covers the whole 32-bit pattern (0xFFFFFFFF is -1).
    if (base == 16 && v >= 0 && v <= 0xFFFFFFFFLL) v = static_cast<int>(static_cast<unsigned>(v));
    // Decimal 2147483648 fails here, while $80000000 has already become -2147483648.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Parses a decimal number written with `separator`; false when the text is not one
// or is out of the range of a double.
bool parseFloat(const AnsiString& text, char separator, double& out) {
    const std::string s = text.Trim().str();
    std::string c;  // the same number in the C library's notation
    size_t i = 0, digits = 0;
    // Copying just digits, signs, one separator and an exponent keeps out forms that strtod also
    // takes, such as "inf", "nan" and hexadecimal. With ',' as the separator, "1,5e3" becomes
    // "1.5e3" and gives 1500.
    auto takeDigits = [&] {
        size_t start = i;
        while (i < s.size() && isDigit(s[i])) c += s[i++];
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
    digits = takeDigits();
    if (i < s.size() && s[i] == separator) {
        c += '.';
        ++i;
        digits += takeDigits();
    }
    // Digits on either side of the separator will do: "5." and ".5" pass, "." does not.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
        if (takeDigits() == 0) return false;
    }
    if (i != s.size()) return false;
    double v = std::strtod(c.c_str(), nullptr);
    // Overflow such as "1e999" gives infinity and is refused; a number too small for a double is
    // accepted as zero or nearly so.
    if (std::isinf(v)) return false;
    out = v;
    return true;
}

std::string moduleFileName() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        // A path that does not fit is cut and reported as the full buffer size, so a smaller n
        // means the name is complete. Failure gives 0 and thus an empty name.
        if (n < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// The command line split as the library does it: blanks separate arguments,
// double quotes group blanks into one and are removed.
std::vector<std::string> splitCommandLine(const char* p) {
    std::vector<std::string> args;
    for (;;) {
        while (*p != '\0' && static_cast<unsigned char>(*p) <= ' ') ++p;
        if (*p == '\0') return args;
        std::string arg;
        bool quoted = false;
        // A quote may open or close within an argument: a"b c"d gives ab cd. A pair of quotes
        // alone gives an empty argument, and an unclosed quote runs to the end of the line.
        for (; *p != '\0' && (quoted || static_cast<unsigned char>(*p) > ' '); ++p) {
            if (*p == '"')
                quoted = !quoted;
            else
                arg += *p;
        }
        args.push_back(std::move(arg));
    }
}

// The process's command line, split on first use.
const std::vector<std::string>& commandLineArguments() {
    static const std::vector<std::string> args = splitCommandLine(GetCommandLineA());
    return args;
}

bool isPathDelimiter(char c) {
    return c == '\\' || c == '/' || c == ':';
}

// Position just after the path part of a file name.
size_t fileNameStart(const std::string& s) {
    // Gives 7 for "C:\dir\a.txt" and 0 when there is no delimiter. The colon counts, so "C:a.txt"
    // splits after the drive.
    size_t i = s.size();
    while (i > 0 && !isPathDelimiter(s[i - 1])) --i;
    return i;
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

AnsiString IntToStr(int value) {
    return AnsiString(value);
}

AnsiString Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    AnsiString result = AnsiString::vformat(format, args);
    va_end(args);
    return result;
}

char DecimalSeparator() {
    char buffer[8] = {};
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) > 1) return buffer[0];
    return '.';
}

std::wstring ToWide(const AnsiString& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.Length()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), static_cast<int>(text.Length()), wide.data(), size);
    return wide;
}

// The first run of zeros with at most one point is the pattern; the text around it is copied.
// Zeros before the point set the least number of whole digits, zeros after it the exact number of
// decimals.
AnsiString FormatFloat(const AnsiString& format, double value) {
    const std::string& f = format.str();
    const size_t first = f.find_first_of("0.");
    if (first == std::string::npos || !std::isfinite(value)) return format;
    size_t last = first;
    int intDigits = 0, decimals = 0;
    bool point = false;
    for (; last < f.size() && (f[last] == '0' || (f[last] == '.' && !point)); ++last) {
        if (f[last] == '.')
            point = true;
        else
            ++(point ? decimals : intDigits);
    }
    // The value's 17 significant digits, rounded in decimal so that 0.125 and 2.5 go up.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));
    std::string digits;
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // digits[0] has the place 10^exponent; keep the places down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    // 12.375 with two decimals has exponent 1, so keep is 4 and "1237" stays. The next digit is 5,
    // which makes it "1238", read as 12.38.
    std::string kept = keep > 0 ? digits.substr(0, std::min<size_t>(keep, digits.size())) : "";
    // Places beyond the 17 digits are zeros: 1e20 without decimals keeps 21 places, 4 of them
    // added here.
    kept.append(static_cast<size_t>(std::max(0, keep - static_cast<int>(kept.size()))), '0');
    const size_t cut = static_cast<size_t>(std::max(0, keep));
    // With keep 0 the first digit itself decides: 0.75 in "0" becomes 1. A negative keep means the
    // value is below a tenth of the last place and rounds to zero.
    if (keep >= 0 && cut < digits.size() && digits[cut] >= '5') {
        // Carries through nines: 9.99 in "0.0" goes from "99" to "00" and then "100", read as
        // 10.0.
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    // Guarantees a whole digit before the decimals: 0.05 in "0.00" has kept "5", padded to "005".
    if (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(0, static_cast<size_t>(decimals + 1) - kept.size(), '0');
    std::string whole = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    const std::string fraction = kept.substr(whole.size());
    // Leading zeros go, then return as far as the pattern asks: 0.05 gives ".05" in ".00" but
    // "0.05" in "0.00".
    const size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "" : whole.substr(nonZero);
    if (static_cast<int>(whole.size()) < intDigits) whole.insert(0, static_cast<size_t>(intDigits) - whole.size(), '0');
    std::string text = whole;
    if (decimals > 0) text += DecimalSeparator() + fraction;
    if (text.empty()) text = "0";
    // Judged after rounding, so -0.001 in "0.00" has no minus sign.
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) text.insert(0, "-");
    return AnsiString(f.substr(0, first) + text + f.substr(last));
}

double StrToFloat(const AnsiString& s) {
    return StrToFloat(s, DecimalSeparator());
}

double StrToFloat(const AnsiString& s, char decimalSeparator) {
    double v = 0;
    if (!parseFloat(s, decimalSeparator, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

double StrToFloatDef(const AnsiString& s, double defaultValue) {
    double v = 0;
    return parseFloat(s, DecimalSeparator(), v) ? v : defaultValue;
}

AnsiString FloatToStr(double value) {
    return FloatToStr(value, DecimalSeparator());
}

AnsiString FloatToStr(double value, char decimalSeparator) {
    if (value == 0) value = 0;  // no "-0"
    char buffer[40];
    // Fifteen digits show 0.1 as 0.1 and not as 0.10000000000000001, but some doubles do not read
    // back as exactly the same value.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string s = buffer;
    // The C library writes "1.5e-05" and "1e+20"; the library writes "1.5E-5" and "1E20".
    size_t e = s.find('e');
    if (e != std::string::npos) s = s.substr(0, e) + "E" + std::to_string(std::atoi(s.c_str() + e + 1));
    size_t point = s.find('.');
    if (point != std::string::npos) s[point] = decimalSeparator;
    return AnsiString(std::move(s));
}

bool FileExists(const AnsiString& fileName) {
    DWORD attributes = GetFileAttributesA(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteFile(const AnsiString& fileName) {
    return DeleteFileA(fileName.c_str()) != 0;
}

AnsiString ExtractFilePath(const AnsiString& fileName) {
    return AnsiString(fileName.str().substr(0, fileNameStart(fileName.str())));
}

AnsiString ExtractFileName(const AnsiString& fileName) {
    return AnsiString(fileName.str().substr(fileNameStart(fileName.str())));
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension) {
    const std::string& s = fileName.str();
    size_t dot = s.rfind('.');
    // A dot in a directory name is not an extension: "C:\my.dir\file" gets the new one appended.
    // The extension brings its own dot, and an empty one removes the old.
    if (dot == std::string::npos || dot < fileNameStart(s)) dot = s.size();
    return AnsiString(s.substr(0, dot) + extension.str());
}

AnsiString ExpandFileName(const AnsiString& fileName) {
    // The first call's size includes the closing zero, the second's length does not, so n >= size
    // means the result did not fit and the input is returned.
    DWORD size = GetFullPathNameA(fileName.c_str(), 0, nullptr, nullptr);
    if (size == 0) return fileName;
    std::vector<char> buffer(size);
    DWORD n = GetFullPathNameA(fileName.c_str(), size, buffer.data(), nullptr);
    return n == 0 || n >= size ? fileName : AnsiString(buffer.data(), static_cast<int>(n));
}

int ParamCount() {
    size_t n = commandLineArguments().size();
    return n > 1 ? static_cast<int>(n - 1) : 0;
}

AnsiString ParamStr(int index) {
    if (index == 0) return AnsiString(moduleFileName());
    const std::vector<std::string>& args = commandLineArguments();
    if (index < 0 || static_cast<size_t>(index) >= args.size()) return AnsiString();
    return AnsiString(args[static_cast<size_t>(index)]);
}

AnsiString SysErrorMessage(DWORD errorCode) {
    char buffer[2048];
    // Without IGNORE_INSERTS a message containing %1 would expect arguments that are not supplied
    // here. System messages end with a line break, which the loop below removes.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, errorCode, 0, buffer,
                             sizeof buffer, nullptr);
    while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) --n;
    if (n == 0) return Format("System error %lu", errorCode);
    return AnsiString(buffer, static_cast<int>(n));
}

// --- Dates and times ---

namespace {

constexpr long long msPerDay = 86400000;
constexpr long long unixEpochDay = 25569;  // 1970-01-01 as a date-time

bool isLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Indexes by month - 1, so month must be 1 to 12; EncodeDate tests that before it calls this.
int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's days_from_civil and civil_from_days).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // therefore belong to the year before.
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March 1 is day 0. From March on, five months have 153 days, and the integer division spreads
    // the 31s and 30s over them.
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days. For 1970-01-01 the era is 4, yoe 369 and doy 306, so doe is
    // 135080 and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March: doy 306 gives mp 10, which is month 1 and day 1.
    unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// The day (whole part, toward zero) and the milliseconds of the time of day (the
// fraction's size, rounded), as the library reads dates before 1899-12-30.
void splitDateTime(double t, long long& day, long long& msOfDay) {
    double whole = std::trunc(t);
    day = static_cast<long long>(whole);
    msOfDay = std::llround(std::fabs(t - whole) * msPerDay);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms and becomes day 2, time 0. A
    // negative date carries away from zero, from -1 to -2.
    if (msOfDay >= msPerDay) {
        msOfDay -= msPerDay;
        day += t < 0 ? -1 : 1;
    }
}

std::string padded(unsigned value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*u", width, value);
    return buffer;
}

}  // namespace

TDateTime Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return EncodeDate(st.wYear, st.wMonth, st.wDay) + EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

TDateTime Date() {
    return std::floor(Now().Val);
}

TDateTime EncodeDate(unsigned short year, unsigned short month, unsigned short day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw EConvertError(Format("Invalid date %u-%u-%u", year, month, day));
    return static_cast<double>(daysFromCivil(year, month, day) + unixEpochDay);
}

TDateTime EncodeTime(unsigned short hour, unsigned short minute, unsigned short second, unsigned short millisecond) {
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
        throw EConvertError(Format("Invalid time %u:%u:%u.%u", hour, minute, second, millisecond));
    // Noon is 43200000 / 86400000 = 0.5. The largest time stays below 1, so adding it to a date
    // keeps the day.
    return static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / msPerDay;
}

void DecodeDate(const TDateTime& t, unsigned short& year, unsigned short& month, unsigned short& day) {
    long long days = 0, ms = 0;
    // Uses the same rounding as DecodeTime, so when a time rounds up to midnight the date moves
    // with it.
    splitDateTime(t, days, ms);
    long long y = 0;
    unsigned m = 0, d = 0;
    civilFromDays(days - unixEpochDay, y, m, d);
    year = static_cast<unsigned short>(y);
    month = static_cast<unsigned short>(m);
    day = static_cast<unsigned short>(d);
}

void DecodeTime(const TDateTime& t, unsigned short& hour, unsigned short& minute, unsigned short& second,
                unsigned short& millisecond) {
    long long days = 0, ms = 0;
    splitDateTime(t, days, ms);
    // 3723004 ms is 1:02:03.004. The hour needs no remainder, because splitDateTime leaves less
    // than a day.
    millisecond = static_cast<unsigned short>(ms % 1000);
    second = static_cast<unsigned short>(ms / 1000 % 60);
    minute = static_cast<unsigned short>(ms / 60000 % 60);
    hour = static_cast<unsigned short>(ms / 3600000);
}

AnsiString FormatDateTime(const AnsiString& format, const TDateTime& t) {
    unsigned short year, month, day, hour, minute, second, ms;
    DecodeDate(t, year, month, day);
    DecodeTime(t, hour, minute, second, ms);
    const std::string& f = format.str();
    char separator[8] = {};
    const char dateSeparator =
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDATE, separator, sizeof separator) > 1 ? separator[0] : '/';
    std::string out;
    bool afterHour = false;  // "m" right after an hour token means minutes
    for (size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '"' || c == '\'') {
            // Quoted text is copied without its quotes; an unclosed quote takes the rest of the
            // format.
            size_t end = f.find(c, i + 1);
            if (end == std::string::npos) end = f.size();
            out.append(f, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        char token = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == token) ++run;
        if (std::string("ymdhnsz").find(token) == std::string::npos) {
            // The slash stands for the locale's date separator. Plain characters leave afterHour
            // alone, so in "hh:mm" the mm still means minutes.
            out += c == '/' ? dateSeparator : c;
            ++i;
            continue;
        }
        if (token == 'y') {
            out += run >= 3 ? padded(year, 4) : padded(year % 100, 2);
        } else if (token == 'z') {
            run = run >= 3 ? 3 : 1;
            out += padded(ms, static_cast<int>(run));
        } else {
            run = run >= 2 ? 2 : 1;
            unsigned value = token == 'd'                                  ? day
                             : token == 'h'                                ? hour
                             : token == 'n' || (token == 'm' && afterHour) ? minute
                             : token == 'm'                                ? month
                                                                           : second;
            out += padded(value, static_cast<int>(run));
        }
        // Each token sets this anew, so the second mm in "hh:mm dd.mm" means the month.
        afterHour = token == 'h';
        i += run;
    }
    return AnsiString(std::move(out));
}
