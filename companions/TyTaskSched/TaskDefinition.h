// TaskDefinition.h - the restart task of TyTaskSched.dll in the Task Scheduler's
// XML form, as it is registered.
#pragma once

#include <string>

namespace tasksched {

// The definition of a task that starts `program` with exactly the text `arguments`
// when any user logs on: with the highest rights of the registering user (an
// interactive token), on batteries too, without a time limit and at normal
// priority, as a program started by the Run key would run. `program` and
// `arguments` are escaped for XML.
// REQUIRES: program and arguments are not null.
std::wstring taskXml(const wchar_t* program, const wchar_t* arguments);

}  // namespace tasksched
