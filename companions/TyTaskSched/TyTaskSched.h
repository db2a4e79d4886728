// TyTaskSched.h - the exports of TyTaskSched.dll, the restart-entry library: a
// scheduled task that starts the program again when a user logs on.
//
//   auto reg = libraryFunction<RegisterScheduledTaskProc>(module, "RegisterScheduledTask");
//   auto del = libraryFunction<DeleteScheduleTaskProc>(module, "DeleteScheduleTask");
//   reg(L"TARKA ORVANE", L"C:\\Pellam\\Pellam.exe", L" -contauto");
//   del(L"TARKA ORVANE");
//
// Both work whether or not the calling thread has initialised COM, and neither
// reports why it failed.
#pragma once

extern "C" {

// Registers, replacing a task of the same name, a task `taskName` that starts
// `programPath` with exactly the text `arguments` at every logon, with the
// highest rights. Returns non-zero on success.
using RegisterScheduledTaskProc = int(__cdecl*)(const wchar_t* taskName, const wchar_t* programPath,
                                                const wchar_t* arguments);

// Deletes the task `taskName`. Returns non-zero on success.
using DeleteScheduleTaskProc = int(__cdecl*)(const wchar_t* taskName);
}
