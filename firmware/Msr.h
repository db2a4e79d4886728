// Msr.h - the processor's model-specific registers that the program reads through
// TyIO.dll and that the simulated board holds.
#pragma once

#include <cstdint>

constexpr uint32_t MSR_THERM_STATUS = 0x19C;
constexpr uint32_t MSR_MISC_ENABLE = 0x1A0;

constexpr uint64_t THERM_THRESHOLD_BITS = 0x140;  // MSR_THERM_STATUS: thresholds 1 and 2 active
constexpr uint64_t MISC_ENABLE_TM = 0x8;          // MSR_MISC_ENABLE: automatic thermal control
