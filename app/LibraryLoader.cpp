#include "app/LibraryLoader.h"

#include <cstring>
#include <string>

namespace {

constexpr DWORD kSafeSearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// Restricts the default search of the process once, before the first load.
void restrictLibrarySearch() {
    static const bool restricted = SetDefaultDllDirectories(kSafeSearch) != FALSE;
    (void)restricted;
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
    restrictLibrarySearch();
    if (isLongDrivePath(name)) return loadLongPath(name);
    return LoadLibraryExA(name, nullptr, kSafeSearch);
}
