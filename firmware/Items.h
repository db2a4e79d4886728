// Items.h - firmware items: finding an item's descriptor method, its record,
// its options and their display texts, and the item caches.
//
//   AnsiString text = getOptionName(ITEM_BCLK, 33);  // "133.00"
//
// An item's value is an option index; its descriptor (ItemDescriptor.h) says
// how many options it has and how each reads. The record and text caches are
// filled on first use and kept for the life of the program, each behind a lock
// of its own, so the main thread and the tuning thread may share them. Only
// getCurrentOption (through getItem) takes the firmware lock.
#pragma once

#include "vcl/System.h"

#include <cstddef>
#include <cstdint>

constexpr size_t kOptionTextSlot = 30;  // one option text: at most 29 characters and a zero

// The record of one firmware item.
struct tagNEWCOMMONDATA {
    uint32_t dwMethodName;    // the descriptor method, four characters
    uint32_t dwItemId;        // element 0
    char szItemName[30];      // element 1, cut to 30 characters; not always terminated
    uint32_t dwElement2;      // element 2
    uint32_t dwDefaultValue;  // element 3: the default option index
    uint32_t dwOptionCount;
};

// Searches the item's group ("GGRP") for its descriptor method. 0 found and
// stored in *method; 1 "GGRP" failed; 2 the group lists no method; 3 not found.
int findItemMethod(uint32_t itemId, uint32_t* method);
bool isItemSupported(uint32_t itemId);

// The option count of the item whose descriptor method is `method`; 0 when
// the evaluation fails.
int getOptionCount(uint32_t method);

// Fills *record from the item's descriptor; fields stay as they were when the
// item is not found. 1 when record is null, else 0.
int getItemInfo(uint32_t itemId, tagNEWCOMMONDATA* record);

// For kinds 1-6 without the named-options flag: base = element 4 as a whole
// word (exponent bits included) and step = element 5; else both 0. Returns 0.
int getItemRange(uint32_t itemId, uint32_t& base, int32_t& step);

// With `slots` null: the option count. Otherwise fills count slots of
// kOptionTextSlot characters with the option texts and returns the count;
// -1, and nothing written, when count x kOptionTextSlot > capacity.
int getOptionNames(uint32_t itemId, char* slots, uint32_t capacity);

// The text of a numeric option (OptionFormat.h) of the item's kind, with the
// user's decimal separator, into `text` (kOptionTextSlot characters). 0 done;
// 1 and `text` untouched for a kind without numeric options.
int formatOptionValue(uint32_t itemId, float value, char* text, int exponent);

// The item's record from the record cache, read by getItemInfo on first use
// (zeroed fields for an item that is not found).
tagNEWCOMMONDATA itemRecord(uint32_t itemId);

// The item's current option by "GITM"; 0 when it cannot be read.
uint32_t getCurrentOption(uint32_t itemId);
// The same, telling a failed read: false, and *option untouched, when the item
// cannot be read.
bool readCurrentOption(uint32_t itemId, uint32_t* option);

// The display text of option n. Out of range (also for an item that is not
// found): the memo line " ** Wrong option number(n) of item(0x...)[name]" and
// n in decimal.
AnsiString getOptionName(uint32_t itemId, int option);

// Caches the text of the item's current option for itemOptionText.
void cacheItemText(uint32_t itemId);
// The text last cached by cacheItemText; empty when the item was never cached.
AnsiString itemOptionText(uint32_t itemId);
