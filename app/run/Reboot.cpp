/*
 * Asks Windows for a forced reboot, switching the shutdown privilege on before the request and off
 * again whether or not it succeeded.
 */
#include "app/run/Reboot.h"

#include "base/Win32Check.h"
#include "vcl/Handle.h"

RebootRequest rebootRequest = ExitWindowsEx;

namespace {

bool adjustPrivilege(const char* name, DWORD attributes) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    vcl::unique_handle owner(token);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = attributes;
    if (!LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid)) return false;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges also returns success when the token lacks the privilege; only the last
    // error tells, so no other call may come between the two lines.
    return GetLastError() == ERROR_SUCCESS;
}

}  // namespace

bool enablePrivilege(const char* name) {
    return adjustPrivilege(name, SE_PRIVILEGE_ENABLED);
}

bool disablePrivilege(const char* name) {
    return adjustPrivilege(name, 0);
}

void rebootSystem() {
    if (win32Check(enablePrivilege(SE_SHUTDOWN_NAME), "enablePrivilege SeShutdownPrivilege"))
        win32Check(rebootRequest(EWX_REBOOT | EWX_FORCE, 0) != FALSE, "ExitWindowsEx");
    disablePrivilege(SE_SHUTDOWN_NAME);
}
