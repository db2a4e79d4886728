#include "base/LibraryLoader.h"

#include "base/ProgramFiles.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD kSafeSearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// Restricts the default search of the process once, before the first load. The
// call is looked up at run time: Windows XP and Vista do not have it, and an
// import would keep the program from starting there.
bool restrictLibrarySearch() {
    static const bool restricted = [] {
        using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
        auto set =
            libraryFunction<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
        return set && set(kSafeSearch);
    }();
    return restricted;
}

// A full path too long for the ANSI call, in the extended-length form.
HMODULE loadLongPath(const char* path) {
    int size = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (size <= 0) return nullptr;
    std::wstring wide(L"\\\\?\\");
    size_t prefix = wide.size();
    wide.resize(prefix + static_cast<size_t>(size));
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data() + prefix, size);
    wide.resize(wide.size() - 1);
    return LoadLibraryExW(wide.c_str(), nullptr, kSafeSearch);
}

bool isLongDrivePath(const char* name) {
    return std::strlen(name) >= MAX_PATH && name[0] != '\0' && name[1] == ':' && name[2] == '\\';
}

}  // namespace

HMODULE loadProgramLibrary(const char* name) {
    if (!restrictLibrarySearch()) {
        // Without the restricted search a bare name is loaded by its full path in
        // the program's folder, so the search order never comes into play.
        const bool bare = std::strpbrk(name, "\\/:") == nullptr;
        const AnsiString path = bare ? programFolder() + name : AnsiString(name);
        return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (isLongDrivePath(name)) return loadLongPath(name);
    return LoadLibraryExA(name, nullptr, kSafeSearch);
}
