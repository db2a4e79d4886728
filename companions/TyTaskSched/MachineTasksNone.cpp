// MachineTasksNone.cpp - the shipped library: the Task Scheduler is the only place
// that keeps a task.
#include "companions/TyTaskSched/MachineTasks.h"

namespace machinetasks {

bool added(const wchar_t*, const wchar_t*, const wchar_t*) {
    return true;
}

bool removed(const wchar_t*) {
    return true;
}

}  // namespace machinetasks
