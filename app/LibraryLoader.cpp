#include "app/LibraryLoader.h"

namespace {

constexpr DWORD kSafeSearch = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

// Restricts the default search of the process once, before the first load.
void restrictLibrarySearch() {
    static const bool restricted = SetDefaultDllDirectories(kSafeSearch) != FALSE;
    (void)restricted;
}

}  // namespace

HMODULE loadProgramLibrary(const char* name) {
    restrictLibrarySearch();
    return LoadLibraryExA(name, nullptr, kSafeSearch);
}
