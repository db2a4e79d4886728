#include "app/SystemSettings.h"

#include "base/ProgramFiles.h"
#include "vcl/Handle.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

#include <string>

namespace {

constexpr char kCrashControlKey[] = "SYSTEM\\CurrentControlSet\\Control\\CrashControl";
constexpr char kSessionManagerKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr char kCrashDumpEnabled[] = "CrashDumpEnabled";
constexpr char kBootExecute[] = "BootExecute";

// --- The memory of the user's values: one section per value ---
//   Exists=1, Type=<registry type>, Data=<bytes in hexadecimal>; or Exists=0 for a
//   value that was missing. "Exists" is written last: a section without it counts
//   as nothing remembered.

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

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

bool remembered(const TIniFile& memory, const char* name) {
    return memory.ValueExists(name, "Exists");
}

// Remembers the value `name` of the open key as it stands, unless it is remembered.
void remember(const TRegistry& reg, const char* name) {
    TIniFile memory(memoryFileName());
    if (remembered(memory, name)) return;
    const bool exists = reg.ValueExists(name);
    if (exists) {
        const TRegRawData data = reg.ReadRawData(name);
        memory.WriteInteger(name, "Type", static_cast<int>(data.type));
        memory.WriteString(name, "Data", toHex(data.bytes).c_str());
    }
    memory.WriteBool(name, "Exists", exists);
}

// Puts the remembered value `name` back into the open key and forgets it; the memory
// file goes when it holds nothing more. False when nothing was remembered.
bool restoreRemembered(TRegistry& reg, const char* name) {
    TIniFile memory(memoryFileName());
    if (!remembered(memory, name)) return false;
    if (memory.ReadBool(name, "Exists", false)) {
        TRegRawData data;
        data.type = static_cast<DWORD>(memory.ReadInteger(name, "Type", REG_NONE));
        data.bytes = fromHex(memory.ReadString(name, "Data", "").str());
        reg.WriteRawData(name, data);
    } else {
        reg.DeleteValue(name);
    }
    memory.EraseSection(name);
    if (!remembered(memory, kCrashDumpEnabled) && !remembered(memory, kBootExecute))
        DeleteFileA(memory.FileName().c_str());
    return true;
}

// The machine's key `key`, not created: when it does not open, the writes raise.
void openMachineKey(TRegistry& reg, const char* key) {
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey(key, false);
}

// Writes `text` with the string type the value has (REG_SZ for none or another type).
void writeText(TRegistry& reg, const char* name, const char* text) {
    DWORD type = REG_SZ;
    if (reg.ValueExists(name)) {
        const DWORD present = reg.ReadRawData(name).type;
        if (present == REG_MULTI_SZ || present == REG_EXPAND_SZ) type = present;
    }
    std::wstring data(text, text + std::char_traits<char>::length(text));  // the texts are ASCII
    data += L'\0';
    if (type == REG_MULTI_SZ) data += L'\0';  // the list's end
    reg.WriteRawData(name,
                     {type, std::string(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(wchar_t))});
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
    TRegistry reg;
    openMachineKey(reg, kCrashControlKey);
    if (n == kCrashDumpStop) {
        if (restoreRemembered(reg, kCrashDumpEnabled)) return;
    } else {
        remember(reg, kCrashDumpEnabled);
    }
    reg.WriteInteger(kCrashDumpEnabled, n);
}

void setBootExecute(bool restore) {
    TRegistry reg;
    openMachineKey(reg, kSessionManagerKey);
    if (restore) {
        if (restoreRemembered(reg, kBootExecute)) return;
    } else {
        remember(reg, kBootExecute);
    }
    writeText(reg, kBootExecute, restore ? kBootExecuteStop : "");
}
