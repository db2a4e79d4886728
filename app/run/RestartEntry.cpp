/*
 * Keeps the one entry that starts the program again at the next boot. setAutorun builds the
 * argument text, then picks one of two back ends by the system's version: a scheduled task made
 * through a library, or a registry value. Both use the same entry name, so a later removal finds
 * what an earlier call registered.
 */
#include "app/run/RestartEntry.h"

#include "app/CommandLine.h"
#include "app/run/RunState.h"
#include "base/AgingLog.h"
#include "base/LibraryLoader.h"
#include "companions/TyTaskSched/TyTaskSched.h"
#include "vcl/Registry.h"
#include "vcl/SysUtils.h"

#include <objbase.h>

#include <string>

namespace {

// COM initialised for the calling thread while the object lives (when it could be).
class ComApartment {
public:
    ComApartment() : result_(CoInitialize(nullptr)) {}
    ~ComApartment() {
        // Each successful CoInitialize needs its own CoUninitialize, and S_FALSE (already
        // initialised) counts as success. A failed call must not be balanced.
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// The UTF-16 form of an ASCII text.
std::wstring ascii(const AnsiString& text) {
    return std::wstring(text.str().begin(), text.str().end());
}

// The program's full path, as the system names it.
std::wstring programPath() {
    std::wstring path(32768, L'\0');  // the longest path there is
    // The returned length excludes the terminator, so the resize cuts the buffer to the path
    // itself; a failure returns 0 and leaves an empty string.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

AnsiString restartArguments(int agingTag) {
    // Each switch brings its own leading space, so the text can directly follow the closing quote
    // of the path. Tag 1 with only swDebug set gives " -contauto -aging -swdebug".
    AnsiString arguments = " -contauto";
    if (agingTag == 1) arguments += " -aging";
    if (closeByStop) arguments += " -closebystop";
    if (swDebug) arguments += " -swdebug";
    return arguments;
}

void setScheduledTask(bool on, const AnsiString& arguments) {
    HMODULE library = loadProgramLibrary("TyTaskSched.dll");
    if (!library) return;
    auto registerTask = libraryFunction<RegisterScheduledTaskProc>(library, "RegisterScheduledTask");
    auto deleteTask = libraryFunction<DeleteScheduleTaskProc>(library, "DeleteScheduleTask");
    if (!registerTask || !deleteTask) return;
    ComApartment com;
    const std::wstring name = ascii(kRestartEntryName);
    if (on) {
        registerTask(name.c_str(), programPath().c_str(), ascii(arguments).c_str());
        agingLog("setAutorun - register vista schedule task");
    } else {
        deleteTask(name.c_str());
        agingLog("setAutorun - delete vista schedule task");
    }
}

void setRunValue(bool on, const AnsiString& arguments) {
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    reg.OpenKey(kRunKey, true);
    if (on) {
        reg.WriteString(kRestartEntryName, "\"" + ParamStr(0) + "\"" + arguments);
        agingLog("setAutorun - write registry run");
    } else {
        if (reg.ValueExists(kRestartEntryName)) reg.DeleteValue(kRestartEntryName);
        agingLog("setAutorun - delete registry run");
    }
}

}  // namespace

bool isVistaOrLater(VersionQuery query) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The version is read only after a successful query. Vista reports 6 and XP 5; a failed query
    // counts as the older system.
    return query(&info) && info.dwMajorVersion > 5;
}

void setAutorun(bool on, int agingTag, VersionQuery query) {
    // Removal is skipped too, so the entry outlives a stop made before a forced reboot.
    if (keepAutorun) return;
    const AnsiString arguments = restartArguments(agingTag);
    if (isVistaOrLater(query))
        setScheduledTask(on, arguments);
    else
        setRunValue(on, arguments);
}
