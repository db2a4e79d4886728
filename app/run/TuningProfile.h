// TuningProfile.h - the tuning profile: two optional registry values, written by
// another program, that choose the memory frequency and whether voltages are tuned.
//
// Key "Software\TARKA\Strivo Profile", under HKEY_CURRENT_USER on Windows Vista and
// later, under HKEY_LOCAL_MACHINE before; read only, never created or written.
#pragma once

#include "app/run/RestartEntry.h"
#include "app/run/RunWindow.h"

constexpr char kTuningProfileKey[] = "Software\\TARKA\\Strivo Profile";

struct tuningProfile {
    int dramOption = 0;   // the memory frequency option: "PellamFreq" (DWORD)
    int autoVoltage = 0;  // 1: tune the voltages: "PellamVolt" (DWORD)
};

// Fills *profile: the defaults from the window's settings (dramOption 3 when
// dram1333 is checked, else 2; autoVoltage 1 when voltage is checked, else 0), then each value the
// profile key holds. A missing key leaves the defaults; a value that is not a DWORD
// keeps its default and gives the memo line "***** profile value <name> not read,
// default kept: <error>". Nothing without a profile.
void readTuningProfile(const RunSettings& settings, tuningProfile* profile, VersionQuery query = GetVersionExA);
