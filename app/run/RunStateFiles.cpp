/*
 * Keeps a run's progress in small files that outlast a reset. A marker counts by existing and a
 * try record by its file's length, so no content is parsed. readTries and writeTries call each
 * other, and their flags end the recursion after one level. They also share currentTry, the first
 * slot that writeTries touches.
 */
#include "app/run/RunStateFiles.h"

#include "app/run/RunState.h"
#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "vcl/Handle.h"
#include "vcl/SysUtils.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace {

// Opens `path` for writing, empty, without sharing and written through.
vcl::unique_hfile createWriteThrough(const AnsiString& path) {
    return vcl::unique_hfile(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr));
}

void deleteFile(const AnsiString& path) {
    // A read-only file cannot be deleted, so its attributes are reset first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

// One marker file; `log` names the requests in the program log (empty: no lines).
int markerFile(const AnsiString& path, int request, const AnsiString& log) {
    auto logRequest = [&](const char* name) {
        if (!log.IsEmpty()) agingLog(log + " - " + name);
    };
    // Creating a marker that exists changes nothing and logs nothing; checking or deleting a
    // missing one is equally silent.
    if (FileExists(path)) {
        if (request == FILE_CHECK) {
            logRequest("FILE_CHECK");
            return 1;
        }
        if (request == FILE_DELETE) {
            logRequest("FILE_DELETE");
            deleteFile(path);
        }
    } else if (request == FILE_CREATE) {
        logRequest("FILE_CREATE");
        createWriteThrough(path);
    }
    return 0;
}

AnsiString tryFileName(int slot) {
    // One character holds the slot, so it must be 0 to 9; slot 2 gives ".try2".
    const char extension[] = {'.', 't', 'r', 'y', static_cast<char>('0' + slot), '\0'};
    return programFileName(extension);
}

}  // namespace

int TmFile(int request) {
    return markerFile(programFileName(".tm"), request, "TmFile");
}

int IgnoreFile(int request) {
    return markerFile(programFileName(".igr"), request, "");
}

void readTries(bool discard) {
    for (int i = 0; i < 3; ++i) {
        const AnsiString path = tryFileName(i);
        // Slots after the gap keep the values tryRecord already had.
        if (!FileExists(path)) break;
        vcl::unique_hfile file(
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size;
        if (file && !discard && GetFileSizeEx(file.get(), &size))
            tryRecord[i] = static_cast<int>(std::min<LONGLONG>(size.QuadPart, INT_MAX));
    }
    if (discard) return;
    // Descending order moves -1 to the end, so the files have no gap at which the next read would
    // stop: {12, 30, -1} becomes {30, 12, -1}.
    std::sort(std::begin(tryRecord), std::end(tryRecord), std::greater<int>());
    const int slot = currentTry;
    // Starting at 0 makes writeTries cover all three slots; the caller's slot is put back
    // afterwards.
    currentTry = 0;
    writeTries(true);
    currentTry = slot;
}

bool writeTries(bool noReadBack) {
    bool written = true;
    for (int i = currentTry; i < 3; ++i) {
        const AnsiString path = tryFileName(i);
        // Deleting comes before the test for a free slot, so a slot that became -1 loses its old
        // file.
        if (FileExists(path)) deleteFile(path);
        if (tryRecord[i] < 0) continue;
        vcl::unique_hfile file = createWriteThrough(path);
        if (!file) {
            addLog("***** cannot write file: " + path);
            written = false;
            continue;
        }
        // The record's length in zero bytes: the file is extended to it.
        LARGE_INTEGER length;
        // Option 30 becomes a 30-byte file. Option 0 becomes an empty file, which still differs
        // from a free slot.
        length.QuadPart = tryRecord[i];
        if (!SetFilePointerEx(file.get(), length, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get())) {
            logLastError();
            written = false;
        }
    }
    if (!noReadBack) {
        for (int i = 0; i < 3; ++i) {
            readTries(true);
            Sleep(5);
        }
    }
    return written;
}

bool replaceFileWriteThrough(const AnsiString& path, const std::string& bytes) {
    const AnsiString temp = path + ".new";
    bool done = false;
    {
        // The inner block closes this unshared handle before the rename, which would fail while
        // the file is open.
        vcl::unique_hfile file = createWriteThrough(temp);
        DWORD written = 0;
        done = file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size() && FlushFileBuffers(file.get());
    }
    done = done && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!done) {
        // The cleanup may overwrite the error code, so the original is saved and restored for the
        // caller.
        const DWORD error = GetLastError();
        DeleteFileA(temp.c_str());
        SetLastError(error);
    }
    return done;
}

void logLastError() {
    char text[2048];
    // Must run before another system call replaces the error code. When no text is found, n is 0
    // and the memo line is empty.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(),
                             LANG_USER_DEFAULT, text, sizeof text, nullptr);
    while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n')) --n;  // one memo line
    addLog(AnsiString(text, static_cast<int>(n)));
}
