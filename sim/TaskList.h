// TaskList.h - the simulated machine's task list: the scheduled tasks that the
// simulated TyTaskSched.dll registered, which the machine starts after a reboot.
//
//   simboard::addTask(simboard::boardPath(), {"TARKA ORVANE", "C:\\Pellam\\PellamSim.exe", " -contauto"});
//   for (const simboard::Task& t : simboard::loadTasks(simboard::boardPath())) ...;
//
// The list lies beside the board file, in "<board file>.tasks" (board.ini.tasks),
// and is read and replaced under the board's lock. It is UTF-8 text without a byte
// order mark, one task per line in the order of registration, each line three
// fields separated by a tab and ended by a line feed:
//
//   NAME<TAB>PROGRAM<TAB>ARGUMENTS<LF>
//
// ARGUMENTS is the argument text exactly as registered, up to the line feed: it may
// be empty and may begin or end with spaces. No field holds a tab or a line break,
// and NAME and PROGRAM are never empty. A missing file is an empty list.
#pragma once

#include <string>
#include <vector>

namespace simboard {

struct Task {
    std::string name;       // UTF-8, as the task was registered
    std::string program;    // UTF-8 path of the program to start
    std::string arguments;  // UTF-8 argument text, exactly
};

// "<boardFile>.tasks".
std::string taskListPath(const std::string& boardFile);

// The tasks of the board `boardFile`. Throws BoardError when the list cannot be
// read or a line is not as above.
std::vector<Task> loadTasks(const std::string& boardFile);

// Adds `task`, replacing a task of the same name (names compare without regard to
// case, as the Task Scheduler's do); the replacement keeps the old one's place.
// Throws BoardError, leaving the list as it was, for an empty name or program, a
// field with a tab or line break, or a list that cannot be read or written.
void addTask(const std::string& boardFile, const Task& task);

// Removes the task named `name` (without regard to case); no such task is no
// error. Throws BoardError when the list cannot be read or written.
void removeTask(const std::string& boardFile, const std::string& name);

}  // namespace simboard
