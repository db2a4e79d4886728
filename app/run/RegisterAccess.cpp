/*
 * Reads and writes processor registers through functions resolved from TyIO.dll, with thermal
 * helpers on top. Both stored pointers stay null until a load succeeds, and until then reads give
 * 0.
 */
#include "app/run/RegisterAccess.h"

#include "base/LibraryLoader.h"
#include "companions/TyIO/TyIO.h"
#include "firmware/Msr.h"

namespace {
TyioReadMsrProc tyioReadMsr = nullptr;
TyioWriteMsrProc tyioWriteMsr = nullptr;
}  // namespace

bool loadRegisterLibrary() {
    HMODULE module = loadProgramLibrary("TyIO.dll");
    if (!module) return false;
    auto open = libraryFunction<TyioOpenProc>(module, "TYIO_Open");
    auto read = libraryFunction<TyioReadMsrProc>(module, "TYIO_ReadMSR");
    auto write = libraryFunction<TyioWriteMsrProc>(module, "TYIO_WriteMSR");
    // Checked before anything is stored, so a library lacking one function leaves both pointers as
    // they were.
    if (!open || !read || !write) return false;
    tyioReadMsr = read;
    tyioWriteMsr = write;
    open(0);
    return true;
}

void readMsr(uint32_t reg, uint32_t words[2]) {
    words[0] = words[1] = 0;
    if (tyioReadMsr) tyioReadMsr(reg, words);
}

bool isThermalThresholdActive() {
    uint32_t words[2];
    readMsr(MSR_THERM_STATUS, words);
    return (words[0] & THERM_THRESHOLD_BITS) != 0;
}

bool isTmEnabled() {
    uint32_t words[2];
    readMsr(MSR_MISC_ENABLE, words);
    return (words[0] & MISC_ENABLE_TM) != 0;
}

void setTmEnabled(bool on) {
    uint32_t words[2];
    readMsr(MSR_MISC_ENABLE, words);
    if (((words[0] & MISC_ENABLE_TM) != 0) == on) return;
    // Changes one bit and keeps the rest: with the bit at 0x8, switching off turns 0x9 into 0x1,
    // and the high word goes back as read.
    words[0] = on ? words[0] | MISC_ENABLE_TM : words[0] & ~MISC_ENABLE_TM;
    if (tyioWriteMsr) tyioWriteMsr(MSR_MISC_ENABLE, words);
}
