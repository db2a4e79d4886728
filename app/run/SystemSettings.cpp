#include "app/run/SystemSettings.h"

#include "app/run/RunStateFiles.h"
#include "base/AgingLog.h"
#include "base/ProgramFiles.h"
#include "vcl/Handle.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr char kCrashControlKey[] = "SYSTEM\\CurrentControlSet\\Control\\CrashControl";
constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kCrashDumpEnabled[] = "CrashDumpEnabled";
constexpr char kBootExecute[] = "BootExecute";

// One of the two values a test changes.
struct SystemValue {
    const char* key;
    const char* name;
    bool text;  // a list of programs (BootExecute), else a DWORD (CrashDumpEnabled)
};
const SystemValue kCrashDump{kCrashControlKey, kCrashDumpEnabled, false};
const SystemValue kBootExec{kSessionManagerKey, kBootExecute, true};

// A value as it stood: missing, or its type and bytes.
struct Remembered {
    bool exists = false;
    TRegRawData data;
};

// What is remembered, by value name.
using Memory = std::map<std::string, Remembered>;

// --- The machine's keys, never created ---

AnsiString keyError(const SystemValue& v) {
    return AnsiString("Failed to open key 'HKEY_LOCAL_MACHINE\\") + v.key + "'";
}

// The value as it stands, through a key opened for reading only.
Remembered readValue(const SystemValue& v) {
    TRegistry reg(KEY_QUERY_VALUE);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(v.key, false)) throw ERegistryException(keyError(v));
    Remembered value;
    value.exists = reg.ValueExists(v.name);
    if (value.exists) value.data = reg.ReadRawData(v.name);
    return value;
}

// Writes `value` (or deletes the value when it is missing).
void writeValue(const SystemValue& v, const Remembered& value) {
    TRegistry reg(KEY_QUERY_VALUE | KEY_SET_VALUE);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKey(v.key, false)) throw ERegistryException(keyError(v));
    if (value.exists)
        reg.WriteRawData(v.name, value.data);
    else if (reg.ValueExists(v.name) && !reg.DeleteValue(v.name))
        throw ERegistryException(AnsiString("Unable to delete value '") + v.name + "' of key '" + v.key + "'");
}

Remembered dword(uint32_t n) {
    return {true, {REG_DWORD, std::string(reinterpret_cast<const char*>(&n), sizeof n)}};
}

// `text` with the string type of `present` (REG_MULTI_SZ or REG_EXPAND_SZ), else REG_SZ.
Remembered text(const Remembered& present, const char* text) {
    DWORD type = REG_SZ;
    if (present.exists && (present.data.type == REG_MULTI_SZ || present.data.type == REG_EXPAND_SZ))
        type = present.data.type;
    std::wstring data(text, text + std::char_traits<char>::length(text));  // the texts are ASCII
    data += L'\0';
    if (type == REG_MULTI_SZ) data += L'\0';  // the list's end
    return {true, {type, std::string(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(wchar_t))}};
}

// What a stop writes when nothing is remembered.
Remembered fixedStopValue(const SystemValue& v) {
    if (!v.text) return dword(kCrashDumpStop);
    Remembered present;
    try {
        present = readValue(v);
    } catch (const ERegistryException&) {
        // Unreadable: the plain string type.
    }
    return text(present, kBootExecuteStop);
}

// --- The memory file ---
//   [<value name>]
//   Type=<registry type, decimal>
//   Data=<bytes in hexadecimal>
//   Exists=1
// or Exists=0 alone for a value that was missing; one section per remembered value.

constexpr LONGLONG kMemoryCap = 256 * 1024;  // bytes; a larger file is damaged

AnsiString memoryFileName() {
    return programFileName(".restore");
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0x0F];
    }
    return hex;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whole bytes from hexadecimal; false for an odd length or a character that is no digit.
bool fromHex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Whether `bytes` can be a value of `type`.
bool fits(DWORD type, const std::string& bytes) {
    switch (type) {
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
            return bytes.size() == 4;
        case REG_QWORD:
            return bytes.size() == 8;
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
        case REG_LINK:
            return bytes.size() % 2 == 0;
        case REG_NONE:
        case REG_BINARY:
        case REG_RESOURCE_LIST:
        case REG_FULL_RESOURCE_DESCRIPTOR:
        case REG_RESOURCE_REQUIREMENTS_LIST:
            return true;
        default:
            return false;
    }
}

bool isValueName(const std::string& name) {
    return name == kCrashDumpEnabled || name == kBootExecute;
}

// One section's keys into a remembered value; false when they do not make one.
bool toRemembered(const std::map<std::string, std::string>& keys, Remembered& value) {
    const auto exists = keys.find("Exists");
    if (exists == keys.end()) return false;
    if (exists->second == "0") return keys.size() == 1;
    const auto type = keys.find("Type");
    const auto data = keys.find("Data");
    if (exists->second != "1" || keys.size() != 3 || type == keys.end() || data == keys.end()) return false;
    const std::string& digits = type->second;
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value.exists = true;
    value.data.type = static_cast<DWORD>(std::stoi(digits));
    return fromHex(data->second, value.data.bytes) && fits(value.data.type, value.data.bytes);
}

// The memory from the file's text; false when the text fails the check.
bool parseMemory(const std::string& text, Memory& memory) {
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::map<std::string, std::string>* section = nullptr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = line.substr(1, line.size() - 2);
            if (!isValueName(name) || sections.count(name)) return false;
            section = &sections[name];
            continue;
        }
        const size_t equals = line.find('=');
        if (!section || equals == std::string::npos) return false;
        const std::string key = line.substr(0, equals);
        if ((key != "Exists" && key != "Type" && key != "Data") || section->count(key)) return false;
        (*section)[key] = line.substr(equals + 1);
    }
    if (sections.empty()) return false;
    for (const auto& [name, keys] : sections)
        if (!toRemembered(keys, memory[name])) return false;
    return true;
}

std::string formatMemory(const Memory& memory) {
    std::string text;
    for (const auto& [name, value] : memory) {
        text += "[" + name + "]\r\n";
        if (value.exists) {
            text += "Type=" + std::to_string(value.data.type) + "\r\n";
            text += "Data=" + toHex(value.data.bytes) + "\r\n";
        }
        text += std::string("Exists=") + (value.exists ? "1" : "0") + "\r\n";
    }
    return text;
}

[[noreturn]] void memoryError(const char* what, const AnsiString& path) {
    throw EIniFileException(AnsiString("Unable to ") + what + " '" + path + "': " + SysErrorMessage(GetLastError()));
}

// Replaces the memory file whole (none for an empty memory).
void saveMemory(const Memory& memory) {
    const AnsiString path = memoryFileName();
    if (memory.empty()) {
        if (!DeleteFileA(path.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) memoryError("delete", path);
        return;
    }
    const std::string text = formatMemory(memory);
    if (static_cast<LONGLONG>(text.size()) > kMemoryCap) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        memoryError("write", path);
    }
    if (!replaceFileWriteThrough(path, text)) memoryError("write", path);
}

// The file's text; false when there is no file. Raises when it cannot be read.
bool readMemoryFile(const AnsiString& path, std::string& text) {
    vcl::unique_hfile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return false;
        memoryError("read", path);
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) memoryError("read", path);
    text.assign(static_cast<size_t>(std::min(size.QuadPart, kMemoryCap + 1)), '\0');
    DWORD done = 0;
    if (!ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &done, nullptr)) memoryError("read", path);
    text.resize(done);
    return true;
}

// The memory as the file holds it. A file that fails the check is set aside, and
// both values are remembered at their fixed stop values instead.
Memory loadMemory() {
    const AnsiString path = memoryFileName();
    std::string text;
    Memory memory;
    if (!readMemoryFile(path, text)) return memory;
    if (static_cast<LONGLONG>(text.size()) <= kMemoryCap && parseMemory(text, memory)) return memory;

    const AnsiString aside = path + ".damaged";
    if (!MoveFileExA(path.c_str(), aside.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        memoryError("set aside", path);
    agingLog("***** damaged restore file set aside: " + aside);
    memory.clear();
    for (const SystemValue* v : {&kCrashDump, &kBootExec}) memory[v->name] = fixedStopValue(*v);
    saveMemory(memory);
    return memory;
}

// --- A test's change and the restores ---

// Remembers the value unless remembered, then writes what `testValue` makes of it.
template <class TestValue>
void changeForTest(const SystemValue& v, TestValue testValue) {
    Memory memory = loadMemory();
    const Remembered present = readValue(v);
    if (!memory.count(v.name)) {
        memory[v.name] = present;
        saveMemory(memory);
    }
    writeValue(v, testValue(present));
}

// Puts the remembered value back and forgets it; when nothing is remembered, writes
// the fixed stop value if `fixedWhenForgotten`.
void restore(const SystemValue& v, bool fixedWhenForgotten) {
    Memory memory = loadMemory();
    const auto remembered = memory.find(v.name);
    if (remembered == memory.end()) {
        if (fixedWhenForgotten) writeValue(v, fixedStopValue(v));
        return;
    }
    writeValue(v, remembered->second);
    memory.erase(remembered);
    saveMemory(memory);
}

}  // namespace

void setBootStatus(uint8_t a, uint8_t b) {
    char root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("systemroot", root, sizeof root);
    if (length == 0 || length >= sizeof root) return;
    const std::string path = std::string(root) + "\\bootstat.dat";
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;

    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    uint8_t bytes[16] = {};
    DWORD done = 0;
    {
        vcl::unique_hfile file(
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (file) ReadFile(file.get(), bytes, sizeof bytes, &done, nullptr);
    }
    bytes[8] = a;
    bytes[9] = b;
    {
        vcl::unique_hfile file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        if (file) WriteFile(file.get(), bytes, sizeof bytes, &done, nullptr);
    }
    SetFileAttributesA(path.c_str(), attributes);
}

void setCrashDumpEnabled(int n) {
    if (n == kCrashDumpStop)
        restore(kCrashDump, true);
    else
        changeForTest(kCrashDump, [n](const Remembered&) { return dword(static_cast<uint32_t>(n)); });
}

void setBootExecute(bool restoreValue) {
    if (restoreValue)
        restore(kBootExec, true);
    else
        changeForTest(kBootExec, [](const Remembered& present) { return text(present, ""); });
}

void restoreCrashDumpEnabled() {
    restore(kCrashDump, false);
}

void restoreBootExecute() {
    restore(kBootExec, false);
}
