// SimBoard.h - the simulated motherboard: firmware items, processor registers and
// the machine model, kept in a board file that every process of the machine shares.
//
//   simboard::updateBoard(simboard::boardPath(), [](simboard::Board& b) {
//       return b.setOption(ITEM_BCLK, 40, SET_ITEM_STORE);
//   });
//
// The board also implements the device-I/O seam of firmware/DeviceIo.h: linked into
// a program, it answers the requests of the firmware's ACPI driver device.
#pragma once

#include "firmware/AcpiInterface.h"
#include "firmware/Msr.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace simboard {

// A whole number from 0 to max: decimal digits ("010" is ten), or hexadecimal digits
// after "0x". False for anything else (a sign, a space, an exponent, "0x" alone).
bool parseNumber(const std::string& text, uint64_t max, uint64_t* value);

// --- Items ---

constexpr uint32_t kNoValue = 0xFFFFFFFF;

// One item of the board and its descriptor. Kinds 1-6 are numeric (value = base +
// step x m, scaled by 10^exponent); kind 7 is Disable/Enable; kind 8 a list of texts.
// With the named-options flag (bit 23 of id) the texts come before the numeric options.
struct ItemDef {
    uint32_t id = 0;          // group, flag, kind and number
    char method[5] = {};      // the descriptor method, four characters
    std::string catalogName;  // "ITEM_BCLK"; empty for items the program does not name
    std::string name;         // the name the descriptor gives
    uint32_t defaultOption = 0;
    uint32_t base = 0;               // kinds 1-6: 24-bit unsigned base
    int8_t exponent = 0;             // kinds 1-6: decimal exponent
    int32_t step = 0;                // kinds 1-6
    uint32_t numericCount = 0;       // kinds 1-6
    std::vector<std::string> texts;  // kind 8: the options; flagged kinds 1-6: the named options
    uint32_t offValue = kNoValue;    // a value accepted beyond the options ("off"), or kNoValue
};

uint32_t kindOf(const ItemDef& item);
uint32_t optionCount(const ItemDef& item);
bool isValidOption(const ItemDef& item, uint32_t option);

// The items of the reference board, spread over the groups 0x00, 0x03, 0x05, 0x09, 0x11.
const std::vector<ItemDef>& boardItems();
const ItemDef* findItem(uint32_t id);                        // nullptr when not on the board
const ItemDef* findItemByMethod(uint32_t name);              // name as methodName packs it
const ItemDef* findItemByText(const std::string& nameOrId);  // "ITEM_BCLK" (any case) or "0x03010011"

// The reply words of "GITM" {ITEM_TUNING_TABLE, mhz}: {mhz, pair count}, then the pairs
// {item id, option}, then {kTuningListEnd, 0}. Voltage options rise with the frequency.
std::vector<uint32_t> tuningList(uint32_t mhz);

// --- Board state ---

// What the simulated machine does at a clock (options of ITEM_BCLK).
struct Model {
    int stableBclk = 47;           // highest option the machine runs stable at
    int thermalTripBclk = -1;      // from this option on the thermal threshold trips; -1 never
    bool hangDropsStored = false;  // a hang makes the firmware drop its stored settings
};

struct ItemValues {
    uint32_t applied = 0;
    uint32_t stored = 0;
};

class Board {
public:
    // Every item at its default option, registers as the machine booted.
    static Board reference();

    // REQUIRES: id on the board (findItem).
    const ItemValues& values(uint32_t id) const { return items_.at(id); }

    // "SITM": false (and nothing changed) for an unknown item, a bad mode or an option
    // out of range. Applying a non-zero watchdog value records the kick time.
    bool setOption(uint32_t id, uint32_t option, uint32_t mode);

    // Power on: every stored value becomes the applied one; the watchdog starts disarmed.
    void boot();
    // Power on after a hang or a watchdog reset: when the model says so, the stored
    // values fall back to the defaults first.
    void bootAfterHang();

    // The registers held by the board: MSR_THERM_STATUS and MSR_MISC_ENABLE.
    static bool hasRegister(uint32_t reg) { return reg == MSR_THERM_STATUS || reg == MSR_MISC_ENABLE; }
    // REQUIRES: hasRegister(reg). Reading 0x19C adds the threshold bits when the applied
    // clock has reached the model's trip clock.
    uint64_t readRegister(uint32_t reg) const;
    void writeRegister(uint32_t reg, uint64_t value);

    Model model;
    uint64_t requests = 0;        // device requests answered (refused ones too), all processes
    uint64_t watchdogKickMs = 0;  // ms since 1970 (UTC) of the last watchdog kick; 0 never

    // The board file's text, and back; fromIni throws BoardError on anything malformed.
    std::string toIni() const;
    static Board fromIni(const std::string& text);

private:
    std::map<uint32_t, ItemValues> items_;
    uint64_t thermStatus_ = 0;
    uint64_t miscEnable_ = 0;
};

// --- Board file ---

class BoardError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The environment variable PELLAM_BOARD, else "board.ini" beside the executable.
std::string boardPath();

// Whole-file operations, serialised between processes by a named mutex. The file is
// replaced atomically (temporary file, then MoveFileEx). They throw BoardError: missing
// file (unless createIfMissing, which starts from the reference board), corrupt file,
// I/O failure.
Board loadBoard(const std::string& path);
void saveBoard(const std::string& path, const Board& board);
// Runs `change` on the board under the lock and writes it back when it returns true.
void updateBoard(const std::string& path, const std::function<bool(Board&)>& change, bool createIfMissing = false);

// --- Device ---

// Answers one device request on `board` as the driver would: 0 on success with the
// reply in `out` and its size in *returned, else the Win32 error code (nothing written).
DWORD answerRequest(Board& board, DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);

// Requests that deviceio::deviceControl answered in this process (refused ones too).
uint64_t requestCount();

// Registers of the board at boardPath(), for the simulated register-access library.
// False when the register is not held or the board cannot be read or written.
bool readMsr(uint32_t reg, uint64_t* value);
bool writeMsr(uint32_t reg, uint64_t value);

}  // namespace simboard
