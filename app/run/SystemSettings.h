// SystemSettings.h - the system settings a run changes: two bytes of the boot
// status file, the crash-dump setting and the boot-time programs.
//
//   setCrashDumpEnabled(0);    // a test starts: the user's value is remembered first
//   setBootExecute(false);
//   ...
//   setCrashDumpEnabled(kCrashDumpStop);  // it stops: the user's value comes back
//   setBootExecute(true);
//   ...
//   restoreCrashDumpEnabled();  // the run ends: whatever is still remembered comes back
//   restoreBootExecute();
//
// Before a run first changes a registry value, the value as it stands (type and
// bytes, or its absence) is remembered in "<program>.restore" beside the
// executable, so that the memory outlives the run's reboots; a later start keeps
// the first memory. The memory is replaced whole and written through before the
// registry changes. A restore puts back exactly what was remembered and forgets it;
// a restore that fails keeps the memory. A memory that fails its check (unknown
// names, a type that does not fit the value, broken hexadecimal, too large) is set
// aside as "<program>.restore.damaged" with a program-log line, and both values
// count as remembered at their fixed stop values.
#pragma once

#include <cstdint>

// "CrashDumpEnabled" (DWORD) of HKLM "SYSTEM\CurrentControlSet\Control\CrashControl".
constexpr int kCrashDumpStop = 3;  // written at the stop when nothing was remembered
// "BootExecute" of HKLM "SYSTEM\CurrentControlSet\Control\Session Manager".
constexpr char kBootExecuteStop[] = "autocheck autochk *";  // likewise

// Sets bytes 8 and 9 of "%systemroot%\bootstat.dat" to `a` and `b` (a shorter file
// grows to 16 bytes, zero-filled); the file keeps its attributes. Nothing without
// the variable or the file.
void setBootStatus(uint8_t a, uint8_t b);

// n = kCrashDumpStop: restore the remembered value, or write 3 when none is
// remembered. Any other n: remember the value unless remembered, then write n.
// The key is never created. Raises ERegistryException when the key cannot be opened
// or the value cannot be read or written (what was remembered stays remembered),
// EIniFileException (nothing changed) when the memory cannot be read or written.
void setCrashDumpEnabled(int n);

// restore: restore the remembered value, or write kBootExecuteStop when none is
// remembered. Otherwise remember the value unless remembered, then write it empty.
// A text is written with the value's own string type (REG_MULTI_SZ, as Windows
// keeps it, or REG_EXPAND_SZ), REG_SZ for a missing value or another type. Errors
// as setCrashDumpEnabled.
void setBootExecute(bool restore);

// The end of a run: the remembered value goes back and is forgotten; nothing is
// written when nothing is remembered. Errors as setCrashDumpEnabled.
void restoreCrashDumpEnabled();
void restoreBootExecute();
