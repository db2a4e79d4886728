/*
 * Reads and writes an initialisation file through the Windows profile functions, going back to the
 * system on each call and keeping no copy of the contents. Typed reads parse the text from
 * ReadString, while existence checks search the list of key names. Writes and deletions meet in
 * write(), which turns a failed call into an exception; a missing file or key just yields the
 * default.
 */
#include "vcl/IniFiles.h"

namespace {

// The text of GetPrivateProfileStringA: one value, or with a null `ident` the
// section's key names, each ended by '\0'. The buffer grows until the text fits.
std::string readProfile(const char* section, const char* ident, const char* defaultValue, const AnsiString& file) {
    std::vector<char> buffer(1024);
    for (;;) {
        DWORD n = GetPrivateProfileStringA(section, ident, defaultValue, buffer.data(),
                                           static_cast<DWORD>(buffer.size()), file.c_str());
        // A text that did not fit comes back as the buffer's size less one or two.
        if (n + 2 < buffer.size()) return std::string(buffer.data(), n);
        // With 1024 bytes, a cut-off value returns 1023 and a cut-off name list 1022, so only 1021
        // or less is known to be whole.
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

AnsiString TIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& defaultValue) const {
    return AnsiString(readProfile(section.c_str(), ident.c_str(), defaultValue.c_str(), fileName_));
}

int TIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident, int defaultValue) const {
    // The empty default makes a missing key fail to parse, so it ends in defaultValue like any
    // text that is not a number.
    return StrToIntDef(ReadString(section, ident, ""), defaultValue);
}

bool TIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const {
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
    write(section.c_str(), ident.c_str(), value.c_str());
}

void TIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

std::vector<AnsiString> TIniFile::ReadSection(const AnsiString& section) const {
    std::string names = readProfile(section.c_str(), nullptr, "", fileName_);
    std::vector<AnsiString> keys;
    // Keys a and bc give 5 characters: names start at 0 and 2, then start reaches 5 and the loop
    // ends.
    for (size_t start = 0; start < names.size();) {
        size_t end = names.find('\0', start);
        if (end == std::string::npos) end = names.size();
        keys.emplace_back(names.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

bool TIniFile::SectionExists(const AnsiString& section) const {
    return !ReadSection(section).empty();
}

bool TIniFile::ValueExists(const AnsiString& section, const AnsiString& ident) const {
    // Looks at names, not values, so a key with an empty value still counts.
    for (const AnsiString& key : ReadSection(section))
        if (lstrcmpiA(key.c_str(), ident.c_str()) == 0) return true;
    return false;
}

void TIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
    // A null value removes the key; an empty string would keep it without a value.
    write(section.c_str(), ident.c_str(), nullptr);
}

void TIniFile::EraseSection(const AnsiString& section) {
    write(section.c_str(), nullptr, nullptr);
}

void TIniFile::write(const char* section, const char* ident, const char* value) {
    if (!WritePrivateProfileStringA(section, ident, value, fileName_.c_str())) {
        // Fetched before the message is built, since that work may change the last error.
        DWORD error = GetLastError();
        throw EIniFileException("Unable to write to " + fileName_ + ": " + SysErrorMessage(error));
    }
}
