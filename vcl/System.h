// System.h - AnsiString: the library's 8-bit string, a value type over std::string
// with 1-based character positions.
#pragma once

// Floating point must compute as in the tested 64-bit build (SSE, not x87).
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "the 32-bit build needs -msse2 -mfpmath=sse"
#endif

#include <cstdarg>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(const char* s, int length) : s_(s, static_cast<size_t>(length)) {}
    AnsiString(std::string s) : s_(std::move(s)) {}
    AnsiString(std::string_view s) : s_(s) {}
    explicit AnsiString(char c) : s_(1, c) {}
    explicit AnsiString(int value) : s_(std::to_string(value)) {}
    explicit AnsiString(unsigned value) : s_(std::to_string(value)) {}
    explicit AnsiString(long long value) : s_(std::to_string(value)) {}

    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    int Length() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }

    // Character at 1-based position i.
    char operator[](int i) const { return s_.at(static_cast<size_t>(i - 1)); }
    char& operator[](int i) { return s_.at(static_cast<size_t>(i - 1)); }

    // `count` characters from 1-based position `index`; clipped to the string.
    AnsiString SubString(int index, int count) const;
    // 1-based position of `sub`, 0 when absent.
    int Pos(const AnsiString& sub) const;
    AnsiString LowerCase() const;  // ANSI lower-casing (CharLowerBuffA)
    AnsiString UpperCase() const;
    AnsiString Trim() const;

    void SetLength(int length) { s_.resize(static_cast<size_t>(length)); }
    AnsiString& Insert(const AnsiString& s, int index);
    AnsiString& Delete(int index, int count);

    // printf-style formatting into this string; returns *this.
    AnsiString& sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& cat_sprintf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    static AnsiString vformat(const char* format, va_list args);

    AnsiString& operator+=(const AnsiString& o) {
        s_ += o.s_;
        return *this;
    }
    AnsiString& operator+=(const char* o) {
        s_ += o;
        return *this;
    }
    AnsiString& operator+=(char c) {
        s_ += c;
        return *this;
    }

    friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
    friend AnsiString operator+(AnsiString a, const char* b) { return a += b; }
    friend AnsiString operator+(const char* a, const AnsiString& b) { return AnsiString(a) += b; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.s_ != b.s_; }
    friend bool operator<(const AnsiString& a, const AnsiString& b) { return a.s_ < b.s_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == b; }
    friend bool operator!=(const AnsiString& a, const char* b) { return a.s_ != b; }

private:
    std::string s_;
};

// Lets GoogleTest print the value of a failed comparison.
#include <ostream>
inline std::ostream& operator<<(std::ostream& os, const AnsiString& s) {
    return os << '"' << s.str() << '"';
}
