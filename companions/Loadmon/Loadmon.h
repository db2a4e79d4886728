// Loadmon.h - the exports of Loadmon.dll, the per-CPU load library.
//
//   auto init = libraryFunction<LmInitProc>(module, "lmInit");
//   auto update = libraryFunction<LmUpdateProc>(module, "lmUpdate");
//   int count = 0;
//   init(&count);
//   std::vector<float> usage(count);
//   int overall;
//   if (update(usage.data(), &overall)) ...;  // percent per CPU since the previous call
#pragma once

extern "C" {

// Writes the number of CPUs into *count and starts a new measurement. Returns
// non-zero when the system's processor times can be read.
using LmInitProc = int(__cdecl*)(int* count);

// Fills usage[0 .. count-1] with each CPU's load in percent (0 to 100) over the
// time since the previous call, and *overall (may be null) with the average
// load. Returns 0 and writes nothing when there is no interval yet (the first
// call after lmInit) or the times cannot be read.
using LmUpdateProc = int(__cdecl*)(float* usage, int* overall);
}
