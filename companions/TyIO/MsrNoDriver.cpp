// MsrNoDriver.cpp - the shipped register access: model-specific registers are only
// reachable through a kernel driver, and none is installed with the program.
#include "companions/TyIO/MsrAccess.h"

#include <windows.h>

namespace msraccess {

bool available() {
    SetLastError(ERROR_NOT_SUPPORTED);
    return false;
}

bool read(uint32_t, uint64_t*) {
    return available();
}

bool write(uint32_t, uint64_t) {
    return available();
}

}  // namespace msraccess
