#include "app/CpuUsage.h"

#include "base/LibraryLoader.h"
#include "companions/Loadmon/Loadmon.h"
#include "vcl/Dialogs.h"

int cpuCount = 0;

bool loadCpuUsageLibrary() {
    LmInitProc lmInit = nullptr;
    bool hasUpdate = false;
    if (HMODULE module = loadProgramLibrary("Loadmon.dll")) {
        lmInit = libraryFunction<LmInitProc>(module, "lmInit");
        hasUpdate = libraryFunction<LmUpdateProc>(module, "lmUpdate") != nullptr;
    }
    if (!lmInit || !hasUpdate) {
        ShowMessage("Load Loadmon.dll failed !");
        return false;
    }
    lmInit(&cpuCount);
    return true;
}
