// RegisterAccess.h - the processor registers through the register-access
// library TyIO.dll, and the automatic thermal control bit.
#pragma once

#include <cstdint>

// Loads TyIO.dll, resolves its three functions and opens register access. False
// when the library or one of its functions is missing.
bool loadRegisterLibrary();

// Reads register `reg` into words {low, high}, zeroed first. Without the
// library the words stay 0 and nothing is called.
void readMsr(uint32_t reg, uint32_t words[2]);

// Bits 6 or 8 of register 0x19C: a thermal threshold is active.
bool isThermalThresholdActive();

// The automatic thermal control: bit 3 of register 0x1A0.
bool isTmEnabled();
// Sets or clears that bit; the register is written only when the bit changes,
// and not at all without the library.
void setTmEnabled(bool on);
