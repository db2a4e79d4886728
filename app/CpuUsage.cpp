/*
 * Binds two functions of a library loaded at run time and samples the CPU load through them. The
 * load must succeed first, since it sets both the update function and the CPU count that sizes the
 * result.
 */
#include "app/CpuUsage.h"

#include "base/LibraryLoader.h"
#include "companions/Loadmon/Loadmon.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <vector>

int cpuCount = 0;

namespace {
LmUpdateProc lmUpdate = nullptr;
constexpr int kUpdateRetries = 3;
constexpr DWORD kRetryMs = 100;
}  // namespace

bool loadCpuUsageLibrary() {
    LmInitProc lmInit = nullptr;
    if (HMODULE module = loadProgramLibrary("Loadmon.dll")) {
        lmInit = libraryFunction<LmInitProc>(module, "lmInit");
        lmUpdate = libraryFunction<LmUpdateProc>(module, "lmUpdate");
    }
    if (!lmInit || !lmUpdate) {
        // Clears a half-found pair, so getCpuUsage never calls into a library that was not
        // initialised.
        lmUpdate = nullptr;
        ShowMessage("Load Loadmon.dll failed !");
        return false;
    }
    lmInit(&cpuCount);
    return true;
}

const float* getCpuUsage() {
    static std::vector<float> usages;
    usages.assign(static_cast<size_t>(std::max(cpuCount, 0)), 0.0f);
    // With a count of 0 the returned pointer may be null, so callers must go by cpuCount.
    if (!lmUpdate || usages.empty()) return usages.data();
    int overall = 0;
    // Call 0 is the first try: at most four calls and three sleeps, which can hold the caller for
    // about 300 ms.
    for (int call = 0; call <= kUpdateRetries; ++call) {
        if (call > 0) Sleep(kRetryMs);
        if (lmUpdate(usages.data(), &overall)) break;
    }
    return usages.data();
}
