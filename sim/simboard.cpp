// simboard.cpp - command-line tool over the simulated board's file.
//
//   simboard init | show | boot [--hang] | check
//   simboard get [--stored] ITEM | set ITEM VALUE [--stored]
//   simboard model stable_bclk|thermal_trip_bclk|hang_drops_stored|hang_seconds|volt_headroom|error_bclk VALUE
//   simboard cut BOOT N
//   simboard msr get REG | msr set REG VALUE
//   --board FILE (else PELLAM_BOARD, else board.ini beside simboard.exe)
//
// Exit code 0 on success, 2 on bad input or an unusable board file (nothing changed).
#include "sim/SimBoard.h"
#include "sim/TaskList.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using simboard::Board;

// Input that this tool's own checks refuse. It stays a separate type from failures while using the
// board, yet main catches both as std::exception, so either one ends with the message on stderr
// and exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Printed only as the text of a UsageError: with no command, a wrong word count or an unknown
// command. It therefore goes to stderr with exit code 2.
constexpr char kUsage[] =
    "usage: simboard [--board FILE] COMMAND\n"
    "  init                        write a fresh reference board\n"
    "  show                        print the board and its task list\n"
    "  boot [--hang]               power on: stored values become applied\n"
    "                              (--hang: after a hang or watchdog reset)\n"
    "  check                       print none, hang, watchdog or power: whether and why the\n"
    "                              machine has stopped by now (recorded in the board)\n"
    "  get [--stored] ITEM         print the applied (or stored) option\n"
    "  set ITEM VALUE [--stored]   apply (or store) an option\n"
    "  model NAME VALUE            stable_bclk, thermal_trip_bclk (-1: never), hang_drops_stored (0/1),\n"
    "                              hang_seconds (time above the stable clock to a hang),\n"
    "                              volt_headroom (stable options won per ITEM_VCORE option),\n"
    "                              error_bclk (-1: never; above it the stress programs find errors)\n"
    "  cut BOOT N                  cut the power at the program's N-th firmware write in\n"
    "                              the BOOT-th boot since init (watchdog kicks aside; 0 0: none)\n"
    "  msr get REG | msr set REG VALUE   registers 0x19C and 0x1A0\n"
    "ITEM is a name such as ITEM_BCLK or an id such as 0x03010011.\n";

// The split command line. Options may stand anywhere among the words, so `set --stored ITEM 3` and
// `set ITEM 3 --stored` give the same Args. words[0] is the command, and the flags only note that
// an option appeared; expectFlags decides later whether the command takes it.
struct Args {
    std::string board;
    bool stored = false;
    bool hang = false;
    std::vector<std::string> words;
};

// Sorts each argument into an option or a word without judging the command. A repeated --board
// keeps the last name.
Args parseArgs(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--board") {
            // The increment consumes the file name, so a name that begins with two dashes is still
            // taken as a name and not read as an option.
            if (++i == argc) throw UsageError("--board needs a file name");
            args.board = argv[i];
        } else if (a == "--stored") {
            args.stored = true;
        } else if (a == "--hang") {
            // The prefix test below asks for two dashes, so a value such as -1 passes it and
            // becomes a word, which the model command needs.
            args.hang = true;
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError("unknown option " + a);
        } else {
            args.words.push_back(a);
        }
    }
    // Falls back when --board was absent or given an empty name, so the commands see the path that
    // boardPath() chose.
    if (args.board.empty()) args.board = simboard::boardPath();
    return args;
}

// Turns a miss into a UsageError, so callers can use the reference without a null check.
const simboard::ItemDef& itemArg(const std::string& text) {
    const simboard::ItemDef* d = simboard::findItemByText(text);
    if (!d) throw UsageError("no item " + text + " on the board");
    return *d;
}

// Every number on the command line comes through here, and the caller's `max` is what makes its
// later narrowing cast lossless.
uint64_t numberArg(const std::string& text, uint64_t max) {
    uint64_t n = 0;
    if (!simboard::parseNumber(text, max, &n))
        throw UsageError("'" + text + "' is not a number from 0 to " + std::to_string(max));
    return n;
}

uint32_t registerArg(const std::string& text) {
    // The 32-bit limit comes first, so the casts drop no bits. hasRegister needs no loaded board,
    // so an unknown register is refused before the file is touched.
    uint64_t reg = numberArg(text, 0xFFFFFFFF);
    if (!Board::hasRegister(static_cast<uint32_t>(reg))) throw UsageError("the board holds no register " + text);
    return static_cast<uint32_t>(reg);
}

// `count` includes the command itself: `set ITEM VALUE` is 3 words and `msr set REG VALUE` is 4.
// The branches of run call this before they index the operands.
void expectWords(const Args& args, size_t count) {
    if (args.words.size() != count) throw UsageError(std::string("wrong number of arguments\n") + kUsage);
}

// Refuses an option the command would otherwise ignore silently, such as --hang with get. It reads
// words[0], so run must first have ruled out an empty word list.
void expectFlags(const Args& args, bool storedAllowed, bool hangAllowed) {
    if ((args.stored && !storedAllowed) || (args.hang && !hangAllowed))
        throw UsageError("option not valid for '" + args.words[0] + "'");
}

// The board, then its task list.
void show(const std::string& path, const Board& board, const std::vector<simboard::Task>& tasks) {
    std::printf("board file: %s\n", path.c_str());
    std::printf("requests: %" PRIu64 "\n", board.requests);
    std::printf("writes per boot:");
    for (uint64_t n : board.bootWrites) std::printf(" %" PRIu64, n);
    std::printf("\npower cut at: boot %" PRIu64 ", write %" PRIu64 " (0: none)\n", board.powerCutBoot,
                board.powerCutWrite);
    const simboard::Model& m = board.model;
    std::printf(
        "model: stable_bclk=%d thermal_trip_bclk=%d hang_drops_stored=%d hang_seconds=%d volt_headroom=%d "
        "error_bclk=%d\n",
        m.stableBclk, m.thermalTripBclk, m.hangDropsStored ? 1 : 0, m.hangSeconds, m.voltHeadroom, m.errorBclk);
    // This is the method's result, not the model's stable_bclk field printed above: the voltage
    // option in force counts too, so the two numbers can differ.
    std::printf("stable clock at the applied voltage: %d\n", board.stableBclk());
    std::printf("unstable since: %" PRIu64 " ms since 1970 (0: stable)\n", board.unstableSinceMs);
    std::printf("watchdog: %s, last kick: %" PRIu64 " ms since 1970\n", board.watchdogArmed() ? "armed" : "disarmed",
                board.watchdogKickMs);
    // Evaluated for the present moment on a const board, so showing the state records nothing in
    // it. The check command goes through checkHalt instead, which does record a halt.
    std::printf("halted: %s\n", simboard::haltName(board.halt(simboard::unixTimeMs())));
    for (uint32_t reg : {MSR_THERM_STATUS, MSR_MISC_ENABLE})
        std::printf("msr 0x%" PRIX32 ": 0x%016" PRIX64 "\n", reg, board.readRegister(reg));
    std::printf("%-20s %-10s %8s %8s  %s\n", "item", "id", "applied", "stored", "name");
    // An item without a catalog name prints a dash, which keeps the columns filled; such an item
    // can still be addressed by the id beside it.
    for (const simboard::ItemDef& d : simboard::boardItems()) {
        const simboard::ItemValues& v = board.values(d.id);
        std::printf("%-20s 0x%08" PRIX32 " %8" PRIu32 " %8" PRIu32 "  %s\n",
                    d.catalogName.empty() ? "-" : d.catalogName.c_str(), d.id, v.applied, v.stored, d.name.c_str());
    }
    std::printf("tasks: %zu in %s\n", tasks.size(), simboard::taskListPath(path).c_str());
    for (const simboard::Task& t : tasks)
        std::printf("task \"%s\": program \"%s\" arguments \"%s\"\n", t.name.c_str(), t.program.c_str(),
                    t.arguments.c_str());
}

// Runs inside the update that change starts. A bad name or value throws out of it before the
// callback can return true.
void setModel(Board& board, const std::string& name, const std::string& value) {
    if (name == "hang_drops_stored") {
        board.model.hangDropsStored = numberArg(value, 1) != 0;
        return;
    }
    if (name == "hang_seconds" || name == "volt_headroom") {
        // Both values are plain counts from 0 and differ only in their upper limit, so one flag
        // picks the field and the limit together.
        const bool hang = name == "hang_seconds";
        (hang ? board.model.hangSeconds : board.model.voltHeadroom) =
            static_cast<int>(numberArg(value, hang ? simboard::kMaxHangSeconds : simboard::kMaxVoltHeadroom));
        return;
    }
    // -1 is matched as text because numberArg's range begins at 0. The limit 0x7FFFFFFF is the
    // largest int, so the cast cannot turn negative. The value is parsed before the name is looked
    // up, so with both wrong the message is about the value.
    int n = value == "-1" ? -1 : static_cast<int>(numberArg(value, 0x7FFFFFFF));
    if (name == "stable_bclk")
        board.model.stableBclk = n;
    else if (name == "thermal_trip_bclk")
        board.model.thermalTripBclk = n;
    else if (name == "error_bclk")
        board.model.errorBclk = n;
    else
        throw UsageError("unknown model value " + name);
}

// Runs a command that changes the board; `change` throws UsageError before anything is written.
void change(const Args& args, const std::function<void(Board&)>& apply) {
    // Shared path of the commands that modify an existing board; init alone bypasses it.
    simboard::updateBoard(args.board, [&](Board& board) {
        apply(board);
        return true;
    });
}

void run(const Args& args) {
    if (args.words.empty()) throw UsageError(kUsage);
    const std::string& command = args.words[0];
    if (command == "init") {
        expectWords(args, 1);
        expectFlags(args, false, false);
        // Writes the reference board without loading the old one, so no earlier settings or
        // counters are carried over.
        simboard::saveBoard(args.board, Board::reference());
    } else if (command == "show") {
        expectWords(args, 1);
        expectFlags(args, false, false);
        // Board and tasks are both loaded before show is entered, so a load that throws leaves no
        // half-printed report.
        show(args.board, simboard::loadBoard(args.board), simboard::loadTasks(args.board));
    } else if (command == "boot") {
        expectWords(args, 1);
        expectFlags(args, false, true);
        change(args, [&](Board& board) { args.hang ? board.bootAfterHang() : board.boot(); });
    } else if (command == "check") {
        expectWords(args, 1);
        expectFlags(args, false, false);
        std::printf("%s\n", simboard::haltName(simboard::checkHalt(args.board)));
    } else if (command == "get") {
        expectWords(args, 2);
        expectFlags(args, true, false);
        const simboard::ItemDef& d = itemArg(args.words[1]);
        const simboard::ItemValues& v = simboard::loadBoard(args.board).values(d.id);
        std::printf("%" PRIu32 "\n", args.stored ? v.stored : v.applied);
    } else if (command == "set") {
        expectWords(args, 3);
        expectFlags(args, true, false);
        const simboard::ItemDef& d = itemArg(args.words[1]);
        // Two steps: the number must fit 32 bits, then be an option of this item. With 5 options,
        // 4 passes and 5 is refused with the range "0 to 4". Both happen before the board is
        // opened for the change.
        uint32_t option = static_cast<uint32_t>(numberArg(args.words[2], 0xFFFFFFFF));
        if (!simboard::isValidOption(d, option))
            throw UsageError(args.words[2] + " is not an option of " + args.words[1] + " (0 to " +
                             std::to_string(simboard::optionCount(d) - 1) + ")");
        change(args,
               [&](Board& board) { board.setOption(d.id, option, args.stored ? SET_ITEM_STORE : SET_ITEM_APPLY); });
    } else if (command == "model") {
        expectWords(args, 3);
        expectFlags(args, false, false);
        change(args, [&](Board& board) { setModel(board, args.words[1], args.words[2]); });
    } else if (command == "cut") {
        expectWords(args, 3);
        expectFlags(args, false, false);
        // Both numbers are parsed before the update starts, so a bad second one cannot leave a new
        // boot paired with an old write. `cut 2 5` aims at the fifth write of the second boot.
        const uint64_t boot = numberArg(args.words[1], UINT64_MAX);
        const uint64_t write = numberArg(args.words[2], UINT64_MAX);
        change(args, [&](Board& board) {
            board.powerCutBoot = boot;
            board.powerCutWrite = write;
        });
    } else if (command == "msr" && args.words.size() >= 2 && args.words[1] == "get") {
        // The size test in the condition guards words[1]. A bare `msr` fails it and ends as an
        // unknown command.
        expectWords(args, 3);
        expectFlags(args, false, false);
        uint32_t reg = registerArg(args.words[2]);
        std::printf("0x%016" PRIX64 "\n", simboard::loadBoard(args.board).readRegister(reg));
    } else if (command == "msr" && args.words.size() >= 2 && args.words[1] == "set") {
        expectWords(args, 4);
        expectFlags(args, false, false);
        uint32_t reg = registerArg(args.words[2]);
        // The full 64-bit range is allowed here, as a register's value is twice as wide as its
        // number.
        uint64_t value = numberArg(args.words[3], UINT64_MAX);
        change(args, [&](Board& board) { board.writeRegister(reg, value); });
    } else {
        throw UsageError("unknown command '" + command + "'\n" + kUsage);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // parseArgs stands inside the try as well, so a bad option gets the same message form and
        // exit code as a failing command.
        run(parseArgs(argc, argv));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "simboard: %s\n", e.what());
        return 2;
    }
}
