// BoardFile.cpp - the board file shared by the processes of the simulated machine.
#include "sim/SimBoard.h"

#include "vcl/Handle.h"

#include <fstream>
#include <sstream>

namespace simboard {
namespace {

// One lock for every board file: the machine's processes use one board at a time.
constexpr char kMutexName[] = "PellamSimBoardFile";
constexpr DWORD kLockTimeoutMs = 10000;

// Holds the named board mutex for its lifetime.
class BoardLock {
public:
    BoardLock() : mutex_(CreateMutexA(nullptr, FALSE, kMutexName)) {
        if (!mutex_) throw BoardError("cannot create the board lock (error " + std::to_string(GetLastError()) + ")");
        DWORD wait = WaitForSingleObject(mutex_.get(), kLockTimeoutMs);
        // An abandoned lock is ours now; the file was replaced whole or not at all.
        if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) throw BoardError("the board file stays locked");
    }
    ~BoardLock() { ReleaseMutex(mutex_.get()); }
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;

private:
    vcl::unique_handle mutex_;
};

bool fileMissing(const std::string& path) {
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
           (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
}

// REQUIRES: the board lock is held.
Board readBoard(const std::string& path, bool createIfMissing) {
    if (fileMissing(path)) {
        if (createIfMissing) return Board::reference();
        throw BoardError("no board file " + path + " (run 'simboard init')");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!(in && text << in.rdbuf())) throw BoardError("cannot read the board file " + path);
    try {
        return Board::fromIni(text.str());
    } catch (const BoardError& e) {
        throw BoardError("corrupt board file " + path + ": " + e.what());
    }
}

// REQUIRES: the board lock is held.
void writeBoard(const std::string& path, const Board& board) {
    std::string temp = path + "." + std::to_string(GetCurrentProcessId()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << board.toIni();
        out.close();
        if (!out) {
            DeleteFileA(temp.c_str());
            throw BoardError("cannot write " + temp);
        }
    }
    if (!MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD error = GetLastError();
        DeleteFileA(temp.c_str());
        throw BoardError("cannot replace the board file " + path + " (error " + std::to_string(error) + ")");
    }
}

}  // namespace

std::string boardPath() {
    char value[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("PELLAM_BOARD", value, sizeof value);
    if (n > 0 && n < sizeof value) return std::string(value, n);
    char exe[MAX_PATH];
    n = GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string path(exe, n);
    return path.substr(0, path.find_last_of("\\/") + 1) + "board.ini";
}

Board loadBoard(const std::string& path) {
    BoardLock lock;
    return readBoard(path, false);
}

void saveBoard(const std::string& path, const Board& board) {
    BoardLock lock;
    writeBoard(path, board);
}

void updateBoard(const std::string& path, const std::function<bool(Board&)>& change, bool createIfMissing) {
    BoardLock lock;
    Board board = readBoard(path, createIfMissing);
    if (change(board)) writeBoard(path, board);
}

}  // namespace simboard
