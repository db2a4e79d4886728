// MsrSimBoard.cpp - register access of the simulated build: the registers the
// simulated board holds, in its board file.
#include "companions/TyIO/MsrAccess.h"

#include "sim/SimBoard.h"

namespace msraccess {

bool available() {
    return true;
}

bool read(uint32_t reg, uint64_t* value) {
    if (simboard::readMsr(reg, value)) return true;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

bool write(uint32_t reg, uint64_t value) {
    if (simboard::writeMsr(reg, value)) return true;
    SetLastError(ERROR_INVALID_FUNCTION);
    return false;
}

}  // namespace msraccess
