// simboard.exe: round trips over the board file and its answers to bad input.
#include "firmware/ItemCatalog.h"
#include "sim/SimBoard.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

namespace {

using simboard::Board;

// The tool is tested from outside, through its exit code, its output and the board file it leaves.
// The fixture only names the file: it doesn't exist until a test runs init or writes it.
class SimboardTool : public ::testing::Test {
protected:
    // Leaves the exit code to the caller, for the tests that expect a failure.
    testsupport::ProcessResult run(const std::string& args) {
        return testsupport::runProcess(testsupport::binDir() + "simboard.exe " + args, 30000);
    }

    // Runs a command that must succeed and returns its output without the line end.
    std::string ok(const std::string& args) {
        // A wrong exit code fails the test but doesn't stop it. The trimming turns "33\r\n" into
        // "33", so callers compare bare values; line ends inside the output stay.
        testsupport::ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 0u) << args << ": " << r.output;
        std::string out = r.output;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }

    testsupport::BoardFixture board;
};

TEST_F(SimboardTool, RoundTrips) {
    ok("init");
    EXPECT_EQ(testsupport::readFile(board.path()), Board::reference().toIni());
    EXPECT_EQ(ok("get ITEM_BCLK"), "33");

    ok("set ITEM_BCLK 040 --stored");  // decimal, not octal
    EXPECT_EQ(ok("get --stored ITEM_BCLK"), "40");
    EXPECT_EQ(ok("get ITEM_BCLK"), "33");
    // The boot makes the stored 40 the applied option. The next line reads it by number,
    // 0x03010011 being the id of ITEM_BCLK.
    ok("boot");
    EXPECT_EQ(ok("get 0x03010011"), "40");

    // Without --stored only the applied option changes, so the stored one is still 70 below.
    ok("set 0x03020012 80");
    EXPECT_EQ(board.load().values(ITEM_VCORE).applied, 80u);
    EXPECT_EQ(ok("get --stored ITEM_VCORE"), "70");
    ok("set ITEM_SAFEBOOT 255 --stored");
    EXPECT_EQ(ok("get --stored ITEM_SAFEBOOT"), "255");

    ok("msr set 0x1A0 0x850081");
    EXPECT_EQ(ok("msr get 0x1A0"), "0x0000000000850081");
    // The clock is already at 40 from the boot above, so a threshold of 40 shows that reaching it
    // is enough to trip.
    ok("model thermal_trip_bclk 40");
    EXPECT_EQ(ok("msr get 0x19C"), "0x0000000088370140") << "applied clock 40 trips the threshold";

    // With this set, a boot after a hang discards the stored 45, and the clock comes back at 33
    // and not at 45.
    ok("model hang_drops_stored 1");
    ok("set ITEM_BCLK 45 --stored");
    ok("boot --hang");
    EXPECT_EQ(ok("get ITEM_BCLK"), "33") << "stored settings dropped";

    ok("model hang_seconds 7");
    ok("model volt_headroom 3");
    ok("set ITEM_VCORE 72");
    ok("set ITEM_WATCHDOG 8000");
    std::string shown = ok("show");
    // The pieces are looked for one by one, and the watchdog line stops before the time of the
    // last kick, which differs from run to run. Register 0x1A0 no longer holds the 0x850081
    // written above, because a boot came in between. The request count is 0 since the tool's own
    // commands aren't device requests.
    for (const char* line : {"requests: 0", "thermal_trip_bclk=40 hang_drops_stored=1 hang_seconds=7 volt_headroom=3",
                             "stable clock at the applied voltage: 53", "unstable since: 0 ms",
                             "watchdog: armed, last kick: ", "halted: none", "msr 0x1A0: 0x0000000000850089",
                             "ITEM_BCLK            0x03010011       33       33  BCLK Frequency"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
}

TEST_F(SimboardTool, CheckRecordsAHaltUntilTheNextBoot) {
    ok("init");
    EXPECT_EQ(ok("check"), "none");
    EXPECT_EQ(testsupport::readFile(board.path()), Board::reference().toIni()) << "nothing to record";
    // No waiting time, so the clock of 48 set next counts as a hang straight away.
    ok("model hang_seconds 0");
    ok("set ITEM_BCLK 48");
    EXPECT_NE(ok("show").find("halted: hang"), std::string::npos) << "what the board says now";
    // show works out the halt from the board's state but leaves the file alone; check is the
    // command that writes it down.
    EXPECT_EQ(board.load().halted, simboard::Halt::None) << "show records nothing";
    EXPECT_EQ(ok("check"), "hang");
    EXPECT_EQ(board.load().halted, simboard::Halt::Hang);
    // Changing the clock after the halt was recorded must not bring the machine back.
    ok("set ITEM_BCLK 47");
    EXPECT_EQ(ok("check"), "hang") << "recorded until the next boot";
    ok("boot --hang");
    EXPECT_EQ(ok("check"), "none");
    EXPECT_EQ(board.load().halted, simboard::Halt::None);
}

TEST_F(SimboardTool, BoardOptionNamesTheFile) {
    std::string other = board.dir().file("other.ini");
    ok("init");
    // The option is accepted before the command and after its arguments, and it goes before
    // PELLAM_BOARD: the board named there must still be the reference one at the end.
    ok("--board " + other + " init");
    ok("set ITEM_BCLK 50 --board " + other);
    EXPECT_EQ(simboard::loadBoard(other).values(ITEM_BCLK).applied, 50u);
    EXPECT_EQ(testsupport::readFile(board.path()), Board::reference().toIni());
}

TEST_F(SimboardTool, BadInputExitsWithTwoAndChangesNothing) {
    ok("init");
    // Makes the board differ from a fresh one, so a failing command that reset the file would be
    // noticed too.
    ok("set ITEM_BCLK 40");
    const std::string before = testsupport::readFile(board.path());
    // Each case has a command line and a part of the message it must give. Several numbers lie
    // just outside their range, such as 150 where 149 is the last option and 86401 where 86400 is
    // the limit.
    struct Case {
        const char* args;
        const char* message;
    } cases[] = {
        {"", "usage"},
        {"frob", "unknown command 'frob'"},
        {"get ITEM_NONE", "no item ITEM_NONE"},
        {"get 0x03010099", "no item 0x03010099"},
        {"set ITEM_BCLK 150", "150 is not an option of ITEM_BCLK (0 to 149)"},
        {"set ITEM_BCLK -1", "not a number"},
        {"set ITEM_BCLK 12abc", "not a number"},
        {"set ITEM_BCLK", "wrong number of arguments"},
        {"set ITEM_DRAM_FREQ 4 --stored", "not an option"},
        {"get --hang ITEM_BCLK", "option not valid"},
        {"boot --stored", "option not valid"},
        {"show --fast", "unknown option --fast"},
        {"msr get 0x10", "no register 0x10"},
        {"msr set 0x1A0 zz", "not a number"},
        {"msr", "unknown command"},
        {"model nothing 1", "unknown model value nothing"},
        {"model hang_drops_stored 2", "not a number"},
        {"model hang_seconds 86401", "not a number from 0 to 86400"},
        {"model volt_headroom -1", "not a number from 0 to 149"},
        {"check now", "wrong number of arguments"},
        {"--board", "--board needs a file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        testsupport::ProcessResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 2u);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(testsupport::readFile(board.path()), before);
    }
}

TEST_F(SimboardTool, MissingOrCorruptBoardFile) {
    // No init has run here. Opening the device makes a missing board, but these commands must
    // refuse and leave the folder as it is.
    for (const char* args : {"get ITEM_BCLK", "set ITEM_BCLK 40", "boot", "show", "check", "msr get 0x19C"}) {
        SCOPED_TRACE(args);
        testsupport::ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 2u);
        EXPECT_NE(r.output.find("no board file"), std::string::npos) << r.output;
        // Asks for the file itself, since a file created empty would be wrong as well.
        EXPECT_EQ(GetFileAttributesA(board.path().c_str()), INVALID_FILE_ATTRIBUTES) << "not created";
    }
    // A complete board with one unknown section added: the section must be refused, not skipped,
    // and the file kept.
    std::string corrupt = Board::reference().toIni() + "[extra]\nkey = 1\n";
    testsupport::writeFile(board.path(), corrupt);
    for (const char* args : {"get ITEM_BCLK", "set ITEM_BCLK 40 --stored", "boot", "model stable_bclk 50"}) {
        SCOPED_TRACE(args);
        testsupport::ProcessResult r = run(args);
        EXPECT_EQ(r.exitCode, 2u);
        EXPECT_NE(r.output.find("corrupt board file"), std::string::npos) << r.output;
        EXPECT_EQ(testsupport::readFile(board.path()), corrupt);
    }
    ok("init");
    EXPECT_EQ(testsupport::readFile(board.path()), Board::reference().toIni()) << "init replaces a corrupt board";
}

TEST_F(SimboardTool, ShowPrintsTheTaskListAfterTheBoard) {
    ok("init");
    // The task list is a file of its own beside the board. While it is missing, show reports 0
    // tasks.
    const std::string tasks = board.path() + ".tasks";
    std::string shown = ok("show");
    EXPECT_NE(shown.find("\r\ntasks: 0 in " + tasks), std::string::npos) << shown;

    // A line is name, program and arguments, parted by tabs; the second task has empty arguments.
    // The literal is split after \xBC because the f that follows is a hex digit and would become
    // part of the escape.
    testsupport::writeFile(tasks,
                           "TARKA ORVANE\tC:\\Pellam\\PellamSim.exe\t -contauto -aging\n"
                           "Other\tC:\\Pr\xC3\xBC"
                           "fung\\x.exe\t\n");
    shown = ok("show");
    const std::string list =
        "tasks: 2 in " + tasks +
        "\r\n"
        "task \"TARKA ORVANE\": program \"C:\\Pellam\\PellamSim.exe\" arguments \" -contauto -aging\"\r\n"
        "task \"Other\": program \"C:\\Pr\xC3\xBC"
        "fung\\x.exe\" arguments \"\"";
    // Must stop the test: with a shorter output the subtraction below would wrap round and substr
    // would throw. The list has no final line end because ok() cuts it off.
    ASSERT_GE(shown.size(), list.size());
    EXPECT_EQ(shown.substr(shown.size() - list.size()), list)
        << "the list ends the output (lines end in CR LF on a pipe)";
}

TEST_F(SimboardTool, ShowRefusesAMalformedTaskList) {
    ok("init");
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"TARKA ORVANE\tC:\\P.exe\n", "bad line 1"},
        {"A\tC:\\P.exe\t\nB\tC:\\P.exe\t-x\ty\n", "bad line 2"},
        {"\tC:\\P.exe\t\n", "bad line 1"},
        {"A\t\t -contauto\n", "bad line 1"},
        {"A\tC:\\P.exe\t -contauto\r\n", "bad line 1"},
        {"A\tC:\\P.exe\t -contauto", "does not end with a line feed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::writeFile(board.path() + ".tasks", c.text);
        testsupport::ProcessResult r = run("show");
        EXPECT_EQ(r.exitCode, 2u);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
