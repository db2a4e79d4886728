// TyIO.cpp - TyIO.dll: model-specific register access for the thermal watch.
#include "companions/TyIO/TyIO.h"

#include "companions/TyIO/MsrAccess.h"

#include <windows.h>

#include <type_traits>

extern "C" {

__declspec(dllexport) int __cdecl TYIO_Open(int) {
    try {
        return msraccess::available();
    } catch (...) {
        return 0;
    }
}

__declspec(dllexport) int __cdecl TYIO_ReadMSR(uint32_t reg, uint32_t* words) {
    if (!words) return 0;
    try {
        // Read into a local first, so that a failed read leaves the caller's words untouched.
        uint64_t value = 0;
        if (!msraccess::read(reg, &value)) return 0;
        words[0] = static_cast<uint32_t>(value);
        words[1] = static_cast<uint32_t>(value >> 32);
        return 1;
    } catch (...) {
        return 0;
    }
}

__declspec(dllexport) int __cdecl TYIO_WriteMSR(uint32_t reg, uint32_t* words) {
    if (!words) return 0;
    try {
        // The high word is widened before the shift, which would otherwise be too wide for 32
        // bits: words {1, 2} give 0x200000001.
        return msraccess::write(reg, (uint64_t{words[1]} << 32) | words[0]);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

// These stop the build when an export's signature drifts from the type that callers cast its
// address to.
static_assert(std::is_same_v<decltype(&TYIO_Open), TyioOpenProc>);
static_assert(std::is_same_v<decltype(&TYIO_ReadMSR), TyioReadMsrProc>);
static_assert(std::is_same_v<decltype(&TYIO_WriteMSR), TyioWriteMsrProc>);
