// Board.cpp - the board's state: item values, registers, power-on.
#include "sim/SimBoard.h"

#include "firmware/ItemCatalog.h"

#include <algorithm>
#include <climits>

namespace simboard {
namespace {

// Registers as the machine boots: thermal status valid, 55 degrees below the limit,
// no threshold; fast strings, automatic thermal control, performance monitoring,
// enhanced SpeedStep and xTPR on.
constexpr uint64_t kThermStatusAtBoot = 0x88370000;
constexpr uint64_t kMiscEnableAtBoot = 0x00850089;
// Stands for a deadline that isn't set: std::min in halt() then picks the other one.
constexpr uint64_t kNever = UINT64_MAX;

}  // namespace

const char* haltName(Halt halt) {
    switch (halt) {
        case Halt::Hang:
            return "hang";
        case Halt::Watchdog:
            return "watchdog";
        case Halt::PowerCut:
            return "power";
        default:
            return "none";
    }
}

uint64_t unixTimeMs() {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // FILETIME counts 100 ns ticks from 1601; this takes off the ticks up to 1970, and 10000 ticks
    // make 1 ms.
    return (ticks - 116444736000000000ull) / 10000;
}

Board Board::reference() {
    Board board;
    for (const ItemDef& d : boardItems()) board.items_[d.id] = {d.defaultOption, d.defaultOption};
    board.thermStatus_ = kThermStatusAtBoot;
    board.miscEnable_ = kMiscEnableAtBoot;
    return board;
}

// Changes nothing, so a caller can test a write before it counts it.
bool Board::takes(uint32_t id, uint32_t option, uint32_t mode) {
    const ItemDef* d = findItem(id);
    return d && isValidOption(*d, option) && (mode == SET_ITEM_STORE || mode == SET_ITEM_APPLY);
}

bool Board::setOption(uint32_t id, uint32_t option, uint32_t mode) {
    if (!takes(id, option, mode)) return false;
    ItemValues& v = items_.at(id);
    if (mode == SET_ITEM_STORE) {
        v.stored = option;
        return true;
    }
    // A stored option waits for boot(), an applied one acts now. Voltage moves the stable clock
    // too, so stability is noted after any item, not only ITEM_BCLK.
    v.applied = option;
    const uint64_t now = unixTimeMs();
    if (id == ITEM_WATCHDOG && option != 0) watchdogKickMs = now;
    noteStability(now);
    return true;
}

void Board::boot() {
    // The watchdog comes up disarmed whatever is stored for it.
    for (auto& [id, v] : items_) v.applied = id == ITEM_WATCHDOG ? 0 : v.stored;
    thermStatus_ = kThermStatusAtBoot;
    miscEnable_ = kMiscEnableAtBoot;
    halted = Halt::None;
    unstableSinceMs = 0;
    // One counter per boot, so the list's size is the current boot's number, counted from 1.
    bootWrites.push_back(0);
    noteStability(unixTimeMs());
}

void Board::bootAfterHang() {
    // Must precede boot(), which copies the stored values into the applied ones.
    if (model.hangDropsStored)
        for (auto& [id, v] : items_) v.stored = findItem(id)->defaultOption;
    boot();
}

int Board::stableBclk() const {
    return model.stableBclk + voltageHeadroom();
}

int Board::errorFreeBclk() const {
    return model.errorBclk < 0 ? INT_MAX : model.errorBclk + voltageHeadroom();
}

bool Board::findsErrors() const {
    return halted == Halt::None && static_cast<int>(items_.at(ITEM_BCLK).applied) > errorFreeBclk();
}

bool Board::countWrite() {
    if (bootWrites.empty()) bootWrites.push_back(0);  // writes before the first boot
    const uint64_t number = ++bootWrites.back();
    // With powerCutBoot 2 and powerCutWrite 3, the third write of the second boot returns false.
    // The plan is then cleared, so it fires once; a planned write of 0 never matches, as numbers
    // start at 1.
    if (bootWrites.size() != powerCutBoot || number != powerCutWrite) return true;
    halted = Halt::PowerCut;
    powerCutBoot = powerCutWrite = 0;
    return false;
}

int Board::voltageHeadroom() const {
    const int vcoreRise =
        static_cast<int>(items_.at(ITEM_VCORE).applied) - static_cast<int>(findItem(ITEM_VCORE)->defaultOption);
    // With voltHeadroom 3, a core voltage two options above its default adds 6; one below the
    // default takes nothing away.
    return model.voltHeadroom * std::max(vcoreRise, 0);
}

bool Board::watchdogArmed() const {
    return items_.at(ITEM_WATCHDOG).applied != 0;
}

Halt Board::halt(uint64_t nowMs) const {
    if (halted != Halt::None) return halted;
    const uint64_t hangAt =
        unstableSinceMs ? unstableSinceMs + static_cast<uint64_t>(model.hangSeconds) * 1000 : kNever;
    const uint64_t expiryAt = watchdogArmed() ? watchdogKickMs + kWatchdogTimeoutMs : kNever;
    // The earlier deadline wins even when both have passed: a hang due at 6000 and an expiry at
    // 7000, first checked at 8000, give Hang. A tie is a hang too.
    const uint64_t first = std::min(hangAt, expiryAt);
    if (first == kNever || first > nowMs) return Halt::None;
    return hangAt <= expiryAt ? Halt::Hang : Halt::Watchdog;
}

bool Board::check(uint64_t nowMs) {
    const Halt before = halted;
    halted = halt(nowMs);
    // Tells checkHalt whether the file needs rewriting.
    return halted != before;
}

void Board::noteStability(uint64_t nowMs) {
    if (static_cast<int>(items_.at(ITEM_BCLK).applied) <= stableBclk())
        unstableSinceMs = 0;
    else if (unstableSinceMs == 0)
        unstableSinceMs = nowMs;
}

uint64_t Board::readRegister(uint32_t reg) const {
    if (reg == MSR_MISC_ENABLE) return miscEnable_;
    bool tripped =
        model.thermalTripBclk >= 0 && items_.at(ITEM_BCLK).applied >= static_cast<uint32_t>(model.thermalTripBclk);
    // The trip bits are worked out at each read from the applied clock; this read doesn't store
    // them.
    return thermStatus_ | (tripped ? THERM_THRESHOLD_BITS : 0);
}

void Board::writeRegister(uint32_t reg, uint64_t value) {
    (reg == MSR_MISC_ENABLE ? miscEnable_ : thermStatus_) = value;
}

}  // namespace simboard
