// SysUtils.h - exceptions, conversions, files, dates and system messages.
#pragma once

#include "vcl/System.h"

#include <exception>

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

// Decimal, or hexadecimal with a "0x" or "$" prefix; raises EConvertError otherwise.
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int defaultValue);
AnsiString IntToStr(int value);
