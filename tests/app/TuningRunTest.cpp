// The tuning run on the simulated board: the control window created in the test
// process (gui unchecked, test time 5 s, break 0), the stress programs replaced by a
// double that records its command line.
#include "RecordingScreens.h"
#include "RunFixture.h"
#include "app/CommandLine.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "app/run/Reboot.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/StressTest.h"
#include "app/run/TuningRun.h"
#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "firmware/ItemCatalog.h"
#include "sim/TaskList.h"
#include "support/BoardFixture.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

using runtest::Lines;
using testsupport::local;

class TuningRun : public runtest::RunFixture {};

constexpr uint32_t ITEM_PLL_VOLTAGE = 0x03820033;  // a board item the program does not name

// ---- Rules of a step ----

// The memo lines written while it lives.
class MemoCatcher {
public:
    MemoCatcher() : previous_(setMemoSink({[this](const AnsiString& l) { lines.push_back(l.str()); }, {}})) {}
    ~MemoCatcher() { setMemoSink(previous_); }
    Lines lines;

private:
    MemoSink previous_;
};

struct GapCase {
    int f;
    int saveback[3];
    int gap;
    const char* line;
};

// Base 100 MHz: option f runs at 100 + f MHz.
TEST(SavingGap, BandsAndTheirFloors) {
    const GapCase cases[] = {
        {60, {3, 9, 12}, 3, "saving gap is 3..."},   // 160 MHz, the top of the first band
        {61, {3, 9, 12}, 4, "saving gap is 5..."},   // floor 57: 61 - 9 = 52 is below, so 61 - 57
        {65, {3, 9, 12}, 8, "saving gap is 5..."},   // 165 MHz: 56 < 57, the gap becomes 8
        {75, {3, 9, 12}, 9, "saving gap is 5..."},   // 66 is above the floor
        {80, {3, 9, 12}, 9, "saving gap is 5..."},   // 180 MHz
        {81, {3, 9, 12}, 10, "saving gap is 7..."},  // floor 71: 81 - 12 = 69 is below
        {95, {3, 9, 12}, 12, "saving gap is 7..."},  // 83 is above the floor 71
        {-5, {1, 1, 1}, 1, "saving gap is 3..."},
    };
    for (const GapCase& c : cases) {
        SCOPED_TRACE(c.f);
        MemoCatcher memo;
        EXPECT_EQ(savingGap(c.f, 100, c.saveback), c.gap);
        EXPECT_EQ(memo.lines, Lines({c.line}));
    }
}

struct TryCase {
    int records[3];
    int current;
    int cur;
    int expectedRecords[3];
    int expectedCurrent;
    const char* line;
};

TEST(TrySlot, TakesTheFirstSlotTheClockHasRisenThreeAbove) {
    const TryCase cases[] = {
        {{64, 62, -1}, 2, 66, {64, 66, -1}, 1, "@@@@@ Current >= 3MHz: 2"},
        {{64, 62, -1}, 2, 64, {64, 62, 64}, 2, "@@@@@ Save currentTry: 3"},
        {{-1, -1, -1}, 0, 40, {40, -1, -1}, 0, "@@@@@ Save currentTry: 1"},
        {{50, 60, 70}, 2, 53, {53, -1, -1}, 0, "@@@@@ Current >= 3MHz: 1"},  // later slots freed
        {{50, 60, 70}, 1, 52, {50, 52, 70}, 1, "@@@@@ Save currentTry: 2"},  // 50 lies only 2 below
    };
    for (const TryCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::copy(std::begin(c.records), std::end(c.records), tryRecord);
        currentTry = c.current;
        MemoCatcher memo;
        takeTrySlot(c.cur);
        EXPECT_EQ(std::vector<int>(tryRecord, tryRecord + 3),
                  std::vector<int>(c.expectedRecords, c.expectedRecords + 3));
        EXPECT_EQ(currentTry, c.expectedCurrent);
        EXPECT_EQ(memo.lines, Lines({c.line}));
    }
    std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
    currentTry = 0;
}

// ---- Command lines of the stress programs ----

TEST(StressCommandLines, CpuStressGetsTheProcessorCountOrOne) {
    EXPECT_EQ(cpuStressCommandLine("C:\\p\\", 8).str(), "C:\\p\\Heatrun.exe 8");
    EXPECT_EQ(cpuStressCommandLine("C:\\p\\", 1).str(), "C:\\p\\Heatrun.exe 1");
    EXPECT_EQ(cpuStressCommandLine("C:\\p\\", 0).str(), "C:\\p\\Heatrun.exe 1");
}

TEST(StressCommandLines, OneMemoryTestPerStartedGiBTheLastWithItsBytesAndTheWindow) {
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(65566));
    const struct {
        int64_t available;
        Lines lines;
    } cases[] = {
        {3758096384,  // 3.5 GiB
         {"C:\\p\\Memprobe.exe ", "C:\\p\\Memprobe.exe ", "C:\\p\\Memprobe.exe ",
          "C:\\p\\Memprobe.exe -s536870912 -h65566"}},
        {2147483648, {"C:\\p\\Memprobe.exe ", "C:\\p\\Memprobe.exe -s1073741824 -h65566"}},
        {1073741824, {"C:\\p\\Memprobe.exe -s1073741824 -h65566"}},
        {1, {"C:\\p\\Memprobe.exe -s1 -h65566"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        Lines lines;
        for (const AnsiString& l : memoryTestCommandLines("C:\\p\\", c.available, window)) lines.push_back(l.str());
        EXPECT_EQ(lines, c.lines);
    }
}

// ---- The run ----

std::string saveLine(const std::string& item, const std::string& text) {
    return "### Save " + item + ", value: " + text;
}
std::string applyLine(const std::string& item, const std::string& text) {
    return "### Apply " + item + ", value: " + text;
}
std::string notAppliedLine(const std::string& item, const std::string& text) {
    return "### DoTuning - " + item + ", value: " + text + " - opt <= current, not apply..";
}
std::string notSavedLine(const std::string& item, const std::string& text) {
    return "$$$ SaveTuning - " + item + ", value: " + text + " - itemNotSaveVoltageCmos[idx], not save..";
}

const std::string kBclk = "BCLK Frequency(0x03010011)";
const std::string kVcore = "CPU Voltage(0x03020012)";
const std::string kVtt = "QPI/VTT Voltage(0x03020015)";
const std::string kIoh = "IOH Voltage(0x03020016)";
const std::string kDram = "DRAM Voltage(0x03020032)";
const std::string kPll = "CPU PLL Voltage(0x03820033)";

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The start of every fresh run with the test's settings.
Lines runStart() {
    return {"start do pellam.....", "setAutorun - register vista schedule task",
            saveLine("DRAM Frequency(0x03080031)", "1333(2h)"), "setDramFrequency - opt: 2",
            saveLine("Safe Boot BCLK Margin(0x03010017)", local("4.00") + "(4h)")};
}
// The end of a run that "AUTO" stops.
const Lines kRunStop = {saveLine("Safe Boot BCLK Margin(0x03010017)", "255(ffh)"),
                        "setAutorun - delete vista schedule task", "TmFile FILE_DELETE by stopNextAuto"};

// Clock 140 MHz x 20, steps of 2 MHz, saving gap 1: the first step stores no safe
// clock (139 MHz is below the start); the end of each passed test stores the safe
// clock below the clock that passed (141, 143 MHz) with its tuning list, and the next
// step stores it again; each step applies the list of its next clock.
TEST_F(TuningRun, AutoWithVoltageTuningStoresTheSafeClocksAndTheirListsAndAppliesEachStepsList) {
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    EXPECT_EQ(f.Button4->Caption().str(), "Stop");
    ASSERT_TRUE(guitest::pumpUntil([&] { return f.tmrStopCalibrate->Enabled(); }, 20000));
    EXPECT_EQ(f.tmrStopCalibrate->Interval(), 5000u) << "the test time";
    ASSERT_TRUE(endStressTest(f, 3));
    ASSERT_TRUE(endStressTest(f, 6));
    ASSERT_TRUE(applied(ITEM_BCLK, 46, 20000)) << "three steps";
    ASSERT_TRUE(guitest::pumpUntil([&] { return !f.Button1->Enabled() && f.tmrStopCalibrate->Enabled(); }, 5000));
    ASSERT_TRUE(childrenRecorded(9));
    f.Button4->Click();
    EXPECT_EQ(f.Button4->Caption().str(), "Auto");
    EXPECT_FALSE(autoMode);

    Lines expected = runStart();
    // A step and the test's end that passes its clock store the same safe clock: the
    // step finds the list stored already.
    const auto storedAgain = [](const std::string& bclk, const std::string& vcore) {
        return Lines{saveLine(kBclk, bclk),
                     notSavedLine(kVcore, vcore),
                     notSavedLine(kVtt, local("1.170") + "(7h)"),
                     notSavedLine(kIoh, local("1.120") + "(1h)"),
                     notSavedLine(kDram, local("1.510") + "(1h)"),
                     notSavedLine(kPll, "Auto(0h)")};
    };
    const Lines steps = join({
        // Step 1: 140 -> 142 MHz, the list of 2840 MHz applied.
        {applyLine(kVcore, local("1.175") + "(4bh)"), applyLine(kVtt, local("1.170") + "(7h)"),
         applyLine(kIoh, local("1.120") + "(1h)"), applyLine(kDram, local("1.510") + "(1h)"),
         notAppliedLine(kPll, "Auto(0h)"), applyLine(kBclk, local("142.00") + "(2ah)"),
         // Its test passes: safe clock 141 MHz and the list of 2820 MHz stored.
         saveLine(kBclk, local("141.00") + "(29h)"), saveLine(kVcore, local("1.170") + "(4ah)"),
         saveLine(kVtt, local("1.170") + "(7h)"), saveLine(kIoh, local("1.120") + "(1h)"),
         saveLine(kDram, local("1.510") + "(1h)"), saveLine(kPll, "Auto(0h)")},
        // Step 2: the same safe clock; 2880 MHz applied.
        storedAgain(local("141.00") + "(29h)", local("1.170") + "(4ah)"),
        {applyLine(kVcore, local("1.180") + "(4ch)"), applyLine(kVtt, local("1.180") + "(8h)"),
         notAppliedLine(kIoh, local("1.120") + "(1h)"), notAppliedLine(kDram, local("1.510") + "(1h)"),
         notAppliedLine(kPll, "Auto(0h)"), applyLine(kBclk, local("144.00") + "(2ch)"),
         // Its test passes: 143 MHz and the list of 2860 MHz, where not stored since the
         // last raise.
         saveLine(kBclk, local("143.00") + "(2bh)"), saveLine(kVcore, local("1.175") + "(4bh)"),
         saveLine(kVtt, local("1.170") + "(7h)"), notSavedLine(kIoh, local("1.120") + "(1h)"),
         notSavedLine(kDram, local("1.510") + "(1h)"), notSavedLine(kPll, "Auto(0h)")},
        // Step 3: 2920 MHz applied; its test is stopped.
        storedAgain(local("143.00") + "(2bh)", local("1.175") + "(4bh)"),
        {applyLine(kVcore, local("1.185") + "(4dh)"), notAppliedLine(kVtt, local("1.180") + "(8h)"),
         notAppliedLine(kIoh, local("1.120") + "(1h)"), applyLine(kDram, local("1.520") + "(2h)"),
         notAppliedLine(kPll, "Auto(0h)"), applyLine(kBclk, local("146.00") + "(2eh)")},
    });
    expected.insert(expected.end(), steps.begin(), steps.end());
    expected.insert(expected.end(), kRunStop.begin(), kRunStop.end());
    EXPECT_EQ(logLines(), expected);

    EXPECT_EQ(values(ITEM_BCLK).stored, 43u);
    EXPECT_EQ(values(ITEM_VCORE).stored, 75u);
    EXPECT_EQ(values(ITEM_VOLTAGE_4).stored, 7u);
    EXPECT_EQ(values(ITEM_VOLTAGE_3).stored, 1u);
    EXPECT_EQ(values(ITEM_VOLTAGE_2).stored, 1u);
    EXPECT_EQ(values(ITEM_VCORE).applied, 77u);
    EXPECT_EQ(values(ITEM_VOLTAGE_2).applied, 2u);
    EXPECT_EQ(values(ITEM_SAFEBOOT).stored, 255u);
    // Every step starts from slot 0: it holds the clock of the last step.
    EXPECT_EQ(testsupport::readFile(programFileName(".try0").str()).size(), 44u);
    EXPECT_EQ(GetFileAttributesA(programFileName(".try1").c_str()), INVALID_FILE_ATTRIBUTES);
    // The test stop recorded the clock of the test it ended.
    EXPECT_EQ(readLastWorkingFsb(settingsFileName()), 46);
    EXPECT_EQ(GetFileAttributesA(programFileName(".igr").c_str()), INVALID_FILE_ATTRIBUTES);

    // Three stress tests: one CPU stress program and two memory tests (1.5 GiB) each.
    const std::string folder = programFolder().str();
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    const std::string heatrun = folder + "Heatrun.exe " + std::to_string(system.dwNumberOfProcessors);
    const std::string whole = folder + "Memprobe.exe ";
    const std::string half =
        folder + "Memprobe.exe -s536870912 -h" + std::to_string(reinterpret_cast<uintptr_t>(f.Handle()));
    bool allEnded = false;
    const auto children = childCommandLines(&allEnded);
    Lines expectedChildren = {heatrun, heatrun, heatrun, whole, whole, whole, half, half, half};
    std::sort(expectedChildren.begin(), expectedChildren.end());
    EXPECT_EQ(children, expectedChildren);
    EXPECT_TRUE(allEnded);
}

// A negative step lowers the clock; without voltage tuning the current voltages are
// stored once at the start and nothing is applied but the clock. No safe clock lies
// at or above the start clock, so none is stored.
TEST_F(TuningRun, AutoWithoutVoltageTuningAndANegativeStep) {
    TfrmPellamMain& f = create(-2, false);
    f.Button4->Click();
    ASSERT_TRUE(endStressTest(f, 3));
    ASSERT_TRUE(applied(ITEM_BCLK, 36, 20000)) << "two steps";
    f.Button4->Click();

    Lines expected = runStart();
    const Lines rest = {saveLine(kVcore, local("1.150") + "(46h)"),
                        saveLine(kVtt, local("1.150") + "(5h)"),
                        saveLine(kIoh, local("1.100") + "(0h)"),
                        saveLine(kDram, local("1.500") + "(0h)"),
                        saveLine(kPll, "Auto(0h)"),
                        "prepareAuto - getCurrentOption(0x03020012): 70 == item.dwDefaultValue: 70, set +1",
                        saveLine(kVcore, local("1.155") + "(47h)"),
                        applyLine(kBclk, local("138.00") + "(26h)"),
                        applyLine(kBclk, local("136.00") + "(24h)")};
    expected.insert(expected.end(), rest.begin(), rest.end());
    expected.insert(expected.end(), kRunStop.begin(), kRunStop.end());
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(values(ITEM_BCLK).stored, 33u) << "the board's own";
    EXPECT_EQ(values(ITEM_VCORE).stored, 71u);
    EXPECT_EQ(values(ITEM_VCORE).applied, 70u);
}

// The step waits for a watchdog kick that never comes (the box was checked after the
// test start, so the watchdog thread never runs): "Stop" ends it there, and its clock
// never reaches the firmware.
TEST_F(TuningRun, StopDuringAStepLeavesNoWriteOfItAfterTheStop) {
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    f.cbWatchdog->SetChecked(true);  // before the step reads it on the main thread
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            const Lines memo = [&] {
                Lines l;
                for (int i = 0; i < f.Memo1->Lines()->Count(); ++i) l.push_back(f.Memo1->Lines()->Strings(i).str());
                return l;
            }();
            return std::find(memo.begin(), memo.end(), "Set tuning data....2840 MHz") != memo.end();
        },
        10000));
    guitest::pumpUntil([] { return false; }, 500);
    f.Button4->Click();
    const simboard::Board atStop = board_->load();
    // The kick comes after all: a step still waiting would now apply its clock.
    HANDLE kick = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ORVANE_WATCH_DOG");
    ASSERT_NE(kick, nullptr);
    SetEvent(kick);
    CloseHandle(kick);
    EXPECT_EQ(WaitForSingleObject(f.run().stepThread(), 0), WAIT_OBJECT_0) << "the stop has ended the step";
    const simboard::Board later = board_->load();
    for (const simboard::ItemDef& d : simboard::boardItems()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(later.values(d.id).applied, atStop.values(d.id).applied);
        EXPECT_EQ(later.values(d.id).stored, atStop.values(d.id).stored);
    }
    EXPECT_EQ(later.values(ITEM_BCLK).applied, 40u);
    EXPECT_EQ(later.values(ITEM_SAFEBOOT).stored, 255u);
    const Lines log = logLines();
    EXPECT_EQ(std::count(log.begin(), log.end(), applyLine(kBclk, local("142.00") + "(2ah)")), 0);
    EXPECT_EQ(Lines(log.end() - 3, log.end()), kRunStop);
    EXPECT_FALSE(f.tmrTakeABreak->Enabled());
}

TEST_F(TuningRun, AutoDuringAResumeCountdownCancelsItAndStartsNothing) {
    TfrmPellamMain& f = create(2, true);
    f.tmrStartAuto->SetEnabled(true);
    f.tmrStartCountDown->SetEnabled(true);
    f.Button4->SetEnabled(false);
    f.Button4->Click();
    EXPECT_FALSE(f.tmrStartAuto->Enabled());
    EXPECT_FALSE(f.tmrStartCountDown->Enabled());
    EXPECT_TRUE(f.Button4->Enabled());
    EXPECT_EQ(f.Button4->Caption().str(), "AUTO");
    EXPECT_FALSE(f.run().testing);
    EXPECT_FALSE(autoMode);
    guitest::pumpUntil([] { return false; }, 300);
    EXPECT_EQ(GetFileAttributesA(programFileName(".aging.log").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(values(ITEM_BCLK).applied, 40u);
}

// A manual test (no AUTO): stopping it during its stress test ends the test at once,
// starts no break and ends the stress programs.
TEST_F(TuningRun, StopDuringATestEndsItWithoutABreak) {
    TfrmPellamMain& f = create(2, true);
    f.Button2->Click();
    ASSERT_TRUE(guitest::pumpUntil([&] { return f.tmrStopCalibrate->Enabled(); }, 5000));
    ASSERT_TRUE(childrenRecorded(3));
    f.Button2->Click();
    EXPECT_FALSE(f.run().testing);
    EXPECT_EQ(f.Button2->Caption().str(), "Test");
    EXPECT_FALSE(f.tmrStopCalibrate->Enabled());
    EXPECT_FALSE(f.tmrTakeABreak->Enabled());
    EXPECT_TRUE(f.Button1->Enabled());
    EXPECT_EQ(f.ProgressBar1->Position(), 5);
    EXPECT_EQ(readLastWorkingFsb(settingsFileName()), 42);
    // No thread of the test is left to start a break later.
    EXPECT_EQ(WaitForSingleObject(f.run().stepThread(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(f.run().stressStartThread(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(values(ITEM_BCLK).stored, 33u) << "no safe clock without AUTO";
    bool allEnded = false;
    EXPECT_EQ(childCommandLines(&allEnded).size(), 3u);
    EXPECT_TRUE(allEnded);
}

// The clock cannot be read when the second step starts (the first one raised it to
// 142 MHz): that step writes nothing, neither clock nor voltages, and the run ends as
// its Stop would, the firmware keeping the safe clock stored for the next boot (141
// MHz, stored when the first step's test passed).
TEST_F(TuningRun, FailedClockReadWritesNothingAndEndsTheRunAtTheStoredSafeClock) {
    board_->setOptions({{ITEM_BCLK, 38}}, SET_ITEM_STORE);
    TfrmPellamMain& f = create(2, true);
    f.udBreak->SetPosition(3);
    f.Button4->Click();
    ASSERT_TRUE(applied(ITEM_BCLK, 42, 20000));
    ASSERT_TRUE(endStressTest(f, 3));
    ASSERT_TRUE(guitest::pumpUntil([&] { return f.tmrTakeABreak->Enabled(); }, 15000));
    simboard::failItemReads(ITEM_BCLK);
    const simboard::Board before = board_->load();
    const bool ended = guitest::pumpUntil([&] { return !f.run().testing; }, 10000);
    simboard::failItemReads(0);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(autoMode);
    const simboard::Board after = board_->load();
    for (const simboard::ItemDef& d : simboard::boardItems()) {
        if (d.id == ITEM_SAFEBOOT) continue;  // the stop's
        SCOPED_TRACE(d.name);
        EXPECT_EQ(after.values(d.id).applied, before.values(d.id).applied);
        EXPECT_EQ(after.values(d.id).stored, before.values(d.id).stored);
    }
    EXPECT_EQ(after.values(ITEM_BCLK).applied, 42u);
    EXPECT_EQ(after.values(ITEM_BCLK).stored, 41u);
    Lines tail = {"***** getCurrentOption - BCLK Frequency(0x03010011) cannot be read, not written..",
                  "***** pellam terminate at the stored safe clock.."};
    tail.insert(tail.end(), kRunStop.begin(), kRunStop.end());
    const Lines log = logLines();
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(Lines(log.end() - tail.size(), log.end()), tail);
    EXPECT_TRUE(simboard::loadTasks(board_->path()).empty()) << "no restart entry";
}

// The Stop button of the progress screens: its window closes and the run stops.
TEST_F(TuningRun, StopFromTheProgressScreensStopsTheRun) {
    RecordingScreens screens;
    progressScreens = &screens;
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    ASSERT_TRUE(f.run().testing);
    uiSafe->stopFromGui();
    progressScreens = nullptr;
    EXPECT_EQ(screens.calls, std::vector<std::string>({"closeStop"}));
    EXPECT_FALSE(f.run().testing);
    EXPECT_FALSE(autoMode);
    EXPECT_EQ(f.Button4->Caption().str(), "Auto");
    const Lines log = logLines();
    EXPECT_EQ(Lines(log.end() - 3, log.end()), kRunStop);
}

// Stop on the progress screens ends the program (closes the control window) only
// when it was started with "closebystop"; the run stops either way.
TEST_F(TuningRun, StopFromTheProgressScreensClosesTheControlWindowOnlyWithCloseByStop) {
    for (bool close : {false, true}) {
        SCOPED_TRACE(close);
        RecordingScreens screens;
        progressScreens = &screens;
        TfrmPellamMain& f = create(2, true);
        f.Show();
        f.Button4->Click();
        ASSERT_TRUE(f.run().testing);
        closeByStop = close;
        uiSafe->stopFromGui();
        closeByStop = false;
        progressScreens = nullptr;
        EXPECT_EQ(screens.calls, std::vector<std::string>({"closeStop"}));
        EXPECT_FALSE(f.run().testing);
        EXPECT_NE(f.Visible(), close);
        const Lines log = logLines();
        EXPECT_EQ(log.back() == "!!!!! setWatchdog - stop watchdog................", close)
            << "the control window's close stops the watchdog";
    }
}

// With no run and no countdown, Stop only closes the presentation.
TEST_F(TuningRun, StopFromTheProgressScreensStartsNothingWhenNothingRuns) {
    RecordingScreens screens;
    progressScreens = &screens;
    TfrmPellamMain& f = create(2, true);
    uiSafe->stopFromGui();
    progressScreens = nullptr;
    EXPECT_EQ(screens.calls, std::vector<std::string>({"closeStop"}));
    EXPECT_FALSE(f.run().testing);
    EXPECT_FALSE(autoMode);
    EXPECT_EQ(f.Button4->Caption().str(), "AUTO");
    EXPECT_EQ(GetFileAttributesA(programFileName(".aging.log").c_str()), INVALID_FILE_ATTRIBUTES);
}

// ---- The user's system settings ----

const char kCrashControlKey[] = "SYSTEM\\CurrentControlSet\\Control\\CrashControl";

// "CrashDumpEnabled" as a DWORD; -1 when it is missing or no DWORD.
long long crashDumpEnabled() {
    DWORD value = 0, size = sizeof value;
    return RegGetValueA(HKEY_LOCAL_MACHINE, kCrashControlKey, "CrashDumpEnabled", RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS
               ? value
               : -1;
}

void setCrashDumpEnabledTo(DWORD value) {
    ASSERT_EQ(
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, kCrashControlKey, "CrashDumpEnabled", REG_DWORD, &value, sizeof value),
        ERROR_SUCCESS);
}

Lines memoOf(const TfrmPellamMain& f) {
    Lines lines;
    for (int i = 0; i < f.Memo1->Lines()->Count(); ++i) lines.push_back(f.Memo1->Lines()->Strings(i).str());
    return lines;
}

// The last test of a run never stops when the window closes during it: the end of
// the run gives the user's value back all the same.
TEST_F(TuningRun, ClosingTheWindowDuringATestGivesTheUsersSettingsBack) {
    setCrashDumpEnabledTo(7);
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    ASSERT_TRUE(f.run().testing);
    EXPECT_EQ(crashDumpEnabled(), 0);
    f.Close();
    EXPECT_FALSE(autoMode);
    EXPECT_EQ(crashDumpEnabled(), 7);
    EXPECT_EQ(GetFileAttributesA(programFileName(".restore").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A registry write that fails in a run is a memo line, never a message box: the run
// goes on, and the value stays remembered for the stop.
TEST_F(TuningRun, RefusedRegistryWriteIsAMemoLineAndTheRunGoesOn) {
    setCrashDumpEnabledTo(7);
    testsupport::ReadOnlyKey readOnly(kCrashControlKey);
    ASSERT_TRUE(readOnly.ok());

    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    const std::string refused =
        "***** Failed to open key 'HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\CrashControl'";
    const Lines memo = memoOf(f);
    EXPECT_NE(std::find(memo.begin(), memo.end(), refused), memo.end());
    EXPECT_TRUE(f.run().testing);
    ASSERT_TRUE(applied(ITEM_BCLK, 42, 10000)) << "the step goes on";

    readOnly.restore();
    f.Button4->Click();
    EXPECT_EQ(crashDumpEnabled(), 7);
    EXPECT_EQ(GetFileAttributesA(programFileName(".restore").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A step whose try cannot be recorded (a folder where its file belongs) would let the
// machine hang and restart for ever: the run ends as when all tries are used, applies
// no clock and concludes.
TEST_F(TuningRun, TryThatCannotBeRecordedEndsTheRunAsAllTriesUsed) {
    const std::string slot0 = programFileName(".try0").str();
    ASSERT_TRUE(CreateDirectoryA(slot0.c_str(), nullptr));
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    const bool concluded = guitest::pumpUntil([] { return completeReason == 1; }, 10000);
    RemoveDirectoryA(slot0.c_str());
    ASSERT_TRUE(concluded);
    EXPECT_FALSE(f.run().testing);
    EXPECT_FALSE(autoMode);
    EXPECT_FALSE(continueAuto);
    const Lines memo = memoOf(f);
    const Lines lines = {"***** cannot write file: " + slot0, "", "", "***** stop pellam.........."};
    EXPECT_NE(std::search(memo.begin(), memo.end(), lines.begin(), lines.end()), memo.end())
        << testing::PrintToString(memo);
    EXPECT_TRUE(guitest::pumpUntil(
        [] { return GetFileAttributesA(programFileName(".sav").c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000))
        << "the conclusion follows";
    completeReason = 0;
    EXPECT_EQ(values(ITEM_BCLK).applied, 40u) << "no clock applied";
    const Lines log = logLines();
    EXPECT_NE(std::search(log.begin(), log.end(), kRunStop.begin(), kRunStop.end()), log.end());
}

UINT rebootFlags = 0;
BOOL WINAPI recordReboot(UINT flags, DWORD) {
    rebootFlags = flags;
    return TRUE;
}

// The thermal reboot: the run stops, the restart entry comes back without " -aging"
// and stays with the thermal marker, the machine is asked to reboot, and the window
// closes.
TEST_F(TuningRun, ThermalRebootStopsTheRunKeepsTheRestartEntryAndReboots) {
    rebootRequest = recordReboot;
    rebootFlags = 0;
    TfrmPellamMain& f = create(2, true);
    f.Show();
    f.Button5->Click();  // an aging run
    ASSERT_TRUE(f.run().testing);
    const std::vector<simboard::Task> before = simboard::loadTasks(board_->path());
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].arguments, " -contauto -aging") << "the aging run's restart entry";
    uiSafe->tmReboot();
    rebootRequest = ExitWindowsEx;
    EXPECT_EQ(rebootFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
    EXPECT_FALSE(f.run().testing);
    EXPECT_FALSE(autoMode);
    EXPECT_TRUE(keepAutorun);
    const Lines log = logLines();
    EXPECT_EQ(TmFile(FILE_CHECK), 1);
    EXPECT_FALSE(f.Visible()) << "closed";
    const std::vector<simboard::Task> tasks = simboard::loadTasks(board_->path());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name, "TARKA ORVANE");
    EXPECT_EQ(tasks[0].program, programFileName(".exe").str());
    EXPECT_EQ(tasks[0].arguments, " -contauto");
    const Lines tail = {saveLine("Safe Boot BCLK Margin(0x03010017)", "255(ffh)"),
                        "setAutorun - delete vista schedule task",
                        "TmFile FILE_DELETE by stopNextAuto",
                        "setAutorun - register vista schedule task",
                        "TmFile - FILE_CREATE",
                        saveLine("Safe Boot BCLK Margin(0x03010017)", "255(ffh)"),
                        "!!!!! setWatchdog - stop watchdog................"};
    EXPECT_EQ(Lines(log.end() - 7, log.end()), tail);
    keepAutorun = false;
    setAutorun(false, 0);
}

BOOL WINAPI refuseReboot(UINT, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// A refused reboot and a stress program that cannot start are logged with their error.
TEST_F(TuningRun, RefusedRebootAndAStressProgramThatCannotStartAreLogged) {
    const std::string denied =
        SysErrorMessage(ERROR_ACCESS_DENIED).str() + " (" + std::to_string(ERROR_ACCESS_DENIED) + ")";
    rebootRequest = refuseReboot;
    rebootSystem();
    rebootRequest = ExitWindowsEx;

    const std::string program = programFolder().str() + "Heatrun.exe";
    const std::string away = program + ".away";
    ASSERT_TRUE(MoveFileA(program.c_str(), away.c_str()));
    startCpuStress(2);
    stopCpuStress();
    ASSERT_TRUE(MoveFileA(away.c_str(), program.c_str()));
    EXPECT_EQ(logLines(), Lines({"***** ExitWindowsEx failed: " + denied,
                                 "***** CreateProcessA " + program +
                                     " 2 failed: " + SysErrorMessage(ERROR_FILE_NOT_FOUND).str() + " (2)"}));
    EXPECT_TRUE(recordFiles().empty());
}

}  // namespace

// ---- A stress program's wrong result ----

// The stress program doubles report a wrong result at their start.
class StressError : public runtest::RunFixture {
protected:
    static constexpr char kReport[] = "Heatrun.exe: thread 3: wrong floating-point result";
    void SetUp() override {
        RunFixture::SetUp();
        SetEnvironmentVariableA("PELLAM_CHILD_REPORT", kReport);
        rebootRequest = recordReboot;
        rebootFlags = 0;
    }
    void TearDown() override {
        SetEnvironmentVariableA("PELLAM_CHILD_REPORT", nullptr);
        rebootRequest = ExitWindowsEx;
        RunFixture::TearDown();
        keepAutorun = false;
        setAutorun(false, 0);
    }
};

// In a run the step fails as a hang at its clock would: its clock never counts as
// working, the log names the program and what it found, and the machine reboots
// with the restart entry kept as it was (" -aging" in an aging run) and no marker.
TEST_F(StressError, InARunTheStepFailsAndTheMachineRebootsWithTheRestartEntryKept) {
    for (const bool aging : {false, true}) {
        SCOPED_TRACE(aging ? "aging" : "AUTO");
        SetUp();
        board_->setOptions({{ITEM_BCLK, 40}}, SET_ITEM_STORE);  // as the machine booted
        TfrmPellamMain& f = create(2, false);
        f.Show();
        (aging ? f.Button5 : f.Button4)->Click();
        ASSERT_TRUE(guitest::pumpUntil([] { return rebootFlags != 0; }, 20000));
        EXPECT_EQ(rebootFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
        EXPECT_FALSE(f.run().testing);
        EXPECT_FALSE(f.Visible()) << "closed";
        EXPECT_EQ(readLastWorkingFsb(settingsFileName()), 40) << "42 never counts as working";
        EXPECT_EQ(values(ITEM_BCLK).applied, 42u);
        EXPECT_EQ(values(ITEM_BCLK).stored, 40u) << "the next boot's clock";
        EXPECT_EQ(testsupport::readFile(programFileName(".try0").str()).size(), 40u) << "the try counted";
        const Lines log = logLines();
        EXPECT_NE(std::find(log.begin(), log.end(), std::string("***** stress test error: ") + kReport), log.end());
        EXPECT_EQ(std::count(log.begin(), log.end(), "setAutorun - delete vista schedule task"), 0);
        const std::vector<simboard::Task> tasks = simboard::loadTasks(board_->path());
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].arguments, aging ? " -contauto -aging" : " -contauto");
        EXPECT_EQ(GetFileAttributesA(programFileName(".tm").c_str()), INVALID_FILE_ATTRIBUTES);
        bool memoOk = false;
        for (int i = 0; i < f.Memo1->Lines()->Count(); ++i) memoOk |= f.Memo1->Lines()->Strings(i).str() == "OK....";
        EXPECT_FALSE(memoOk);
        bool allEnded = false;
        childCommandLines(&allEnded);
        EXPECT_TRUE(allEnded);
        TearDown();
    }
}

// A manual test just ends, without a working clock and without a reboot.
TEST_F(StressError, AManualTestEndsWithoutAWorkingClock) {
    TfrmPellamMain& f = create(2, false);
    f.Button2->Click();
    ASSERT_TRUE(guitest::pumpUntil([&] { return !f.run().testing; }, 20000));
    EXPECT_EQ(f.Button2->Caption().str(), "Test");
    EXPECT_EQ(values(ITEM_BCLK).applied, 42u);
    EXPECT_NE(readLastWorkingFsb(settingsFileName()), 42);
    EXPECT_EQ(rebootFlags, 0u);
    EXPECT_FALSE(f.tmrTakeABreak->Enabled());
    const Lines log = logLines();
    EXPECT_NE(std::find(log.begin(), log.end(), std::string("***** stress test error: ") + kReport), log.end());
}

// ---- A hang between a passed test and the next step ----

// The test's end stores the safe clock below the clock that passed before it
// records that clock as working: a hang in the break before the next step is
// resumed as a hang (the booted clock is the one the run expects), not taken for
// dropped settings.
TEST_F(TuningRun, AHangAfterAPassedTestIsResumedAsAHang) {
    board_->setOptions({{ITEM_BCLK, 40}}, SET_ITEM_STORE);  // as the machine booted
    TfrmPellamMain& f = create(2, false);
    f.udBreak->SetPosition(30);
    f.Button4->Click();
    ASSERT_TRUE(endStressTest(f, 3));
    ASSERT_TRUE(guitest::pumpUntil([&] { return f.tmrTakeABreak->Enabled(); }, 20000)) << "the first test passed";
    EXPECT_EQ(readLastWorkingFsb(settingsFileName()), 42);
    EXPECT_EQ(values(ITEM_BCLK).stored, 41u) << "42 minus the gap of 1";
    // The machine hangs in the break and boots again.
    form_.reset();
    frmPellamMain = nullptr;
    autoMode = false;
    simboard::updateBoard(board_->path(), [](simboard::Board& b) {
        b.boot();
        return true;
    });
    TfrmPellamMain& again = construct({"nowatchdog", "-contauto"});
    EXPECT_EQ(completeReason, 0);
    EXPECT_TRUE(again.run().continuing);
    const Lines log = logLines();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("TForm1::FormCreate: current:", 0) == 0; }),
              0);
    continueAuto = false;
    keepAutorun = false;
    setAutorun(false, 0);
}
