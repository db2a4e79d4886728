// AcpiDriver.h - the transport to the firmware's ACPI driver device "\\.\QMXACPI".
//
// Evaluates named firmware methods (four ASCII characters, see EvalRequest.h)
// and wraps the three the program uses: "GITM" (an item's value, or the tuning
// list for a frequency), "SITM" (set an item) and "GGRP" (the descriptor
// methods of a group of items).
//
// Item reads and writes ("GITM", "SITM") run under the firmware lock, the named
// event "TARKA_SIO_MUTEX" shared with other programs: each waits at most
// 1,000 ms for it, then goes on either way. Before createSioMutex has run, the
// locked calls go on unlocked.
//
// All device access goes through deviceio (DeviceIo.h); the executable links
// either the Win32 device (firmware_device) or the simulated board (simboard).
#pragma once

#include "firmware/AcpiInterface.h"

#include <cstddef>
#include <cstdint>

constexpr uint32_t kReplyBytes = 16384;      // locked calls, "GGRP", descriptors in general
constexpr uint32_t kSmallReplyBytes = 1024;  // descriptors read by the method search and the text fill
constexpr uint32_t kTuningListBytes = 4096;  // destination of getTuningTable

// Looks up IsWow64Process in kernel32 (absent on old systems). Runs among the
// start-up initialisers.
void initIsWow64();
// The 32-bit program runs on 64-bit Windows; false when IsWow64Process is absent.
bool isWow64();

// Opens the device for reading and writing and sends IOCTL_ACPI_INIT (its
// result ignored). False, and every later request fails at once, when the
// device cannot be opened. The handle is kept for the life of the program.
bool openAcpiDevice();
// Sends IOCTL_ACPI_INIT without buffers.
bool initAcpiDevice();

// Evaluates `method` without arguments into `reply` of `replySize` bytes; on
// success `replySize` becomes the byte count returned. Not locked.
bool evalMethod(uint32_t method, void* reply, uint32_t& replySize);
// As evalMethod, with one buffer argument of `wordCount` words (1 to 24).
bool evalMethodWithArgs(uint32_t method, void* reply, uint32_t& replySize, size_t wordCount, const uint32_t* words);

// Under the firmware lock evaluates `method` with argumentBytes / 4 words, then
// copies the data of the reply's first argument, at most `capacity` bytes, to
// `dest` (untouched when the reply has no argument). 0 success, 1 failed.
// `copied` (optional) receives the number of bytes copied.
int callMethodLocked(uint32_t method, const uint32_t* words, uint32_t argumentBytes, void* dest, uint32_t capacity,
                     uint32_t* copied = nullptr);

// "GITM" of one item. 0 status bit 0 set and the value stored; 1 the
// evaluation failed, or its reply is too short to carry the value; 2 the item
// is not valid; 3 no place for the value. The value is written only on 0.
int getItem(uint32_t itemId, uint32_t* value);
// "SITM" {item, option, mode (SET_ITEM_STORE or SET_ITEM_APPLY)}; true when the
// evaluation went through.
bool setItem(uint32_t itemId, uint32_t option, uint32_t mode);
// "GGRP" of `group` into the caller's buffer, not locked; `returned` (optional)
// receives the byte count of the reply. 0 success, 1 no buffer or zero
// capacity, 2 the evaluation failed.
int getGroup(uint32_t group, void* reply, uint32_t capacity, uint32_t* returned = nullptr);
// Under the firmware lock, "GITM" {itemId, mhz}; the data of every buffer
// argument of the reply, from its third word on, is copied to the start of
// `dest` (a later one overwrites an earlier one). 0 success, 1 no destination
// or the evaluation failed, 2 the last list copied holds no whole end pair
// {kTuningListEnd, option} within its bytes and the destination: the list is
// refused ("### getTuningTable - ..." in the memo and the program log) and
// `dest` becomes the empty list.
// REQUIRES: `dest` holds kTuningListBytes bytes.
int getTuningTable(uint32_t mhz, void* dest, uint32_t itemId);

// The system error code of the last failed device request (0 before any).
uint32_t lastAcpiError();

// Creates the firmware lock "TARKA_SIO_MUTEX", auto-reset and signalled, or
// opens it with full event access when another program made it first. Called
// once, when the control window is created; the event is kept for the life of
// the program.
void createSioMutex();
