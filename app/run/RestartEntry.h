// RestartEntry.h - the restart entry "TARKA ORVANE", which starts the program again
// after a reboot to continue a run: a scheduled task made by TyTaskSched.dll on
// Windows Vista and later, a value under the machine's Run key before.
//
//   setAutorun(true, button->Tag());  // 1: the run was started with "Aging"
//   ...
//   setAutorun(false, 0);
//
// The entry starts the program (its own full path) with the argument text " -contauto",
// then " -aging" for an aging run, " -closebystop" when closeByStop is set and
// " -swdebug" when swDebug is set (CommandLine.h), in that order.
#pragma once

#include <windows.h>

constexpr char kRestartEntryName[] = "TARKA ORVANE";
constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The system's version query; tests give their own to play another system.
using VersionQuery = BOOL(WINAPI*)(LPOSVERSIONINFOA);

// The query succeeds and reports a major version above 5.
bool isVistaOrLater(VersionQuery query = GetVersionExA);

// Registers (`on`) or removes the restart entry; `agingTag` 1 adds " -aging". Does
// nothing at all while keepAutorun (RunState.h) is set.
//
// Vista and later: loads TyTaskSched.dll from the program's folder and calls it
// with COM initialised for the call, then logs (program log) "setAutorun -
// register vista schedule task" or "setAutorun - delete vista schedule task". A
// missing library or entry point: nothing, no line.
//
// Before: the Run key (created when missing) gets the string value "TARKA ORVANE"
// = the quoted program path and the argument text, logged "setAutorun - write
// registry run"; or loses it, logged "setAutorun - delete registry run" whether or
// not it was there. Raises ERegistryException when the value cannot be written.
void setAutorun(bool on, int agingTag, VersionQuery query = GetVersionExA);
