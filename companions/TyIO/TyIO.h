// TyIO.h - the exports of TyIO.dll, the processor register access library.
//
//   auto open = libraryFunction<TyioOpenProc>(module, "TYIO_Open");
//   auto read = libraryFunction<TyioReadMsrProc>(module, "TYIO_ReadMSR");
//   open(0);
//   uint32_t words[2] = {0, 0};  // {low, high}
//   if (read(0x1A0, words)) ...;
#pragma once

#include <cstdint>

extern "C" {

// Prepares register access; `reserved` is 0. Returns non-zero when registers can
// be reached.
using TyioOpenProc = int(__cdecl*)(int reserved);

// Reads model-specific register `reg` into words[0] (low) and words[1] (high).
// Returns non-zero on success; on failure the words are left as they were.
using TyioReadMsrProc = int(__cdecl*)(uint32_t reg, uint32_t* words);

// Writes words[0] (low) and words[1] (high) to register `reg`. Returns non-zero
// on success.
using TyioWriteMsrProc = int(__cdecl*)(uint32_t reg, uint32_t* words);
}
