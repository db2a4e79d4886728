// EvalRequest.h - the byte layouts of the requests sent to the ACPI driver.
//
// A method name travels as one u32 (methodName in AcpiInterface.h). Every word
// is little-endian.
#pragma once

#include "firmware/AcpiInterface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Command 1: evaluate `method` without arguments (20 bytes).
std::vector<uint8_t> buildEvalRequest(uint32_t method);

// One buffer argument: u16 type 2, u16 data length 4 x n, the n words.
// REQUIRES: 1 <= wordCount <= kMaxArgumentWords.
std::vector<uint8_t> buildArgumentRecord(const uint32_t* words, size_t wordCount);

// The argument size of a record: 8 when its data length is at most 4, else
// data length + 4 (8, 12, 16 for one, two, three words).
uint32_t argumentSize(const std::vector<uint8_t>& record);

// Command 4 with the record inline: 16 + argument size bytes. Sent whenever the
// system is 64-bit (a 32-bit process under WOW64, and every 64-bit process).
std::vector<uint8_t> buildEvalRequestInline(uint32_t method, const std::vector<uint8_t>& record);

// Command 4 carrying the record's address (20 bytes): the layout of a 32-bit
// process on 32-bit Windows, where `recordAddress` is the record's own address.
// A 64-bit process never sends it (an address does not fit the field).
std::vector<uint8_t> buildEvalRequestAddress(uint32_t method, uint32_t argumentSize, uint32_t recordAddress);
