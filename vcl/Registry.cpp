/*
 * Keeps one registry key open and reads, writes and deletes keys and values through the Windows
 * registry calls. Each path is split into a starting key and a relative part, so the open key and
 * its recorded path must change together. Value access needs a key opened beforehand: reads and
 * writes raise on failure, while opening, testing and deleting report it as false. Typed and raw
 * access share one read and one write routine, which choose between the ANSI and UTF-16 calls.
 */
#include "vcl/Registry.h"

#include <algorithm>
#include <cstring>

namespace {

bool isAbsolute(const AnsiString& key) {
    // The length is tested first because AnsiString counts from 1 and an empty key has no first
    // character.
    return key.Length() > 0 && key[1] == '\\';
}

std::string relativePart(const AnsiString& key) {
    const std::string& s = key.str();
    // For an empty key or one of backslashes only, the search gives npos; clamping it to the
    // length makes substr return an empty string instead of throwing.
    return s.substr(std::min(s.find_first_not_of('\\'), s.size()));
}

// Deletes the key `name` below `parent` in the given registry view. RegDeleteKeyExA
// is looked up at run time: it is missing before Vista, where only 64-bit systems
// (which have it) know views.
LONG deleteKeyInView(HKEY parent, const char* name, REGSAM view) {
    using DeleteKeyEx = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);
    static const auto deleteKeyEx =
        vcl::libraryFunction<DeleteKeyEx>(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
    if (view != 0 && deleteKeyEx) return deleteKeyEx(parent, name, view, 0);
    return RegDeleteKeyA(parent, name);
}

// Deletes `name` below `parent` with all its subkeys.
LONG deleteTree(HKEY parent, const std::string& name, REGSAM view) {
    {
        // The block closes this handle before the deletion below, as a deleted key stays until its
        // last handle is closed.
        vcl::unique_hkey key;
        LONG r = RegOpenKeyExA(parent, name.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | view, key.put());
        if (r != ERROR_SUCCESS) return r;
        char sub[256];  // key names have at most 255 characters
        for (;;) {
            DWORD length = sizeof sub;
            // The index stays 0 because each pass deletes the first subkey and the next one takes
            // its place. Any enumeration error also ends the loop; subkeys still left then make
            // the final deletion fail.
            if (RegEnumKeyExA(key.get(), 0, sub, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            r = deleteTree(key.get(), sub, view);
            if (r != ERROR_SUCCESS) return r;
        }
    }
    return deleteKeyInView(parent, name.c_str(), view);
}

ERegistryException invalidType(const AnsiString& name) {
    return ERegistryException("Invalid data type for '" + name + "'");
}

}  // namespace

void TRegistry::SetRootKey(HKEY root) {
    // The open key belongs to the old root, and relative paths would go on resolving against it.
    CloseKey();
    root_ = root;
}

HKEY TRegistry::baseOf(const AnsiString& key) const {
    return key_ && !isAbsolute(key) ? key_.get() : root_;
}

bool TRegistry::open(const AnsiString& key, REGSAM access, bool canCreate) {
    std::string sub = relativePart(key);
    // Kept apart from key_, so a failed open leaves the current key and path unchanged.
    vcl::unique_hkey opened;
    LONG r = canCreate ? RegCreateKeyExA(baseOf(key), sub.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                         opened.put(), nullptr)
                       : RegOpenKeyExA(baseOf(key), sub.c_str(), 0, access, opened.put());
    if (r != ERROR_SUCCESS) return false;
    // Must run before key_ is replaced, since it asks whether a key was open. With Software open,
    // App gives Software\App; an empty relative part keeps the path.
    if (!key_ || isAbsolute(key))
        path_ = AnsiString(sub);
    else if (!sub.empty())
        path_ = path_.IsEmpty() ? AnsiString(sub) : path_ + "\\" + sub;
    key_ = std::move(opened);
    return true;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
    return open(key, access_, canCreate);
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key) {
    return open(key, KEY_READ | view(), false);
}

void TRegistry::CloseKey() {
    key_.reset();
    path_ = AnsiString();
}

bool TRegistry::KeyExists(const AnsiString& key) const {
    vcl::unique_hkey probe;
    LONG r = RegOpenKeyExA(baseOf(key), relativePart(key).c_str(), 0, KEY_QUERY_VALUE | view(), probe.put());
    // A denied access still proves that the key exists.
    return r == ERROR_SUCCESS || r == ERROR_ACCESS_DENIED;
}

bool TRegistry::DeleteKey(const AnsiString& key) {
    std::string sub = relativePart(key);
    // An empty relative part is refused, so a path such as a lone backslash cannot start deleting
    // at the root.
    return !sub.empty() && deleteTree(baseOf(key), sub, view()) == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(const AnsiString& name) const {
    return RegQueryValueExA(key_.get(), name.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

TRegDataType TRegistry::GetDataType(const AnsiString& name) const {
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS) return rdUnknown;
    switch (type) {
        case REG_SZ:
            return rdString;
        case REG_EXPAND_SZ:
            return rdExpandString;
        case REG_DWORD:
            return rdInteger;
        case REG_BINARY:
            return rdBinary;
        // Other types, such as REG_MULTI_SZ, look the same as a missing value here; ValueExists
        // tells them apart.
        default:
            return rdUnknown;
    }
}

std::string TRegistry::readData(const AnsiString& name, DWORD& type, bool raw) const {
    const std::wstring wideName = raw ? ToWide(name) : std::wstring();
    auto query = [&](std::string* data, DWORD* size) {
        BYTE* bytes = data ? reinterpret_cast<BYTE*>(data->data()) : nullptr;
        return raw ? RegQueryValueExW(key_.get(), wideName.c_str(), nullptr, &type, bytes, size)
                   : RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type, bytes, size);
    };
    DWORD size = 0;
    LONG r = query(nullptr, &size);
    std::string data;
    while (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) {  // the value may grow between the calls
        // If a value grows from 10 to 20 bytes after the size query, the read returns
        // ERROR_MORE_DATA with size 20, and the next pass retries with 20 bytes.
        data.resize(size);
        r = query(&data, &size);
        if (r == ERROR_SUCCESS) {
            data.resize(size);
            return data;
        }
    }
    throw ERegistryException("Unable to read value '" + name + "' of key '" + path_ + "': " + SysErrorMessage(r));
}

int TRegistry::ReadInteger(const AnsiString& name) const {
    DWORD type = REG_NONE;
    std::string data = readData(name, type);
    // The registry does not force a REG_DWORD to hold four bytes, so the size is checked before
    // copying.
    if (type != REG_DWORD || data.size() != sizeof(DWORD)) throw invalidType(name);
    DWORD value = 0;
    std::memcpy(&value, data.data(), sizeof value);
    return static_cast<int>(value);
}

AnsiString TRegistry::ReadString(const AnsiString& name) const {
    DWORD type = REG_NONE;
    std::string data = readData(name, type);
    if (type != REG_SZ && type != REG_EXPAND_SZ) throw invalidType(name);
    return AnsiString(data.substr(0, data.find('\0')));  // the terminating zero may be missing
}

void TRegistry::writeData(const AnsiString& name, DWORD type, const void* data, DWORD size, bool raw) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    LONG r = raw ? RegSetValueExW(key_.get(), ToWide(name).c_str(), 0, type, bytes, size)
                 : RegSetValueExA(key_.get(), name.c_str(), 0, type, bytes, size);
    if (r != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + name + "' of key '" + path_ + "': " + SysErrorMessage(r));
}

void TRegistry::WriteInteger(const AnsiString& name, int value) {
    DWORD data = static_cast<DWORD>(value);
    writeData(name, REG_DWORD, &data, sizeof data);
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
    // The size must include the terminating zero: abc is passed as 4 bytes.
    writeData(name, REG_SZ, value.c_str(), static_cast<DWORD>(value.Length()) + 1);
}

bool TRegistry::DeleteValue(const AnsiString& name) {
    return RegDeleteValueA(key_.get(), name.c_str()) == ERROR_SUCCESS;
}

TRegRawData TRegistry::ReadRawData(const AnsiString& name) const {
    TRegRawData data;
    data.bytes = readData(name, data.type, true);
    return data;
}

void TRegistry::WriteRawData(const AnsiString& name, const TRegRawData& data) {
    // The size counts bytes, not UTF-16 characters, and no terminating zero is added to string
    // data.
    writeData(name, data.type, data.bytes.data(), static_cast<DWORD>(data.bytes.size()), true);
}
