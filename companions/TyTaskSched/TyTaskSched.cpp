// TyTaskSched.cpp - TyTaskSched.dll: the program's restart entry as a task of the
// Task Scheduler 2.0.
#include "companions/TyTaskSched/TyTaskSched.h"

#include "companions/TyTaskSched/MachineTasks.h"
#include "companions/TyTaskSched/TaskDefinition.h"

#include <taskschd.h>
#include <windows.h>
#include <wrl/client.h>

#include <type_traits>

namespace {

using Microsoft::WRL::ComPtr;

// A BSTR copy of a string, freed with the object; get() is null when out of memory.
class Bstr {
public:
    explicit Bstr(const wchar_t* text) : value_(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(value_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return value_; }

private:
    BSTR value_;
};

// COM for the calling thread while the object lives: initialised here when the
// caller has not (and uninitialised again); a thread in an apartment of the other
// kind keeps it.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

    bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

// An empty VARIANT: the local machine, the current user, no password, no descriptor.
VARIANT none() {
    VARIANT v;
    VariantInit(&v);
    return v;
}

// The root folder of the local Task Scheduler; null when the service cannot be reached.
// REQUIRES: COM is usable on this thread.
ComPtr<ITaskFolder> rootFolder() {
    ComPtr<ITaskService> service;
    ComPtr<ITaskFolder> folder;
    Bstr root(L"\\");
    if (!root.get() ||
        FAILED(CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&service))) ||
        FAILED(service->Connect(none(), none(), none(), none())) || FAILED(service->GetFolder(root.get(), &folder)))
        return nullptr;
    return folder;
}

bool registerTask(const wchar_t* name, const wchar_t* program, const wchar_t* arguments) {
    ComScope com;
    if (!com.usable()) return false;
    ComPtr<ITaskFolder> folder = rootFolder();
    Bstr taskName(name);
    Bstr xml(tasksched::taskXml(program, arguments).c_str());
    ComPtr<IRegisteredTask> task;
    return folder && taskName.get() && xml.get() &&
           SUCCEEDED(folder->RegisterTask(taskName.get(), xml.get(), TASK_CREATE_OR_UPDATE, none(), none(),
                                          TASK_LOGON_INTERACTIVE_TOKEN, none(), &task));
}

bool deleteTask(const wchar_t* name) {
    ComScope com;
    if (!com.usable()) return false;
    ComPtr<ITaskFolder> folder = rootFolder();
    Bstr taskName(name);
    return folder && taskName.get() && SUCCEEDED(folder->DeleteTask(taskName.get(), 0));
}

// An empty task name would make the Task Scheduler choose one.
bool validName(const wchar_t* name) {
    return name && *name;
}

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl RegisterScheduledTask(const wchar_t* taskName, const wchar_t* programPath,
                                                        const wchar_t* arguments) {
    if (!validName(taskName) || !programPath || !*programPath || !arguments) return 0;
    try {
        return registerTask(taskName, programPath, arguments) && machinetasks::added(taskName, programPath, arguments);
    } catch (...) {
        return 0;
    }
}

__declspec(dllexport) int __cdecl DeleteScheduleTask(const wchar_t* taskName) {
    if (!validName(taskName)) return 0;
    try {
        bool deleted = deleteTask(taskName);
        return machinetasks::removed(taskName) && deleted;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&RegisterScheduledTask), RegisterScheduledTaskProc>);
static_assert(std::is_same_v<decltype(&DeleteScheduleTask), DeleteScheduleTaskProc>);
