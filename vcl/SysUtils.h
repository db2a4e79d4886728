// SysUtils.h - exceptions, conversions, files, dates and system messages.
#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <exception>
#include <string>

// windows.h maps DeleteFile to DeleteFileA; here it names the library's function.
#undef DeleteFile

// Base of the library's exceptions; carries a message.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& message) : message_(message) {}
    const AnsiString& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AnsiString message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// --- Numbers and text ---

// The UTF-16 form of an 8-bit text of the system's ANSI code page.
std::wstring ToWide(const AnsiString& text);

// Decimal, or hexadecimal with a "0x" or "$" prefix; raises EConvertError otherwise.
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int defaultValue);
AnsiString IntToStr(int value);

// printf-style formatting into a new string.
AnsiString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The decimal separator of the user's regional settings (LOCALE_SDECIMAL), read
// anew at each call; '.' when the system gives none.
char DecimalSeparator();

// Text to number with the user's decimal separator (or the one given): optional
// sign, digits, separator and decimals, optional exponent ("1,5E3"); blanks around
// the number are ignored. StrToFloat raises EConvertError on anything else.
double StrToFloat(const AnsiString& s);
double StrToFloat(const AnsiString& s, char decimalSeparator);
double StrToFloatDef(const AnsiString& s, double defaultValue);

// Number to text with up to 15 significant digits and no trailing zeros, in
// scientific notation ("1E20", "1,5E-5") only for very large or small values.
AnsiString FloatToStr(double value);
AnsiString FloatToStr(double value, char decimalSeparator);

// Number to text by a pattern of '0' digit places around an optional '.': at least as
// many integer digits as there are '0's before the point, exactly as many decimals as
// there are '0's after it, rounded half away from zero; the user's decimal separator
// stands for the point, and only when decimals follow. Other characters before or
// after the digits are copied ("0.00", "00", "0%"). A result of zero has no sign.
AnsiString FormatFloat(const AnsiString& format, double value);

// --- Files and the program's parameters ---

bool FileExists(const AnsiString& fileName);  // an existing file, not a folder
bool DeleteFile(const AnsiString& fileName);  // true when the file was deleted

// Path parts: a path ends at its last '\', '/' or ':'.
AnsiString ExtractFilePath(const AnsiString& fileName);  // "C:\x\" of "C:\x\a.exe"
AnsiString ExtractFileName(const AnsiString& fileName);  // "a.exe" of "C:\x\a.exe"
// Replaces the name's extension (from its last '.') by `extension`, or appends it.
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
AnsiString ExpandFileName(const AnsiString& fileName);  // full path

// The process's parameters: ParamStr(0) is the program's full path, 1 to
// ParamCount() the command-line arguments (quotes removed); any other index gives "".
int ParamCount();
AnsiString ParamStr(int index);

// --- Dates and times ---

// Days since 1899-12-30 00:00 with the time of day as the fraction; a value type
// of its own, so that functions can be overloaded for numbers and date-times.
class TDateTime {
public:
    TDateTime() = default;
    TDateTime(double value) : Val(value) {}
    operator double() const { return Val; }

    double Val = 0;
};

TDateTime Now();   // local time
TDateTime Date();  // today, local time, at 00:00
// REQUIRES: a valid calendar date (year 1..9999) and time of day; EConvertError otherwise.
TDateTime EncodeDate(unsigned short year, unsigned short month, unsigned short day);
TDateTime EncodeTime(unsigned short hour, unsigned short minute, unsigned short second, unsigned short millisecond);
void DecodeDate(const TDateTime& t, unsigned short& year, unsigned short& month, unsigned short& day);
void DecodeTime(const TDateTime& t, unsigned short& hour, unsigned short& minute, unsigned short& second,
                unsigned short& millisecond);

// Formats t by a pattern of tokens, letters in either case: yyyy or yy (year),
// m or mm (month; minutes right after an hour token), d or dd (day), h or hh,
// n or nn (minutes), s or ss, z or zzz (milliseconds); text in double or single
// quotes and every other character are copied unchanged ("mm-dd hh:nn:ss"), except
// '/', which stands for the user's date separator ("yyyy/mm/dd").
AnsiString FormatDateTime(const AnsiString& format, const TDateTime& t);

// --- System messages ---

// The system's text for an error code, without the trailing line break.
AnsiString SysErrorMessage(DWORD errorCode);
