/*
 * Derives the names of files beside the program from the full path of its executable.
 */
#include "app/ProgramFiles.h"

#include <windows.h>

#include <string>

AnsiString programPath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            return AnsiString(path);
        }
        path.resize(path.size() * 2);
    }
}

AnsiString programFileName(const char* extension) {
    std::string path = programPath().str();
    size_t dot = path.find_last_of(".\\/:");
    // Only a dot after the last separator starts an extension: "C:\a.b\tool" keeps its folder name
    // whole.
    if (dot != std::string::npos && path[dot] == '.') path.resize(dot);
    return AnsiString(path + extension);
}

AnsiString programFolder() {
    std::string path = programPath().str();
    // The trailing backslash is kept; without a separator npos + 1 wraps to 0 and the result is
    // empty.
    return AnsiString(path.substr(0, path.find_last_of("\\/") + 1));
}
