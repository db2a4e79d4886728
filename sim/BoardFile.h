// BoardFile.h - inside the simulated board: the lock and the text files that the
// board file and the files kept beside it share.
#pragma once

#include "sim/SimBoard.h"

#include <string>

namespace simboard {

// Holds the named lock of the board's files for its lifetime: the machine's
// processes use one board at a time. Throws BoardError when it cannot be taken.
class BoardLock {
public:
    BoardLock();
    ~BoardLock();
    BoardLock(const BoardLock&) = delete;
    BoardLock& operator=(const BoardLock&) = delete;

private:
    HANDLE mutex_;
};

// True when `path` does not exist (its folder may be missing too).
bool fileMissing(const std::string& path);

// Whole contents of a file of at most 1 MiB; false when it cannot be read.
bool readText(const std::string& path, std::string& text);

// Replaces `path` with `text` atomically (temporary file, then MoveFileEx).
// Throws BoardError when it cannot. REQUIRES: the board lock is held.
void replaceText(const std::string& path, const std::string& text);

}  // namespace simboard
