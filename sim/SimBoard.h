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
    int stableBclk = 47;           // highest option the machine runs stable at (core voltage at its default)
    int thermalTripBclk = -1;      // from this option on the thermal threshold trips; -1 never
    bool hangDropsStored = false;  // a hang makes the firmware drop its stored settings
    int hangSeconds = 3;           // how long the machine runs above its stable clock before it hangs
    int voltHeadroom = 0;          // options of the stable clock won per ITEM_VCORE option above its default
    int errorBclk = -1;            // above this option the stress programs find wrong results; -1 never
};

// The largest values the board file and simboard accept.
constexpr uint64_t kMaxHangSeconds = 86400;
constexpr uint64_t kMaxVoltHeadroom = 149;  // ITEM_BCLK has 150 options

// Why the machine stopped: it hung at an unstable clock, the watchdog expired, or
// the power was cut (at a firmware write, Board::countWrite).
enum class Halt { None, Hang, Watchdog, PowerCut };

// "none", "hang", "watchdog", "power".
const char* haltName(Halt halt);

// Milliseconds since 1970-01-01 UTC, the board's clock.
uint64_t unixTimeMs();

// The watchdog resets the machine when no kick came for this long after the last.
constexpr uint64_t kWatchdogTimeoutMs = 8000;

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

    // Whether setOption takes this request: a known item, an option in its range
    // and mode SET_ITEM_STORE or SET_ITEM_APPLY.
    static bool takes(uint32_t id, uint32_t option, uint32_t mode);
    // "SITM": false (and nothing changed) for an unknown item, a bad mode or an option
    // out of range. Applying a non-zero watchdog value arms the watchdog and records
    // the kick time, 0 disarms it. An applied clock above stableBclk() starts the time
    // to a hang (unstableSinceMs), unless it runs already; a stable one ends it.
    bool setOption(uint32_t id, uint32_t option, uint32_t mode);

    // Power on: every stored value becomes the applied one; the watchdog starts
    // disarmed and the halt is cleared; a new tally of writes begins. Booting above
    // the stable clock hangs too.
    void boot();
    // Power on after a hang or a watchdog reset: when the model says so, the stored
    // values fall back to the defaults first.
    void bootAfterHang();

    // The highest ITEM_BCLK option stable at the applied core voltage: the model's
    // stable clock plus voltHeadroom per ITEM_VCORE option above its default.
    int stableBclk() const;
    // The highest ITEM_BCLK option at which the stress programs find no wrong result
    // at the applied core voltage (errorBclk plus the same headroom); INT_MAX when
    // the model has no such clock.
    int errorFreeBclk() const;
    // Whether the stress programs find wrong results now: the machine runs above
    // errorFreeBclk() and has not halted.
    bool findsErrors() const;
    // Counts one firmware write of the program ("SITM" of an item other than the
    // watchdog, whose kicks come with time) in the current boot's tally; the write
    // numbered powerCutWrite in boot powerCutBoot cuts the power instead: false, the
    // halt recorded, the cut used up.
    bool countWrite();

    // An applied non-zero ITEM_WATCHDOG value.
    bool watchdogArmed() const;
    // Whether and why the machine has stopped at `nowMs`: the recorded halt, else a
    // hang hangSeconds after unstableSinceMs, else a watchdog expiry
    // kWatchdogTimeoutMs after the last kick while armed; the earlier one when both.
    Halt halt(uint64_t nowMs) const;
    // Records halt(nowMs) in `halted`; true when that changed the board. A halted
    // board answers no device request.
    bool check(uint64_t nowMs);

    // The registers held by the board: MSR_THERM_STATUS and MSR_MISC_ENABLE.
    static bool hasRegister(uint32_t reg) { return reg == MSR_THERM_STATUS || reg == MSR_MISC_ENABLE; }
    // REQUIRES: hasRegister(reg). Reading 0x19C adds the threshold bits when the applied
    // clock has reached the model's trip clock.
    uint64_t readRegister(uint32_t reg) const;
    void writeRegister(uint32_t reg, uint64_t value);

    Model model;
    uint64_t requests = 0;             // device requests answered (refused ones too), all processes
    std::vector<uint64_t> bootWrites;  // firmware writes counted by countWrite, one tally per boot since init
    uint64_t powerCutBoot = 0;         // the boot (1 the first) of the write that cuts the power; 0 none
    uint64_t powerCutWrite = 0;        // that write's number within its boot (1 the first)
    uint64_t watchdogKickMs = 0;       // ms since 1970 (UTC) of the last watchdog kick; 0 never
    uint64_t unstableSinceMs = 0;      // ms since 1970 (UTC) the applied clock went unstable; 0 stable
    Halt halted = Halt::None;          // the halt recorded by check(); cleared at power-on

    // The board file's text, and back; fromIni throws BoardError on anything malformed.
    std::string toIni() const;
    static Board fromIni(const std::string& text);

private:
    // Options of stability won by the applied core voltage above its default.
    int voltageHeadroom() const;
    // Starts or ends the time to a hang after the applied clock or voltage changed.
    void noteStability(uint64_t nowMs);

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
// Whether and why the machine of the board at `path` has stopped by now, recorded
// in the board (Board::check).
Halt checkHalt(const std::string& path);

// --- Device ---

// Answers one device request on `board` as the driver would: 0 on success with the
// reply in `out` and its size in *returned, else the Win32 error code (nothing written).
// Through the device seam, a halted machine's board answers ERROR_NOT_READY instead
// and records the halt (Board::check), nothing else.
DWORD answerRequest(Board& board, DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);

// Requests that deviceio::deviceControl answered in this process (refused ones too).
uint64_t requestCount();

// From now on, in this process only, "GITM" of `itemId` answers that the item is not
// valid, as a firmware whose read fails would; 0 ends it. For tests.
void failItemReads(uint32_t itemId);

// The note of a normal end that the simulated machine reads: a program that opened
// the device signals the event of this name followed by "." and its process id when
// it ends through exit() (returning from main); a kill or a crash does not. The
// machine (machinectl) makes the event before the program runs.
constexpr char kNormalEndEvent[] = "PellamMachineNormalEnd";

// Whether the stress programs find wrong results on the board at boardPath() now
// (Board::findsErrors), read at most every kErrorCheckMs; false when the board
// cannot be read. For the simulated stress programs; any thread may ask.
constexpr uint64_t kErrorCheckMs = 500;
bool stressErrorsNow();

// The exit code of a program whose power was cut at one of its firmware writes:
// the device seam ends the calling process there, before anything else it does.
constexpr UINT kPowerCutExitCode = 0xDEAD;

// Registers of the board at boardPath(), for the simulated register-access library.
// False when the register is not held, the machine has halted, or the board cannot
// be read or written.
bool readMsr(uint32_t reg, uint64_t* value);
bool writeMsr(uint32_t reg, uint64_t value);

}  // namespace simboard
