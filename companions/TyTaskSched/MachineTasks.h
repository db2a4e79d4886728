// MachineTasks.h - what TyTaskSched.dll keeps, beside the Task Scheduler, on the
// machine it runs on.
//
// Two implementations, chosen at link time: MachineTasksNone.cpp for the shipped
// library (a real machine runs its tasks from the Task Scheduler alone) and
// MachineTasksSimBoard.cpp for the simulated machine, which cannot read a task's
// command line back from Wine and keeps its own task list beside the board file.
#pragma once

namespace machinetasks {

// Notes a task registered with the Task Scheduler. False when it cannot be kept.
// REQUIRES: no argument is null.
bool added(const wchar_t* name, const wchar_t* program, const wchar_t* arguments);

// Forgets the task `name`, known or not. False when the machine's list cannot be
// changed. REQUIRES: name is not null.
bool removed(const wchar_t* name);

}  // namespace machinetasks
