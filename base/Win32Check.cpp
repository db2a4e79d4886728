/*
 * Logs failed Win32 calls while preserving their error code, and uses that check to create or join
 * a named event.
 */
#include "base/Win32Check.h"

#include "base/AgingLog.h"
#include "base/MemoLog.h"
#include "vcl/SysUtils.h"

#include <windows.h>

bool win32Check(bool ok, const AnsiString& call) {
    if (ok) return true;
    // Read before the logging below, whose own system calls can change it.
    const DWORD error = GetLastError();
    const AnsiString line =
        "***** " + call + " failed: " + SysErrorMessage(error) + " (" + IntToStr(static_cast<int>(error)) + ")";
    addLog(line);
    agingLog(line);
    SetLastError(error);
    return false;
}

vcl::unique_handle createOrOpenEvent(const char* name) {
    vcl::unique_handle created(CreateEventA(nullptr, FALSE, TRUE, name));
    if (!win32Check(static_cast<bool>(created), AnsiString("CreateEventA ") + name)) return created;
    // CreateEventA also succeeds for an existing name and tells the cases apart only by the last
    // error, which win32Check leaves alone on success.
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        SetEvent(created.get());
        return created;
    }
    // On success the first handle closes on return, and this one keeps the event alive.
    vcl::unique_handle opened(OpenEventA(EVENT_ALL_ACCESS, TRUE, name));
    // The handle of the creation reaches the same event.
    return win32Check(static_cast<bool>(opened), AnsiString("OpenEventA ") + name) ? std::move(opened)
                                                                                   : std::move(created);
}
