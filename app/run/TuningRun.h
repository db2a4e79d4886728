// TuningRun.h - the rules of a tuning step that need no window: the saving gap and
// the try slot. The run itself is Run (Run.h).
#pragma once

// The gap below base-clock option f that a step stores as its safe clock. Option f
// runs at base + f MHz; saveback holds the gaps of the three bands (up to 160 MHz,
// 161 to 180, 181 and above). In the upper two bands the safe clock does not fall
// below the one the top of the band beneath would store. Logs (memo) the band:
// "saving gap is 3...", "saving gap is 5..." or "saving gap is 7...".
int savingGap(int f, int base, const int saveback[3]);

// Records clock `cur` in a try slot (tryRecord, currentTry of RunState.h): the first
// slot before currentTry that holds cur - 3 or less is taken over ("@@@@@ Current >=
// 3MHz: " + its number, later slots freed); else slot currentTry ("@@@@@ Save
// currentTry: " + its number). Numbers count from 1. Does not write the files.
void takeTrySlot(int cur);

// What storing a safe clock reads of the run, taken on the main thread: a step
// carries its own copy to its thread.
struct SafeClockSettings {
    int saveback[3] = {};  // the saving gaps, as for savingGap
    int bclkBase = 0;      // bclkBase
    int startBclk = 0;     // startBclk
    bool voltage = false;  // autoVoltage: the run tunes the voltages
};

// Stores the safe clock below `cur` for the next boot: cur minus its saving gap
// (which becomes currentGap), and with voltage tuning the firmware's tuning list
// of that clock ("Save tuning data...." + MHz), unless it lies below startBclk.
// Any thread.
void storeSafeClock(int cur, const SafeClockSettings& settings);
