// MovieFile.h - the movie files: small UTF-8 texts of ours, not Flash files.
//
//   pellam-movie 1
//   # the Stop button
//   kind button
//   design 130 30
//   face #FF1E2A36
//   label Stop
//
// The first line names the format; then one "key value" a line (the value is the rest
// of the line), blank lines and "#" comments between them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

// A value the movie needs is missing or cannot be read.
struct MovieError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class MovieSheet {
public:
    // Nothing when the text is not a movie file: another first line, a line without a
    // value, a key given twice, or text that is not UTF-8.
    static std::optional<MovieSheet> parse(const std::string& text);
    // The file's movie; nothing when it cannot be read or is not a movie file.
    static std::optional<MovieSheet> read(const std::wstring& path);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Raise MovieError when the key is missing or its value is not of the kind asked.
    std::wstring text(const std::string& key) const;
    int number(const std::string& key) const;
    // #RRGGBB (opaque) or #AARRGGBB, as 0xAARRGGBB.
    uint32_t color(const std::string& key) const;
    // The text, or `fallback` for a missing key.
    std::wstring text(const std::string& key, const std::wstring& fallback) const;

private:
    const std::string& raw(const std::string& key) const;
    std::map<std::string, std::string> values_;
};
