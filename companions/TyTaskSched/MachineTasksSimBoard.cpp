// MachineTasksSimBoard.cpp - the simulated build: every task also goes into the
// simulated machine's task list, beside the board file.
#include "companions/TyTaskSched/MachineTasks.h"

#include "sim/SimBoard.h"
#include "sim/TaskList.h"

#include <string>

namespace machinetasks {
namespace {

std::string utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();  // the terminating zero
    return result;
}

}  // namespace

bool added(const wchar_t* name, const wchar_t* program, const wchar_t* arguments) {
    try {
        simboard::addTask(simboard::boardPath(), {utf8(name), utf8(program), utf8(arguments)});
        return true;
    } catch (const simboard::BoardError&) {
        return false;
    }
}

bool removed(const wchar_t* name) {
    try {
        simboard::removeTask(simboard::boardPath(), utf8(name));
        return true;
    } catch (const simboard::BoardError&) {
        return false;
    }
}

}  // namespace machinetasks
