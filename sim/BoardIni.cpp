// BoardIni.cpp - the board file's text: INI sections a person can read and edit.
//
//   [board]       requests, writes
//   [model]       stable_bclk, thermal_trip_bclk, hang_drops_stored, hang_seconds, volt_headroom,
//                 error_bclk
//   [watchdog]    kicked_ms
//   [machine]     unstable_ms, halted, power_cut_boot, power_cut_write
//   [msr]         0x19C, 0x1A0
//   [item 0x...]  applied, stored (one section per item)
//
// Keys added later (writes, hang_seconds, volt_headroom, error_bclk and the [machine]
// section) may be missing: an older board file reads with their defaults.
#include "sim/SimBoard.h"

#include <cinttypes>
#include <cstdio>
#include <set>
#include <sstream>

namespace simboard {
namespace {

// Fixed width gives each id one spelling, used both for section headers and for the duplicate and
// completeness checks in fromIni.
std::string hex32(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, v);
    return text;
}

std::string hex64(uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%016" PRIX64, v);
    return text;
}

std::string trim(const std::string& s) {
    // The carriage return is included because getline splits at the line feed only, so a file with
    // Windows line ends keeps one on each line.
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Reads the file line by line; every value must be a whole number within its range.
class Parser {
public:
    explicit Parser(const std::string& text) : in_(text) {}

    // Hands out one assignment per call, with the section of the latest header; headers, blank
    // lines and comments are consumed on the way. Returns false at the end of the text.
    bool next(std::string& section, std::string& key, std::string& value) {
        std::string line;
        while (std::getline(in_, line)) {
            ++lineNo_;
            line = trim(line);
            // A comment needs a line of its own: in "requests = 5 ; note" the value is "5 ; note".
            if (line.empty() || line[0] == ';' || line[0] == '#') continue;
            if (line.front() == '[') {
                // A lone "[" fails here as well, so the line has at least two characters when
                // size() - 2 is taken below.
                if (line.back() != ']') fail("unclosed section");
                section_ = trim(line.substr(1, line.size() - 2));
                if (!sections_.insert(section_).second) fail("section [" + section_ + "] given twice");
                continue;
            }
            // Splits at the first equals sign; a later one stays in the value.
            size_t eq = line.find('=');
            if (eq == std::string::npos) fail("not a 'key = value' line");
            if (section_.empty()) fail("value outside a section");
            section = section_;
            key = trim(line.substr(0, eq));
            value = trim(line.substr(eq + 1));
            return true;
        }
        return false;
    }

    // Callers pass a max that fits the type they cast the result to, so the narrowing casts in
    // fromIni lose nothing.
    uint64_t number(const std::string& value, uint64_t max) {
        uint64_t n = 0;
        if (!parseNumber(value, max, &n)) fail("'" + value + "' is not a number from 0 to " + std::to_string(max));
        return n;
    }

    int signedNumber(const std::string& value) {
        // The "never" value is matched as text because number() yields unsigned values. Other
        // input may go up to 0x7FFFFFFF, the largest int.
        if (value == "-1") return -1;
        return static_cast<int>(number(value, 0x7FFFFFFF));
    }

    Halt halt(const std::string& value) {
        // Compares with haltName, the function toIni writes with, so both sides share the same
        // words. A new Halt value needs a place in this list and a case in haltName, which
        // otherwise writes it as "none".
        for (Halt h : {Halt::None, Halt::Hang, Halt::Watchdog, Halt::PowerCut})
            if (value == haltName(h)) return h;
        fail("'" + value + "' is not none, hang, watchdog or power");
    }

    // Names the line last read, counted from 1. Being noreturn, it lets halt() end without a
    // return after its loop.
    [[noreturn]] void fail(const std::string& what) const {
        throw BoardError("line " + std::to_string(lineNo_) + ": " + what);
    }

private:
    std::istringstream in_;
    int lineNo_ = 0;
    std::string section_;
    std::set<std::string> sections_;
};

}  // namespace

// Writes the whole file afresh, so comments a person added are lost at the next save. A key
// written here must also be accepted by fromIni, which refuses unknown ones.
std::string Board::toIni() const {
    std::ostringstream out;
    out << "; Simulated board. Item values are option indexes.\n"
        << "[board]\n"
        << "; device requests answered\n"
        << "requests = " << requests << "\n"
        << "; firmware writes of the program in each boot since init, the watchdog's aside\n"
        << "writes =";
    // Counts of 3 and 0 give "writes = 3 0". With no boot yet the value is empty, which fromIni
    // reads back as an empty list.
    for (uint64_t n : bootWrites) out << " " << n;
    out << "\n\n"
        << "[model]\n"
        << "; highest ITEM_BCLK option the machine runs stable at\n"
        << "stable_bclk = " << model.stableBclk << "\n"
        << "; ITEM_BCLK option from which the thermal threshold trips (-1: never)\n"
        << "thermal_trip_bclk = " << model.thermalTripBclk << "\n"
        << "; 1: a hang makes the firmware drop its stored settings\n"
        << "hang_drops_stored = " << (model.hangDropsStored ? 1 : 0) << "\n"
        << "; seconds the machine runs above its stable clock before it hangs\n"
        << "hang_seconds = " << model.hangSeconds << "\n"
        << "; ITEM_BCLK options added to stable_bclk per ITEM_VCORE option above its default\n"
        << "volt_headroom = " << model.voltHeadroom << "\n"
        << "; ITEM_BCLK option above which the stress programs find wrong results (-1: never)\n"
        << "error_bclk = " << model.errorBclk << "\n\n"
        << "[watchdog]\n"
        << "; armed while ITEM_WATCHDOG's applied value is not 0; last kick, ms since 1970-01-01 UTC (0: never)\n"
        << "kicked_ms = " << watchdogKickMs << "\n\n"
        << "[machine]\n"
        << "; ms since 1970-01-01 UTC the applied clock is above the stable one (0: stable)\n"
        << "unstable_ms = " << unstableSinceMs << "\n"
        << "; none, hang, watchdog or power: why the machine stopped\n"
        << "halted = " << haltName(halted) << "\n"
        << "; the power is cut at this boot's (1: the first) firmware write of this number (0: none)\n"
        << "power_cut_boot = " << powerCutBoot << "\n"
        << "power_cut_write = " << powerCutWrite << "\n\n"
        << "[msr]\n"
        << "0x19C = " << hex64(thermStatus_) << "\n"
        << "0x1A0 = " << hex64(miscEnable_) << "\n";
    for (const ItemDef& d : boardItems()) {
        // Relies on the board holding every catalogue item, as reference() and fromIni ensure;
        // at() throws otherwise.
        const ItemValues& v = items_.at(d.id);
        out << "\n[item " << hex32(d.id) << "]\n"
            << "; " << (d.catalogName.empty() ? "" : d.catalogName + ": ") << d.name << ", options 0 to "
            << optionCount(d) - 1 << ", default " << d.defaultOption << "\n"
            << "applied = " << v.applied << "\n"
            << "stored = " << v.stored << "\n";
    }
    return out.str();
}

// Starts from a default Board and overwrites what the text gives, so an absent optional key keeps
// its default. Sections may come in any order. The first fault throws BoardError, and no half-read
// board is returned.
Board Board::fromIni(const std::string& text) {
    Board board;
    Parser parser(text);
    std::set<std::string> seen;
    std::string section, key, value;
    while (parser.next(section, key, value)) {
        const ItemDef* d = nullptr;
        // rfind from position 0 tests only the start of the name, and "item " is the 5 characters
        // cut off below.
        if (section.rfind("item ", 0) == 0) {
            d = findItemByText(section.substr(5));
            if (!d) parser.fail("no item " + section.substr(5) + " on this board");
        }
        // Items are recorded by id, not by the header's text: id 10 gives "item
        // 0x0000000A/applied". Two headers that spell one item differently therefore can't both
        // set the same value.
        if (!seen.insert((d ? "item " + hex32(d->id) : section) + "/" + key).second)
            parser.fail("'" + key + "' given twice");
        if (section == "board" && key == "requests") {
            board.requests = parser.number(value, UINT64_MAX);
        } else if (section == "board" && key == "writes") {
            std::istringstream words(value);
            // One number per boot, split at white space: "5 12 0" means three boots, the last
            // without a write so far.
            for (std::string word; words >> word;) board.bootWrites.push_back(parser.number(word, UINT64_MAX));
        } else if (section == "model" && key == "stable_bclk") {
            board.model.stableBclk = parser.signedNumber(value);
        } else if (section == "model" && key == "thermal_trip_bclk") {
            board.model.thermalTripBclk = parser.signedNumber(value);
        } else if (section == "model" && key == "hang_drops_stored") {
            board.model.hangDropsStored = parser.number(value, 1) != 0;
        } else if (section == "model" && key == "hang_seconds") {
            board.model.hangSeconds = static_cast<int>(parser.number(value, kMaxHangSeconds));
        } else if (section == "model" && key == "volt_headroom") {
            board.model.voltHeadroom = static_cast<int>(parser.number(value, kMaxVoltHeadroom));
        } else if (section == "model" && key == "error_bclk") {
            board.model.errorBclk = parser.signedNumber(value);
        } else if (section == "watchdog" && key == "kicked_ms") {
            board.watchdogKickMs = parser.number(value, UINT64_MAX);
        } else if (section == "machine" && key == "unstable_ms") {
            board.unstableSinceMs = parser.number(value, UINT64_MAX);
        } else if (section == "machine" && key == "halted") {
            board.halted = parser.halt(value);
        } else if (section == "machine" && key == "power_cut_boot") {
            board.powerCutBoot = parser.number(value, UINT64_MAX);
        } else if (section == "machine" && key == "power_cut_write") {
            board.powerCutWrite = parser.number(value, UINT64_MAX);
        } else if (section == "msr" && (key == "0x19C" || key == "0x1A0")) {
            // Register keys match by exact text, so "0x19c" is refused as unknown.
            board.writeRegister(key == "0x19C" ? MSR_THERM_STATUS : MSR_MISC_ENABLE, parser.number(value, UINT64_MAX));
        } else if (d && (key == "applied" || key == "stored")) {
            uint32_t option = static_cast<uint32_t>(parser.number(value, 0xFFFFFFFF));
            // Checked against the item's own options before it is kept, as takes() does for a
            // write to a running board.
            if (!isValidOption(*d, option)) parser.fail(value + " is not an option of item " + hex32(d->id));
            // The first of the two keys creates the entry; the check after the loop makes sure
            // that the other came too.
            ItemValues& v = board.items_[d->id];
            (key == "applied" ? v.applied : v.stored) = option;
        } else {
            // A misspelt optional key would otherwise go unnoticed and leave its default in force.
            parser.fail("unknown key '" + key + "' in [" + section + "]");
        }
    }
    // Written as section/key, the form kept in seen. A key added to the format later must stay off
    // this list, or older board files no longer load.
    const char* required[] = {"board/requests",
                              "model/stable_bclk",
                              "model/thermal_trip_bclk",
                              "model/hang_drops_stored",
                              "watchdog/kicked_ms",
                              "msr/0x19C",
                              "msr/0x1A0"};
    for (const char* name : required)
        if (!seen.count(name)) throw BoardError(std::string("missing ") + name);
    // Both values of every catalogue item are required, because other methods look items up with
    // at().
    for (const ItemDef& d : boardItems()) {
        std::string item = "item " + hex32(d.id);
        if (!seen.count(item + "/applied") || !seen.count(item + "/stored"))
            throw BoardError("missing applied or stored value of [" + item + "]");
    }
    return board;
}

}  // namespace simboard
