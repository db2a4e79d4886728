// AcpiInterface.h - the numbers of the firmware's ACPI driver device, shared by the
// transport (AcpiDriver.h, EvalRequest.h, ReplyReader.h) and the simulated board
// that answers it.
//
// A request evaluates a firmware method named by four ASCII characters, without
// arguments or with one argument record; the reply is a list of arguments. Every
// word is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kAcpiDeviceName[] = "\\\\.\\QMXACPI";

// Device-control codes.
constexpr uint32_t IOCTL_ACPI_EVAL = 0x222404;  // evaluate a method
constexpr uint32_t IOCTL_ACPI_INIT = 0x22240C;  // sent once after opening, without buffers

// The first word of an evaluation request.
constexpr uint32_t kEvalCommand = 1;              // {1, method, 0, 0, 0}
constexpr uint32_t kEvalCommandWithArgument = 4;  // {4, method, 1, argument size, record or its address}
constexpr size_t kMaxArgumentWords = 24;          // words of the one buffer argument

// Arguments of requests and replies: u16 type, u16 data length, the data.
enum class AcpiArgumentType : uint16_t { Integer = 0, String = 1, Buffer = 2 };

constexpr uint32_t kReplySignature = 0x426F6541;  // the first word of a reply, "AeoB"

// The u32 of a four-character method name, the first character in the lowest
// byte: methodName("GITM").
constexpr uint32_t methodName(const char (&name)[5]) {
    return static_cast<uint8_t>(name[0]) | static_cast<uint8_t>(name[1]) << 8 | static_cast<uint8_t>(name[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3])) << 24;
}

constexpr uint32_t METHOD_GITM = methodName("GITM");  // an item's value, or a tuning list
constexpr uint32_t METHOD_SITM = methodName("SITM");  // {item, option, mode}: set an item
constexpr uint32_t METHOD_GGRP = methodName("GGRP");  // the descriptor methods of a group

// "SITM" modes.
constexpr uint32_t SET_ITEM_STORE = 1;  // stored for the next boot
constexpr uint32_t SET_ITEM_APPLY = 2;  // applied now

// The item id of the pair that ends a tuning list.
constexpr uint32_t kTuningListEnd = 0xFFFFFFFF;
