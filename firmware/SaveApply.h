// SaveApply.h - item options stored for the next boot or applied at once, and
// the tuning lists the firmware proposes for a CPU frequency.
//
//   TuningList list{};
//   getTuningTable(mhz, &list, ITEM_TUNING_TABLE);
//   SaveTuning(list, false, false);
//
// Every save and apply writes its line to the memo (addLog) and the program log
// (agingLog) before the firmware write, so that a run can be followed after a
// crash. Each firmware write takes the firmware lock by itself; nothing holds it
// across a list. Option comparisons are unsigned 32-bit.
#pragma once

#include "firmware/AcpiDriver.h"

#include <cstdint>
#include <memory>

struct TuningPair {
    uint32_t itemId;
    uint32_t option;
};

// Pairs in the firmware's order, ended by a pair whose item id is
// kTuningListEnd (its option is not read). A walk ends at the end pair, at a pair
// of item id 0 (the zeroed rest of a reply without its end pair) or after the last
// pair of the buffer, whichever comes first.
struct TuningList {
    TuningPair pairs[kTuningListBytes / sizeof(TuningPair)];
};
static_assert(sizeof(TuningList) == kTuningListBytes, "a tuning list fills the getTuningTable buffer");

// Logs "### Save ...", then "SITM" mode 1. True when the firmware call went through.
// False, with nothing logged or sent, for a thread whose write gate is closed.
bool saveOption(uint32_t itemId, uint32_t option);
// Logs "Apply ..." (memo) and "### Apply ..." (program log), then "SITM" mode 2,
// whose result is not looked at. True, but false (nothing logged or sent) for a
// thread whose write gate is closed.
bool applyOption(uint32_t itemId, uint32_t option);

// Stores the list's pairs for the next boot, in list order. useCurrent: each item
// at its current option instead of the listed one. onlyIfNotLower: an option below
// the current one is skipped; otherwise an item already stored in this run (its
// itemNotSaveVoltageCmos flag set) is skipped. A stored item gets its flag set.
// An item whose current option is needed and cannot be read is skipped, with the
// program-log line "### SaveTuning - ... - current unreadable, not save..".
void SaveTuning(const TuningList& list, bool useCurrent, bool onlyIfNotLower);
// Applies the pairs whose option (the current one with useCurrent) lies above the
// item's current option, and clears their flags. An item whose current option
// cannot be read is skipped ("### DoTuning - ... - current unreadable, not apply..").
void DoTuning(const TuningList& list, bool useCurrent);

// True when the item was stored by SaveTuning in this run and not raised by
// DoTuning since; false for an item never stored. Any thread.
bool itemNotSaveVoltageCmos(uint32_t itemId);
// Makes the item eligible for SaveTuning again.
void clearItemNotSaveVoltageCmos(uint32_t itemId);

// The writes of a worker thread that is stopped from outside:
//
//   auto gate = std::make_shared<WriteGate>();
//   bindWriteGate(gate);      // on the worker: its writes go through the gate
//   ...
//   closeWriteGate(*gate);    // on the stopping thread
//
// Once closeWriteGate has returned, no saveOption or applyOption (and so no
// SaveTuning or DoTuning write) of a thread bound to that gate is in progress or
// will happen. Threads without a gate always write.
struct WriteGate {
    bool closed = false;  // under the write lock
};
void bindWriteGate(std::shared_ptr<WriteGate> gate);
void closeWriteGate(WriteGate& gate);
