// CpuUsage.h - the CPU-load library Loadmon.dll, loaded from the program's folder.
#pragma once

// Number of CPUs reported by the library; 0 until it is loaded, or when it is missing.
extern int cpuCount;

// Loads Loadmon.dll and asks it for the CPU count (stored in cpuCount). When the
// library or its exports are missing: the message "Load Loadmon.dll failed !"
// and false; the caller ends the program.
bool loadCpuUsageLibrary();

// One load percentage per CPU (cpuCount floats, zeroed before each sample), from
// the library's sample; an invalid sample is asked for again up to three times,
// 100 ms apart. Zeros when no sample succeeded. The array lives for the program;
// main thread only.
const float* getCpuUsage();
