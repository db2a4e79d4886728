/*
 * Reads model-specific registers through a library loaded at run time.
 */
#include "app/RegisterAccess.h"

#include "base/LibraryLoader.h"
#include "companions/TyIO/TyIO.h"
#include "firmware/Msr.h"

namespace {
TyioReadMsrProc tyioReadMsr = nullptr;
}  // namespace

bool loadRegisterLibrary() {
    HMODULE module = loadProgramLibrary("TyIO.dll");
    if (!module) return false;
    auto open = libraryFunction<TyioOpenProc>(module, "TYIO_Open");
    auto read = libraryFunction<TyioReadMsrProc>(module, "TYIO_ReadMSR");
    if (!open || !read || !libraryFunction<TyioWriteMsrProc>(module, "TYIO_WriteMSR")) return false;
    // Set only once all three exports are found, so an incomplete library leaves readMsr giving
    // zeros.
    tyioReadMsr = read;
    open(0);
    return true;
}

void readMsr(uint32_t reg, uint32_t words[2]) {
    // Cleared first, so without the library both words are 0 and isTmEnabled answers false.
    words[0] = words[1] = 0;
    if (tyioReadMsr) tyioReadMsr(reg, words);
}

bool isTmEnabled() {
    uint32_t words[2];
    readMsr(MSR_MISC_ENABLE, words);
    return (words[0] & MISC_ENABLE_TM) != 0;
}
