// StressTest.h - the stress programs beside the executable: Heatrun.exe loads every
// processor, one Memprobe.exe per started GiB of available memory tests it; both
// run until they are terminated.
//
//   startCpuStress(getProcessorCount());
//   startMemoryTest(window);  // the control window
//   ...
//   stopCpuStress();
//   stopMemoryTest();
//
// Any thread may start or stop them. A program that cannot be started is logged
// (win32Check) and skipped.
#pragma once

#include "vcl/System.h"

#include <windows.h>

#include <cstdint>
#include <vector>

constexpr int64_t kGiB = 1073741824;

// The system's memory status; tests give their own.
using MemoryStatusQuery = BOOL(WINAPI*)(LPMEMORYSTATUSEX);
extern MemoryStatusQuery memoryStatusQuery;

// folder + "Heatrun.exe " + the processor count ("1" for 0 or less).
AnsiString cpuStressCommandLine(const AnsiString& folder, int processors);
// One command line per started GiB of `available` bytes: folder + "Memprobe.exe "
// for a whole GiB, followed by "-s<bytes> -h<window>" (decimal) for the last part
// of 1 GiB or less.
std::vector<AnsiString> memoryTestCommandLines(const AnsiString& folder, int64_t available, HWND window);

// Starts the CPU stress program from the program's folder, replacing the one
// before (which is ended).
void startCpuStress(int processors);
void stopCpuStress();
// Starts the memory test programs from the program's folder; `window` is the
// control window. A failed memory query shows its error (showLastError) and
// starts nothing; a program that fails to start ends the series.
void startMemoryTest(HWND window);
void stopMemoryTest();

// Reports of the stress programs: each sends its first wrong result at once, as
// one text that names the program ("Heatrun.exe: thread 3: wrong floating-point
// result"), to a mailslot of this process, whose name they find in the environment
// variable kStressReportVariable. The slot is made before the first program starts.
constexpr char kStressReportVariable[] = "PELLAM_STRESS_REPORT";
// The first report that arrived since the last call, empty when none; the others
// are discarded.
AnsiString takeStressReport();

int getProcessorCount();

// Message box "Error" with the system's text (U.S. English) for the last error.
void showLastError();
