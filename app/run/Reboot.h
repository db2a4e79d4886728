// Reboot.h - the forced reboot of the thermal reboot sequence.
#pragma once

#include <windows.h>

// The system's reboot request; tests give their own (a real one ends every
// process of the machine).
using RebootRequest = BOOL(WINAPI*)(UINT flags, DWORD reason);
extern RebootRequest rebootRequest;

// Enables or disables one privilege of the process's own token; true only when the
// token holds it and the change went through.
bool enablePrivilege(const char* name);
bool disablePrivilege(const char* name);

// With "SeShutdownPrivilege" enabled, asks for a reboot that forces applications
// to close (no reason code), then disables the privilege again. Returns at once;
// Windows ends the program. A privilege or request refused is logged (win32Check).
void rebootSystem();
