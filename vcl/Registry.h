// Registry.h - TRegistry: one open registry key below a root key, with typed
// reads and writes of its values.
//
//   TRegistry reg;                                  // HKEY_CURRENT_USER, all access
//   if (reg.OpenKey("Software\\Vendor\\App", false) && reg.ValueExists("Size"))
//       size = reg.ReadInteger("Size");             // raises unless a DWORD
//
// Key paths are relative to the open key, or to the root key when none is open or
// the path begins with '\'. The registry view flags of the access mask
// (KEY_WOW64_64KEY, KEY_WOW64_32KEY) apply to every key opened, tested or deleted.
#pragma once

#include "vcl/Classes.h"
#include "vcl/Handle.h"
#include "vcl/SysUtils.h"

#include <string>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

// A value as the system keeps it: its type and its bytes (string types in UTF-16).
struct TRegRawData {
    DWORD type = REG_NONE;
    std::string bytes;
};

class TRegistry : public TObject {
public:
    explicit TRegistry(REGSAM access = KEY_ALL_ACCESS) : access_(access) {}

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root);  // closes the open key
    REGSAM Access() const { return access_; }
    void SetAccess(REGSAM access) { access_ = access; }  // for the keys opened next
    HKEY CurrentKey() const { return key_.get(); }       // null when no key is open
    const AnsiString& CurrentPath() const { return path_; }

    // Open `key` with the access mask, creating it when `canCreate`; on success it
    // replaces the open key. False when it cannot be opened (or created).
    bool OpenKey(const AnsiString& key, bool canCreate);
    bool OpenKeyReadOnly(const AnsiString& key);  // KEY_READ with the view flags
    void CloseKey();
    bool KeyExists(const AnsiString& key) const;
    bool DeleteKey(const AnsiString& key);  // with its subkeys; false when it fails

    // Values of the open key.
    bool ValueExists(const AnsiString& name) const;
    TRegDataType GetDataType(const AnsiString& name) const;  // rdUnknown when missing
    // Raise ERegistryException when the value is missing, cannot be read or is not
    // a DWORD (ReadInteger) or a REG_SZ / REG_EXPAND_SZ (ReadString, unexpanded).
    int ReadInteger(const AnsiString& name) const;
    AnsiString ReadString(const AnsiString& name) const;
    // Raise ERegistryException when the value cannot be written.
    void WriteInteger(const AnsiString& name, int value);               // REG_DWORD
    void WriteString(const AnsiString& name, const AnsiString& value);  // REG_SZ
    bool DeleteValue(const AnsiString& name);                           // false when there was none to delete

    // The value's type and bytes, unconverted; raises ERegistryException when it is
    // missing or cannot be read.
    TRegRawData ReadRawData(const AnsiString& name) const;
    // Writes the value with exactly that type and those bytes; raises
    // ERegistryException when it cannot be written.
    void WriteRawData(const AnsiString& name, const TRegRawData& data);

private:
    REGSAM view() const { return access_ & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }
    HKEY baseOf(const AnsiString& key) const;
    bool open(const AnsiString& key, REGSAM access, bool canCreate);
    // `raw`: through the UTF-16 calls, which leave string data as it is.
    std::string readData(const AnsiString& name, DWORD& type, bool raw = false) const;
    void writeData(const AnsiString& name, DWORD type, const void* data, DWORD size, bool raw = false);

    HKEY root_ = HKEY_CURRENT_USER;
    REGSAM access_;
    vcl::unique_hkey key_;
    AnsiString path_;
};
