// IniFiles.h - TIniFile: an initialisation file read and written through the
// system's profile functions (sections in brackets, key=value lines).
//
//   TIniFile ini(ChangeFileExt(ParamStr(0), ".ini"));
//   int step = ini.ReadInteger("main", "step", 2);
//   ini.WriteInteger("main", "step", step + 1);
//
// Section and key names are case-insensitive. Every write goes to the file at once;
// a write that fails raises EIniFileException.
#pragma once

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

#include <vector>

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile : public TObject {
public:
    explicit TIniFile(const AnsiString& fileName) : fileName_(fileName) {}

    const AnsiString& FileName() const { return fileName_; }

    // The value as written (surrounding blanks and quotes removed by the system);
    // `defaultValue` when the key or the file is missing.
    AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; `defaultValue` when missing or not a number.
    int ReadInteger(const AnsiString& section, const AnsiString& ident, int defaultValue) const;
    // Any number other than 0 is true; `defaultValue` when missing or not a number.
    bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) const;

    // Raise EIniFileException when the file cannot be written.
    void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
    void WriteInteger(const AnsiString& section, const AnsiString& ident, int value);  // decimal
    void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);    // "1" or "0"

    bool SectionExists(const AnsiString& section) const;  // the section holds at least one key
    bool ValueExists(const AnsiString& section, const AnsiString& ident) const;
    // The key names of a section in file order; empty when the section is missing.
    std::vector<AnsiString> ReadSection(const AnsiString& section) const;

    // Raise EIniFileException when the file cannot be written.
    void DeleteKey(const AnsiString& section, const AnsiString& ident);
    void EraseSection(const AnsiString& section);

private:
    void write(const char* section, const char* ident, const char* value);

    AnsiString fileName_;
};
