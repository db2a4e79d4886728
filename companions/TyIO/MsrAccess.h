// MsrAccess.h - how TyIO.dll reaches the model-specific registers.
//
// Two implementations, chosen at link time: MsrNoDriver.cpp for the shipped
// library (no register driver is installed with the program, so every access
// fails) and MsrSimBoard.cpp for the simulated board's registers.
#pragma once

#include <cstdint>

namespace msraccess {

// True when registers can be reached.
bool available();

// Each returns false, with the reason in GetLastError, when the register cannot
// be reached; `value` is then unchanged.
bool read(uint32_t reg, uint64_t* value);
bool write(uint32_t reg, uint64_t value);

}  // namespace msraccess
