/*
 * Turns the text of a movie file into a map of keys to UTF-8 strings and converts a value only
 * when a caller asks for it. Text that breaks the format yields no sheet at all, while the typed
 * getters throw MovieError for a missing or unfit value. So a sheet that parsed can still fail
 * later, when a number or colour is asked of it.
 */
#include "companions/Vidora/MovieFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kHeader = "pellam-movie 1";
constexpr size_t kMaxFileBytes = 64 * 1024;

std::wstring fromUtf8(const std::string& text) {
    // MultiByteToWideChar fails on a length of zero, which would be reported below as bad UTF-8.
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) throw MovieError("not UTF-8");
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string trimmed(const std::string& line) {
    // The file is read in binary mode, so a CRLF line still ends in "\r" here.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

std::optional<MovieSheet> MovieSheet::parse(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || trimmed(line) != kHeader) return std::nullopt;
    MovieSheet sheet;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find_first_of(" \t");
        if (space == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, space);
        // "design 130 30" is stored as "design" with "130 30"; emplace refuses a key already
        // there, which rejects the whole sheet.
        if (!sheet.values_.emplace(key, trimmed(line.substr(space))).second) return std::nullopt;
    }
    try {
        // The converted text is dropped; only the throw on a bad value matters.
        for (const auto& entry : sheet.values_) fromUtf8(entry.second);
    } catch (const MovieError&) {
        return std::nullopt;
    }
    return sheet;
}

std::optional<MovieSheet> MovieSheet::read(const std::wstring& path) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"rb"), fclose);
    if (!file) return std::nullopt;
    // One byte more than the limit, so that a file too long shows itself by filling the buffer.
    std::string text(kMaxFileBytes + 1, '\0');
    const size_t got = fread(text.data(), 1, text.size(), file.get());
    if (got > kMaxFileBytes) return std::nullopt;
    text.resize(got);
    return parse(text);
}

const std::string& MovieSheet::raw(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) throw MovieError("no " + key);
    return found->second;
}

std::wstring MovieSheet::text(const std::string& key) const {
    return fromUtf8(raw(key));
}

std::wstring MovieSheet::text(const std::string& key, const std::wstring& fallback) const {
    return has(key) ? text(key) : fallback;
}

int MovieSheet::number(const std::string& key) const {
    const std::string& value = raw(key);
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // "130 30" stops at the space and fails; strtol clamps an overflowing value, which the range
    // then refuses.
    if (value.empty() || *end != '\0' || n < -100000 || n > 100000) throw MovieError("bad number " + key);
    return static_cast<int>(n);
}

uint32_t MovieSheet::color(const std::string& key) const {
    const std::string& value = raw(key);
    const bool hex = std::all_of(value.begin() + (value.empty() ? 0 : 1), value.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (value.empty() || value[0] != '#' || (value.size() != 7 && value.size() != 9) || !hex)
        throw MovieError("bad colour " + key);
    const auto argb = static_cast<uint32_t>(std::strtoul(value.c_str() + 1, nullptr, 16));
    // "#1E2A36" becomes 0xFF1E2A36, the same as "#FF1E2A36".
    return value.size() == 7 ? 0xFF000000u | argb : argb;
}
