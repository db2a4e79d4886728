// A start after a restart ("contauto"): the resume decision over the markers, the
// settings the firmware kept and the try slots; the countdown; the conclusion.
// Board: option f runs at 100 + f MHz, default option 33; saving gap 3.
#include "ProgramLog.h"
#include "RecordingScreens.h"
#include "RunFixture.h"
#include "app/Settings.h"
#include "app/run/Reboot.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/UiSafe.h"
#include "sim/TaskList.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

namespace {

using runtest::Lines;
using testsupport::local;

UINT rebootFlags = 0;
BOOL WINAPI recordReboot(UINT flags, DWORD) {
    rebootFlags = flags;
    return TRUE;
}

std::string mhz(const char* text) {
    return local(text) + "MHz";
}

const Lines kStop = {"### Save Safe Boot BCLK Margin(0x03010017), value: 255(ffh)",
                     "setAutorun - delete vista schedule task", "TmFile FILE_DELETE by stopNextAuto"};
const Lines kMarker = {"TmFile - FILE_CHECK", "***** FILE_CHECK.. checked...", "TmFile - FILE_DELETE"};

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Resume : public runtest::RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        agingMode = 0;
        completeReason = 0;
        continueAuto = false;
        currentTry = 0;
        std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
        rebootFlags = 0;
        rebootRequest = recordReboot;
    }
    void TearDown() override {
        rebootRequest = ExitWindowsEx;
        RunFixture::TearDown();
        agingMode = 0;
        completeReason = 0;
        continueAuto = false;
    }

    // A restart: the booted clock, the settings (test time 5 s, break 0, gap 3), the
    // last working clock, the markers and the try files as a run left them.
    TfrmPellamMain& restart(int booted, int lastWorking, bool warmboot, bool marker, std::vector<int> tries,
                            std::vector<AnsiString> switches) {
        board_->setOptions({{ITEM_BCLK, static_cast<uint32_t>(booted)}});
        Settings s;
        s.testSec = 5;
        s.breakSec = 0;
        s.saveback = 3;
        s.warmboot = warmboot;
        writeSettings(settingsFileName(), s);
        writeLastWorkingFsb(settingsFileName(), lastWorking);
        if (marker) testsupport::writeFile(programFileName(".tm").str(), "");
        testsupport::writeFile(programFileName(".igr").str(), "");
        for (size_t i = 0; i < tries.size(); ++i)
            testsupport::writeFile(programFileName((".try" + std::to_string(i)).c_str()).str(),
                                   std::string(static_cast<size_t>(tries[i]), '\0'));
        switches.insert(switches.begin(), "nowatchdog");
        return construct(switches);
    }

    // The memo from the decision's first line on, without the firmware layer's lines
    // of each save (" ** ...", "### ...").
    static Lines decisionMemo(TfrmPellamMain& f) {
        Lines lines;
        for (int i = 0; i < f.Memo1->Lines()->Count(); ++i) {
            const std::string line = f.Memo1->Lines()->Strings(i).str();
            if (line.rfind(" ** ", 0) != 0 && line.rfind("### ", 0) != 0) lines.push_back(line);
        }
        const auto from = std::find(lines.begin(), lines.end(), "Will continue pellam progress.............");
        return Lines(from, lines.end());
    }
    static Lines log() { return programLogTexts(programFileName(".aging.log").str()); }
    static bool exists(const char* ext) {
        return GetFileAttributesA(programFileName(ext).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

// A table of cases for a parameterised test of the fixture.
template <class Case>
class ResumeCases : public Resume, public testing::WithParamInterface<Case> {};

struct ConcludeCase {
    const char* name;
    int booted;
    bool marker;
    std::vector<int> tries;
    int reason;
    Lines log;
    Lines memoTail;  // after "Will continue ..." and the gap line
};

// The restart entry in the machine's task list, as setAutorun registered it.
bool entryRegistered() {
    return !simboard::loadTasks(simboard::boardPath()).empty();
}

void PrintTo(const ConcludeCase& c, std::ostream* os) {
    *os << c.name;
}

// No aging: dropped settings, the thermal marker, both, and all tries used conclude
// the run.
std::vector<ConcludeCase> concludeCases() {
    const std::string dropped = "TForm1::FormCreate: current: 50 < shouldSave: 57";
    const Lines marker = {"TmFile - FILE_CHECK", "***** FILE_CHECK.. checked..."};
    return {
        {"dropped",
         50,
         false,
         {},
         3,
         {dropped, "***** ec reset.. tuning complete..."},
         {"***** ec reset, pellam terminate.."}},
        {"marker",
         57,
         true,
         {},
         4,
         join({marker, {"***** tm reboot.. tuning complete..."}}),
         {"***** tm reboot, pellam terminate.."}},
        {"both: the thermal reason wins",
         50,
         true,
         {},
         4,
         join({{dropped}, marker, {"***** tm reboot.. tuning complete..."}}),
         {"***** tm reboot, pellam terminate.."}},
        {"all tries used",
         57,
         false,
         {57, 60, 58},
         1,
         {},
         {"No. 1 - frequency: " + mhz("160.00"), "No. 2 - frequency: " + mhz("158.00"),
          "No. 3 - frequency: " + mhz("157.00"), "", "", "***** stop pellam.........."}},
    };
}

using ResumeConcludes = ResumeCases<ConcludeCase>;

// The run stops only at the end of the conclusion: until then the restart entry and
// the marker stay, so that a start that is cut short (the window gone without
// closing, as at a power cut) concludes again for the same reason.
TEST_P(ResumeConcludes, OnDroppedSettingsTheMarkerOrAllTriesUsedAndStopsTheRunLast) {
    const ConcludeCase& c = GetParam();
    setAutorun(true, 0);
    RecordingScreens screens;
    progressScreens = &screens;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "the start after a cut");
        DeleteFileA(programFileName(".aging.log").c_str());
        TfrmPellamMain& f = restart(c.booted, 60, true, c.marker && start == 0, c.tries, {"-contauto"});
        EXPECT_EQ(completeReason, c.reason);
        EXPECT_FALSE(continueAuto);
        EXPECT_FALSE(f.run().continuing);
        EXPECT_FALSE(f.tmrStartAuto->Enabled());
        EXPECT_EQ(log(), c.log);
        EXPECT_EQ(decisionMemo(f),
                  join({{"Will continue pellam progress.............", "saving gap is 3..."}, c.memoTail}));
        EXPECT_EQ(exists(".tm"), c.marker);
        EXPECT_FALSE(exists(".igr"));
        EXPECT_TRUE(entryRegistered());
        EXPECT_EQ(rebootFlags, 0u);
        if (start == 0) {
            form_.reset();  // the power fails before the conclusion
            frmPellamMain = nullptr;
            completeReason = 0;
            continue;
        }
        DeleteFileA(programFileName(".aging.log").c_str());
        f.tmrDirectTimer(&f);
        EXPECT_EQ(screens.calls, Lines({"showComplete"}));
        EXPECT_EQ(testsupport::readFile(programFileName(".sav").str()).size(), 4096u);
        const Lines end = c.marker ? join({kStop, {"TmFile - FILE_DELETE"}}) : kStop;
        EXPECT_EQ(log(), end) << "the run stops after the snapshot";
        EXPECT_FALSE(entryRegistered());
        EXPECT_FALSE(exists(".tm"));
    }
    progressScreens = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeConcludes, testing::ValuesIn(concludeCases()));

struct ContinueCase {
    const char* name;
    int booted;
    int lastWorking;
    bool warmboot;
    bool marker;
    std::vector<int> tries;
    std::vector<AnsiString> switches;
    int currentTry;
    int seconds;
    Lines log;
    Lines memo;
};

void PrintTo(const ContinueCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ContinueCase> continueCases() {
    const std::string gap = "saving gap is 3...";
    const std::string will = "Will continue pellam progress.............";
    return {
        {"warmboot unchecked: dropped settings and the marker ignored, the marker deleted",
         50,
         60,
         false,
         true,
         {57, 60},
         {"-contauto"},
         2,
         60,
         join({{"TForm1::FormCreate: current: 50 < shouldSave: 57"},
               kMarker,
               {"restart, boot frequency: " + mhz("150.00") + ", last overclocking: " + mhz("160.00")}}),
         {will, gap, "No. 1 - frequency: " + mhz("160.00"), "No. 2 - frequency: " + mhz("157.00"),
          "count 60 seconds to continue pellam..."}},
        {"no last working clock: never dropped",
         20,
         -1,
         true,
         false,
         {},
         {"-contauto", "-devauto"},
         0,
         15,
         {"restart, boot frequency: " + mhz("120.00") + ", last overclocking: -1MHz"},
         {will, gap, "count 15 seconds to continue pellam..."}},
        {"two parameters: the second pass finds the marker gone",
         57,
         60,
         true,
         false,
         {57},
         {"-contauto", "x-contauto"},
         1,
         60,
         {"restart, boot frequency: " + mhz("157.00") + ", last overclocking: " + mhz("160.00"),
          "restart, boot frequency: " + mhz("157.00") + ", last overclocking: " + mhz("160.00")},
         {will, gap, "No. 1 - frequency: " + mhz("157.00"), "count 60 seconds to continue pellam...", will, gap,
          "No. 1 - frequency: " + mhz("157.00"), "count 60 seconds to continue pellam..."}},
    };
}

using ResumeCountsDown = ResumeCases<ContinueCase>;

// A free try slot: the countdown starts, the run to continue after it.
TEST_P(ResumeCountsDown, WhileATrySlotIsFree) {
    const ContinueCase& c = GetParam();
    TfrmPellamMain& f = restart(c.booted, c.lastWorking, c.warmboot, c.marker, c.tries, c.switches);
    EXPECT_EQ(completeReason, 0);
    EXPECT_TRUE(continueAuto);
    EXPECT_TRUE(f.run().continuing);
    EXPECT_EQ(currentTry, c.currentTry);
    EXPECT_TRUE(f.tmrStartAuto->Enabled());
    EXPECT_TRUE(f.tmrStartCountDown->Enabled());
    EXPECT_EQ(f.tmrStartAuto->Interval(), static_cast<unsigned>(c.seconds) * 1000u);
    EXPECT_EQ(f.ProgressBar2->Max(), c.seconds);
    EXPECT_EQ(f.ProgressBar2->Position(), c.seconds);
    EXPECT_FALSE(f.Button4->Enabled());
    EXPECT_EQ(log(), c.log);
    EXPECT_EQ(decisionMemo(f), c.memo);
    EXPECT_FALSE(exists(".tm"));
    EXPECT_FALSE(exists(".igr"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeCountsDown, testing::ValuesIn(continueCases()));

struct AgingCase {
    const char* name;
    int booted;
    std::vector<int> tries;
    Lines log;
};

void PrintTo(const AgingCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<AgingCase> agingCases() {
    const Lines restartTail = {"### Save DRAM Frequency(0x03080031), value: 800(0h)", "setDramFrequency - opt: 0",
                               "### Save BCLK Frequency(0x03010011), value: " + local("133.00") + "(21h)",
                               "### Save Aging Restart(0x09080000), value: Yes(1h)", "aging restart for next test..."};
    return {
        {"all used",
         57,
         {57, 60, 58},
         join(
             {{"restart, boot frequency: " + mhz("157.00"), "last records......", "No. 1 - frequency: " + mhz("160.00"),
               "No. 2 - frequency: " + mhz("158.00"), "No. 3 - frequency: " + mhz("157.00")},
              restartTail})},
        {"dropped",
         50,
         {},
         join({{"TForm1::FormCreate: current: 50 < shouldSave: 57", "***** ec reset.. and end this cycle...",
                "restart, boot frequency: " + mhz("150.00"), "last records......", "No. 1 - frequency: -1MHz",
                "No. 2 - frequency: -1MHz", "No. 3 - frequency: -1MHz"},
               restartTail})},
    };
}

using ResumeAging = ResumeCases<AgingCase>;

// Aging: all tries used, or the settings dropped (which ends the cycle whatever the
// tries), stores the default clock and an aging restart, clears the tries and
// reboots while the window is still being created.
TEST_P(ResumeAging, RestartsTheCycleWhenItsTriesAreUsedOrTheSettingsDropped) {
    const AgingCase& c = GetParam();
    TfrmPellamMain& f = restart(c.booted, 60, true, false, c.tries, {"-contauto", "-aging"});
    EXPECT_EQ(rebootFlags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
    Lines l = log();
    ASSERT_FALSE(l.empty());
    l.pop_back();  // "end cycle...", the entry's second line, has no time stamp to cut
    EXPECT_EQ(l, c.log);
    const std::string text = testsupport::readFile(programFileName(".aging.log").str());
    EXPECT_EQ(text.substr(text.size() - 16), "\r\nend cycle...\r\n");
    EXPECT_EQ(values(ITEM_BCLK).stored, 33u);
    EXPECT_EQ(values(ITEM_AGING_RESTART).stored, 1u);
    EXPECT_EQ(readLastWorkingFsb(settingsFileName()), 33);
    EXPECT_FALSE(exists(".try0"));
    EXPECT_EQ(currentTry, 0);
    EXPECT_EQ(completeReason, 0);
    EXPECT_FALSE(f.tmrStartAuto->Enabled());
    EXPECT_EQ(decisionMemo(f).back(), "aging mode - will restart testing...");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeAging, testing::ValuesIn(agingCases()));

// The countdown shows the whole seconds left; at its end the run continues with its
// try records, without the setup of a fresh run, and the countdown screen closes.
TEST_F(Resume, CountdownEndContinuesTheRun) {
    RecordingScreens screens;
    progressScreens = &screens;
    TfrmPellamMain& f = restart(57, 60, true, false, {57, 60}, {"-contauto"});
    f.gui->SetChecked(true);
    f.FormShow(&f);
    f.run().countdownStart = timeGetTime() - 2500;
    f.tmrStartCountDownTimer(&f);
    EXPECT_EQ(f.ProgressBar2->Position(), 57);
    f.run().countdownStart = timeGetTime() - 70000;
    f.tmrStartCountDownTimer(&f);
    EXPECT_EQ(f.ProgressBar2->Position(), 0);
    f.tmrStartAutoTimer(&f);
    EXPECT_TRUE(f.run().testing);
    EXPECT_FALSE(f.tmrStartAuto->Enabled());
    EXPECT_FALSE(f.tmrStartCountDown->Enabled());
    f.gui->SetChecked(false);  // the run's screens are not under test here
    f.Button4->Click();
    progressScreens = nullptr;
    EXPECT_EQ(screens.calls,
              Lines({"showGui 2", "showCounter 57", "showCounter 0", "showCounter 0", "closeCounter", "showGui 1"}));
    const Lines l = log();
    EXPECT_EQ(std::count(l.begin(), l.end(), "start do pellam....."), 0);
    EXPECT_EQ(l[1], "### Save Safe Boot BCLK Margin(0x03010017), value: 255(ffh)") << "at the countdown's end";
}

struct ConclusionCase {
    int booted;
    uint32_t applied;
    uint32_t stored;
};

void PrintTo(const ConclusionCase& c, std::ostream* os) {
    *os << "booted " << c.booted;
}

using ResumeConclusion = ResumeCases<ConclusionCase>;

// The conclusion raises the clock to three options above the default unless it is
// there already, writes the snapshot and shows the completion screen.
TEST_P(ResumeConclusion, RaisesTheClockWritesTheSnapshotAndShowsTheCompletion) {
    const ConclusionCase& c = GetParam();
    RecordingScreens screens;
    progressScreens = &screens;
    TfrmPellamMain& f = restart(c.booted, 60, true, true, {}, {"-contauto"});
    ASSERT_EQ(completeReason, 4);
    f.tmrDirectTimer(&f);
    progressScreens = nullptr;
    EXPECT_FALSE(f.tmrDirect->Enabled());
    EXPECT_TRUE(f.gui->Checked());
    EXPECT_EQ(values(ITEM_BCLK).applied, c.applied);
    EXPECT_EQ(values(ITEM_BCLK).stored, c.stored);
    EXPECT_EQ(testsupport::readFile(programFileName(".sav").str()).size(), 4096u);
    EXPECT_EQ(screens.calls, Lines({"showComplete"}));
    EXPECT_FALSE(f.run().testing);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeConclusion,
                         testing::Values(ConclusionCase{34, 36, 36}, ConclusionCase{40, 40, 33}));

// Without a reason to conclude, tmrDirect starts a run.
TEST_F(Resume, DirectStartPressesAuto) {
    TfrmPellamMain& f = create(2, true);
    f.tmrDirect->SetEnabled(true);
    f.tmrDirectTimer(&f);
    EXPECT_TRUE(f.run().testing);
    EXPECT_TRUE(autoMode);
    f.Button4->Click();
    EXPECT_EQ(log().front(), "start do pellam.....");
}

}  // namespace
