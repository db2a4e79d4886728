// ItemCatalog.h - the firmware items the program uses, by id.
//
// Id layout: bits 31-24 group, bit 23 named-options flag, bits 22-16 kind,
// bits 15-0 number of the item within its group.
#pragma once

#include <cstdint>

constexpr uint32_t ITEM_IXTU_A = 0x00060008;    // real-time support; bit 2 of the value
constexpr uint32_t ITEM_IXTU_B = 0x00060009;    // second real-time support; bit 2 of the value
constexpr uint32_t ITEM_BCLK = 0x03010011;      // CPU base clock; one option is 1 MHz
constexpr uint32_t ITEM_SAFEBOOT = 0x03010017;  // safe-boot value
constexpr uint32_t ITEM_VCORE = 0x03020012;     // CPU core voltage
constexpr uint32_t ITEM_VOLTAGE_2 = 0x03020032;
constexpr uint32_t ITEM_VOLTAGE_3 = 0x03020016;
constexpr uint32_t ITEM_VOLTAGE_4 = 0x03020015;
constexpr uint32_t ITEM_CPU_RATIO = 0x03060013;      // CPU multiplier
constexpr uint32_t ITEM_DRAM_FREQ = 0x03080031;      // memory frequency; options 3 and up count as 1333
constexpr uint32_t ITEM_TUNING_TABLE = 0x05080003;   // "GITM" with a frequency gives the tuning list
constexpr uint32_t ITEM_AGING_RESTART = 0x09080000;  // marks an aging restart
constexpr uint32_t ITEM_WATCHDOG = 0x11060007;       // hardware watchdog time-out

// Parts of an item id.
constexpr uint32_t itemGroup(uint32_t itemId) {
    return itemId >> 24;
}
constexpr uint32_t itemKindByte(uint32_t itemId) {
    return (itemId >> 16) & 0xFF;
}  // flag included
constexpr uint32_t itemKind(uint32_t itemId) {
    return (itemId >> 16) & 0x7F;
}
constexpr bool itemHasNamedOptions(uint32_t itemId) {
    return (itemId & 0x00800000) != 0;
}
