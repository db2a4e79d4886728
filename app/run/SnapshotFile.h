// SnapshotFile.h - the snapshot file "<program>.sav": the settings a run leaves
// behind, for whoever looks afterwards (the program never reads it back).
//
// Exactly 4,096 bytes of little-endian u32 words: the pairs {item id, option} of
// the firmware's 2,660 MHz tuning list (at most 507 pairs), each item with the
// option it holds now; {ITEM_DRAM_FREQ, option}; {ITEM_BCLK, option}; 0xFFFFFFFF;
// the local time as a SYSTEMTIME (16 bytes); zeros.
#pragma once

#include "firmware/SaveApply.h"
#include "vcl/System.h"

#include <windows.h>

#include <cstdint>
#include <vector>

constexpr uint32_t kSnapshotMhz = 2660;    // the frequency whose tuning list is recorded
constexpr size_t kSnapshotMaxPairs = 507;  // list pairs that leave room for the rest

// The snapshot's bytes for the tuning list `list` as getTuningTable left it, read
// up to its end pair or the pair limit, and the time `time`. Reads the current
// options from the firmware.
std::vector<uint8_t> snapshotRecord(const TuningList& list, const SYSTEMTIME& time);

// Asks the firmware for the 2,660 MHz list (its result not tested) and replaces
// `path` with the snapshot at the local time now. Failures are not reported.
void writeSnapshotFile(const AnsiString& path);
