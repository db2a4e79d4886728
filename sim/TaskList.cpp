// TaskList.cpp - the simulated machine's task list, beside the board file.
#include "sim/TaskList.h"

#include "sim/BoardFile.h"

#include <algorithm>

namespace simboard {
namespace {

// plainField spells out the same character, so the two must change together.
constexpr char kSeparator = '\t';

std::wstring wide(const std::string& utf8) {
    // The first call only measures and the second fills the buffer. Passing the length keeps a
    // terminator out of the result; an empty text measures 0 and stays empty.
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), result.data(), size);
    return result;
}

bool sameName(const std::string& a, const std::string& b) {
    std::wstring wa = wide(a), wb = wide(b);
    // An ordinal comparison does not depend on the user's locale, so a name matches the same task
    // on every system setting.
    return CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(), static_cast<int>(wb.size()), TRUE) ==
           CSTR_EQUAL;
}

bool plainField(const std::string& field) {
    return field.find_first_of("\t\r\n") == std::string::npos;
}

std::vector<std::string> splitLine(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find(kSeparator, start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    // What follows the last tab is kept even when empty, so a task without arguments still yields
    // three fields.
    fields.push_back(line.substr(start));
    return fields;
}

// REQUIRES: the board lock is held.
std::vector<Task> readTasks(const std::string& boardFile) {
    std::string path = taskListPath(boardFile);
    std::vector<Task> tasks;
    if (fileMissing(path)) return tasks;
    std::string text;
    if (!readText(path, text)) throw BoardError("cannot read the task list " + path);
    // The loop below sees only text that ends in a line feed; without this test a cut-off last
    // line would be dropped silently and lost at the next write.
    if (!text.empty() && text.back() != '\n') throw BoardError("task list " + path + " does not end with a line feed");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        std::vector<std::string> fields = splitLine(line);
        // Each earlier line added one task, so tasks.size() + 1 is the number of the bad line. An
        // empty line fails too, as it has one field.
        if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || line.find('\r') != std::string::npos)
            throw BoardError("task list " + path + ": bad line " + std::to_string(tasks.size() + 1));
        tasks.push_back({fields[0], fields[1], fields[2]});
    }
    return tasks;
}

// REQUIRES: the board lock is held.
void writeTasks(const std::string& boardFile, const std::vector<Task>& tasks) {
    // An empty list writes an empty file, which readTasks accepts as no tasks.
    std::string text;
    for (const Task& t : tasks) text += t.name + kSeparator + t.program + kSeparator + t.arguments + '\n';
    replaceText(taskListPath(boardFile), text);
}

auto named(const std::string& name) {
    // The predicate refers to the caller's string, so it must not outlive it; both uses consume it
    // within one call.
    return [&name](const Task& t) { return sameName(t.name, name); };
}

}  // namespace

std::string taskListPath(const std::string& boardFile) {
    return boardFile + ".tasks";
}

std::vector<Task> loadTasks(const std::string& boardFile) {
    BoardLock lock;
    return readTasks(boardFile);
}

void addTask(const std::string& boardFile, const Task& task) {
    // All checks on the task come before the lock and the read, so a refused one never touches the
    // file.
    if (task.name.empty() || task.program.empty()) throw BoardError("a task needs a name and a program");
    if (!plainField(task.name) || !plainField(task.program) || !plainField(task.arguments))
        throw BoardError("a task list field cannot hold a tab or a line break");
    // Held from the read to the write, so that a change another process makes in between cannot be
    // overwritten.
    BoardLock lock;
    std::vector<Task> tasks = readTasks(boardFile);
    auto same = std::find_if(tasks.begin(), tasks.end(), named(task.name));
    if (same != tasks.end())
        *same = task;
    else
        tasks.push_back(task);
    writeTasks(boardFile, tasks);
}

void removeTask(const std::string& boardFile, const std::string& name) {
    BoardLock lock;
    std::vector<Task> tasks = readTasks(boardFile);
    auto end = std::remove_if(tasks.begin(), tasks.end(), named(name));
    // With no match nothing is written, and a missing list file is not created.
    if (end == tasks.end()) return;
    tasks.erase(end, tasks.end());
    writeTasks(boardFile, tasks);
}

}  // namespace simboard
