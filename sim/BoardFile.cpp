// BoardFile.cpp - the board file and the lock of the files kept with it, shared by the
// processes of the simulated machine.
#include "sim/BoardFile.h"

#include "vcl/Handle.h"
#include "vcl/SysUtils.h"

#include <mutex>

namespace simboard {
namespace {

constexpr char kMutexName[] = "PellamSimBoardFile";
constexpr DWORD kLockTimeoutMs = 10000;
constexpr LONGLONG kMaxFileBytes = 1 << 20;

bool writeText(const std::string& path, const std::string& text) {
    vcl::unique_hfile file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

// The lock's handle, opened once and kept until the process ends: the board is read
// every second or so, and each open and close of a named object is a trip to the system.
HANDLE boardMutex() {
    static std::mutex guard;
    static HANDLE mutex = nullptr;
    const std::lock_guard<std::mutex> hold(guard);
    if (!mutex) mutex = CreateMutexA(nullptr, FALSE, kMutexName);
    return mutex;
}

}  // namespace

BoardLock::BoardLock() : mutex_(boardMutex()) {
    if (!mutex_) throw BoardError("cannot create the board lock (error " + std::to_string(GetLastError()) + ")");
    DWORD wait = WaitForSingleObject(mutex_, kLockTimeoutMs);
    // An abandoned lock is ours now; the file was replaced whole or not at all.
    if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) throw BoardError("the board file stays locked");
}

BoardLock::~BoardLock() {
    ReleaseMutex(mutex_);
}

bool fileMissing(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
}

// Files are opened without inheritance: a child process started meanwhile must not
// keep the board open, or the next replace fails.
bool readText(const std::string& path, std::string& text) {
    vcl::unique_hfile file(CreateFileA(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileBytes) return false;
    text.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    return text.empty() ||
           (ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) && read == text.size());
}

void replaceText(const std::string& path, const std::string& text) {
    std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    if (!writeText(temp, text)) {
        DWORD error = GetLastError();
        DeleteFileA(temp.c_str());
        throw BoardError("cannot write " + temp + " (error " + std::to_string(error) + ")");
    }
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        DeleteFileA(temp.c_str());
        throw BoardError("cannot replace " + path + " (error " + std::to_string(error) + ")");
    }
}

namespace {

// REQUIRES: the board lock is held.
Board readBoard(const std::string& path, bool createIfMissing) {
    if (fileMissing(path)) {
        if (createIfMissing) return Board::reference();
        throw BoardError("no board file " + path + " (run 'simboard init')");
    }
    std::string text;
    if (!readText(path, text)) throw BoardError("cannot read the board file " + path);
    try {
        return Board::fromIni(text);
    } catch (const BoardError& e) {
        throw BoardError("corrupt board file " + path + ": " + e.what());
    }
}

}  // namespace

std::string boardPath() {
    DWORD size = GetEnvironmentVariableA("PELLAM_BOARD", nullptr, 0);
    if (size > 1) {
        std::string value(size, '\0');
        DWORD n = GetEnvironmentVariableA("PELLAM_BOARD", value.data(), size);
        if (n > 0 && n < size) return value.substr(0, n);
    }
    return ExtractFilePath(ParamStr(0)).str() + "board.ini";
}

Board loadBoard(const std::string& path) {
    BoardLock lock;
    return readBoard(path, false);
}

void saveBoard(const std::string& path, const Board& board) {
    BoardLock lock;
    replaceText(path, board.toIni());
}

void updateBoard(const std::string& path, const std::function<bool(Board&)>& change, bool createIfMissing) {
    BoardLock lock;
    Board board = readBoard(path, createIfMissing);
    if (change(board)) replaceText(path, board.toIni());
}

Halt checkHalt(const std::string& path) {
    Halt halt = Halt::None;
    updateBoard(path, [&](Board& board) {
        const bool changed = board.check(unixTimeMs());
        halt = board.halted;
        return changed;
    });
    return halt;
}

}  // namespace simboard
