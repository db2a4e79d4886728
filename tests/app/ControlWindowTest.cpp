// The control window created for real (under Xvfb) on the simulated board.
#include "app/CpuUsage.h"
#include "app/Settings.h"
#include "app/Unit1.h"
#include "app/run/RunState.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"
#include "support/BoardFixture.h"
#include "support/DialogWatcher.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <thread>

namespace {

// Goes in as the first parameter, where a program finds its own path. The marker and snapshot
// tests expect files in the same folder with the same stem, app_window_tests.
const std::string exe = testsupport::binDir() + "app_window_tests.exe";

// One simulated board serves the whole suite, but each test starts with the same three options, no
// settings file and no window. A test that needs a settings file or other options must set them
// before create(), because the window reads both while it is created.
class ControlWindow : public testing::Test {
protected:
    static void SetUpTestSuite() {
        board_ = std::make_unique<testsupport::BoardFixture>();
        board_->reset();
        ASSERT_TRUE(board_->openDevice());
    }
    // The board is a static member, so it is released here, at the end of the suite, and not
    // during static destruction after main.
    static void TearDownTestSuite() { board_.reset(); }

    void SetUp() override {
        // Clock option 40 is 100 + 40 = 140 MHz and ratio option 13 is 7 + 13 = 20, which gives
        // the total of 2800 that the tests expect.
        setOptions({{ITEM_BCLK, 40}, {ITEM_CPU_RATIO, 13}, {ITEM_DRAM_FREQ, 2}});
        DeleteFileA(ini.c_str());
    }
    void TearDown() override {
        // The window goes before the file, since its change handlers write the settings and could
        // bring the file back.
        form.reset();
        DeleteFileA(ini.c_str());
    }

    // Applied options of the simulated board.
    static void setOptions(const std::vector<std::pair<uint32_t, uint32_t>>& options) { board_->setOptions(options); }
    inline static std::unique_ptr<testsupport::BoardFixture> board_;

    // Creates the window as the program does, with `args` after the program's path.
    TfrmPellamMain* create(std::vector<AnsiString> args = {}) {
        // Destroys the window of an earlier call first. Leaving this to the reset below would let
        // two windows exist together, as the new one is constructed before that reset runs.
        form.reset();
        auto* f = new TfrmPellamMain(Application);
        form.reset(f);
        // The parameters must be complete before AfterConstruction. The constructor has already
        // run by now, so a switch such as -NoWatchDog can take effect only in that later call.
        f->params = {exe.c_str()};
        f->params.insert(f->params.end(), args.begin(), args.end());
        // Set before AfterConstruction, so that code reached from there through the global finds
        // this window and not the one destroyed above.
        frmPellamMain = f;
        f->AfterConstruction();
        return f;
    }

    std::vector<std::string> memoLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < form->Memo1->Lines()->Count(); ++i) lines.push_back(form->Memo1->Lines()->Strings(i).str());
        return lines;
    }
    // Matches a whole line, not a part of one, so callers must give the complete text.
    bool memoHas(const std::string& line) const {
        auto lines = memoLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string ini = settingsFileName().str();
    std::unique_ptr<TfrmPellamMain> form;
};

// Finds a control by its streamed name. A missing name or a wrong type is recorded as a failure
// without ending the test, and null is returned, so a loop over many controls can skip that one
// and go on.
template <class T>
T* component(TForm* form, const char* name) {
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

TEST_F(ControlWindow, IsAFixedDialogWithItsCaptionSizeAndFont) {
    TfrmPellamMain* f = create();
    EXPECT_EQ(f->Caption(), "pellamProto V4.02");
    EXPECT_EQ(f->ClientWidth(), 603);
    EXPECT_EQ(f->ClientHeight(), 616);
    EXPECT_EQ(f->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(f->Font()->Size(), 8);
    EXPECT_TRUE(f->ShowHint());
    // The form's properties alone would not show that Windows applied them, so the style, class
    // and client area are read from the real window too. Without WS_THICKFRAME the user cannot
    // drag the border to resize it.
    LONG style = GetWindowLongA(f->Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    char cls[64];
    // The window class has the form's class name. ProgramTest.cpp finds the running program's
    // window by this name, so a change here breaks that search too.
    GetClassNameA(f->Handle(), cls, sizeof cls);
    EXPECT_STREQ(cls, "TfrmPellamMain");
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    RECT client;
    GetClientRect(f->Handle(), &client);
    EXPECT_EQ(client.right, 603);
    EXPECT_EQ(client.bottom, 616);
}

// For an edit the caption is its text, so "30" for edtTestSec checks a starting value and not a
// label.
struct ControlCase {
    const char* name;
    const char* caption;  // nullptr: not checked
    bool enabled, visible;
};

// The expected texts and states are those of a start without a settings file, which SetUp ensures.
// A changed default therefore shows up here first.
TEST_F(ControlWindow, HasEveryControlWithItsCaptionAndState) {
    TfrmPellamMain* f = create();
    const ControlCase cases[] = {
        {"edtFsb", nullptr, true, true},
        {"edtRatio", nullptr, true, true},
        {"edtTotal", nullptr, true, true},
        {"edtStep", "2", true, true},
        {"edtTestSec", "30", true, true},
        {"cbTuning", "Tuning", false, true},
        {"cbWatchdog", "Watchdog", true, true},
        {"Button1", "Burn", false, false},
        {"Button2", "Test", true, true},
        {"Button3", ">>", false, false},
        {"cpustress", "CPU stress", false, true},
        {"opengl", "OpenGL", true, false},
        {"memory", "Memory access", false, true},
        {"GroupBox1", "   Usage   ", true, true},
        {"Label12", "Label12", true, true},
        {"Label13", "Label12", true, true},
        {"GroupBox2", " Orvane ", true, true},
        {"cpu", "CPU Performance", false, true},
        {"system", "System Optimize", false, true},
        {"GroupBox3", " DRAM freq ", true, true},
        {"dram1333", "1333", true, true},
        {"dram1066", "1066", true, true},
        {"Button4", "AUTO", true, true},
        {"Button5", "Aging", true, true},
        {"edtSaveback", "3", true, true},
        {"edtSaveback2", "9", true, true},
        {"edtSaveback3", "12", true, true},
        {"edSafeboot", "5", true, true},
        {"edBreak", "0", true, true},
        {"gui", "gui", true, true},
        {"Button6", "UI", true, true},
        {"Button7", "UI2", true, true},
        {"voltage", "Auto adjust voltage items", true, true},
        {"thermal", "Disable Intel TM2", true, true},
        {"warmboot", "Check warmboot", false, true},
        {"Memo1", nullptr, true, true},
        {"Memo2", "", true, true},
        {"ProgressBar1", nullptr, true, true},
        {"ProgressBar2", nullptr, true, true},
    };
    for (const ControlCase& c : cases) {
        // Looked up as the common base class, so one table can cover edits, buttons, labels, boxes
        // and bars.
        TControl* control = component<TControl>(f, c.name);
        if (!control) continue;
        if (c.caption) {
            EXPECT_EQ(control->Caption(), c.caption) << c.name;
        }
        EXPECT_EQ(control->Enabled(), c.enabled) << c.name;
        EXPECT_EQ(control->Visible(), c.visible) << c.name;
    }
    // ReadOnly keeps the user from typing but does not stop SetText, through which
    // TotalFollowsTheClockAndRatio changes two of these.
    for (const char* name : {"edtFsb", "edtRatio", "edtTotal"})
        EXPECT_TRUE(component<TEdit>(f, name)->ReadOnly()) << name;
    EXPECT_EQ(f->Button3->Hint(), "Start from last wroking frequency");
    EXPECT_EQ(f->Memo1->Width(), 305);
    EXPECT_EQ(f->Memo1->Height(), 385);
    EXPECT_EQ(f->cpu->Tag(), 999);
    EXPECT_EQ(f->system->Tag(), 999);
    EXPECT_EQ(f->Button5->Tag(), 1);
    EXPECT_EQ(f->Button4->Font()->Name(), "Fixedsys");
    EXPECT_EQ(f->Button4->Font()->Size(), 12);
    EXPECT_EQ(f->Button4->Font()->Style(), TFontStyles({fsBold}));
    EXPECT_EQ(f->Button4->Font()->Color(), clRed);
    EXPECT_EQ(f->Button5->Font()->Name(), "Sylfaen");
    EXPECT_EQ(f->Button5->Font()->Size(), 12);
    EXPECT_EQ(f->Button5->Font()->Style(), TFontStyles({fsBold, fsUnderline}));
}

TEST_F(ControlWindow, UpDownsProgressBarsAndTimersStartAsSet) {
    TfrmPellamMain* f = create();
    struct Range {
        TUpDown* upDown;
        int min, max, position;
    };
    // The positions agree with the edit texts in the table of the test above, for example 30 for
    // edtTestSec and 9 for edtSaveback2. A new default has to be changed in both places.
    for (Range r : {Range{f->udStep, -100, 100, 2}, Range{f->udTestSec, 5, 30000, 30}, Range{f->udSaveback, 0, 100, 3},
                    Range{f->udSaveback2, 0, 100, 9}, Range{f->udSaveback3, 0, 100, 12},
                    Range{f->udSafeboot, 0, 100, 5}, Range{f->udBreak, 0, 100, 0}}) {
        EXPECT_EQ(r.upDown->Min(), r.min) << r.upDown->Name();
        EXPECT_EQ(r.upDown->Max(), r.max) << r.upDown->Name();
        EXPECT_EQ(r.upDown->Position(), r.position) << r.upDown->Name();
    }
    EXPECT_EQ(f->ProgressBar1->Max(), 30) << "the test seconds";
    EXPECT_TRUE(f->ProgressBar1->Smooth());
    EXPECT_EQ(f->ProgressBar2->Max(), 60);
    EXPECT_EQ(f->ProgressBar2->Position(), 60);
    EXPECT_TRUE(f->ProgressBar2->Smooth());

    struct Timer {
        TTimer* timer;
        unsigned interval;
    };
    // No timer runs after a plain creation. Tests that pump messages depend on this: only a timer
    // they enable themselves can then change the window.
    for (Timer t : {Timer{f->tmrStopCalibrate, 1000}, Timer{f->tmrCalitrateProgress, 1000}, Timer{f->tmrCpuUsage, 1000},
                    Timer{f->tmrCalibrateWatchdog, 5000}, Timer{f->tmrStartAuto, 60000},
                    Timer{f->tmrStartCountDown, 1000}, Timer{f->tmrDirect, 200}, Timer{f->tmrIAmAlive, 10000},
                    Timer{f->tmrDirectShowCounter, 200}, Timer{f->tmrTakeABreak, 1000}}) {
        EXPECT_FALSE(t.timer->Enabled()) << t.timer->Name();
        EXPECT_EQ(t.timer->Interval(), t.interval) << t.timer->Name();
    }
}

TEST_F(ControlWindow, CreationReadsTheClockAndTheDefaultsFromTheFirmware) {
    // The simulated board: ITEM_BCLK 100.00 MHz + 1 MHz per option, default 33;
    // ratio 7 + 1 per option; voltages in thousandths (VCORE 0.800 + 0.005 per
    // option, default 70; DRAM 1.500, IOH 1.100 at option 0; VTT 1.100 + 0.010 per
    // option, default 5), each at its default here.
    TfrmPellamMain* f = create();
    using testsupport::local;
    // These are option numbers, not MHz: 33 stands for 133 MHz and 40 for 140 MHz. Only bclkBase
    // is a frequency.
    EXPECT_EQ(defaultBclk, 33);
    EXPECT_EQ(startBclk, 40);
    EXPECT_EQ(bclkBase, 100) << "MHz of option 0";
    EXPECT_EQ(f->edtFsb->Text(), local("140.00"));
    EXPECT_EQ(f->edtRatio->Text(), "20");
    // 140 MHz times the ratio of 20.
    EXPECT_EQ(f->edtTotal->Text(), "2800");
    const uint32_t voltages[] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4};
    const char* const texts[] = {"1.150", "1.500", "1.100", "1.150"};
    for (int i = 0; i < 4; ++i) {
        // For VCORE 0.800 + 70 * 0.005 = 1.150, and for the last one 1.100 + 5 * 0.010 = 1.150.
        // The current text equals the default text only because the board's voltages stand at
        // their defaults.
        EXPECT_EQ(defaultVoltageText[i], local(texts[i])) << i;
        EXPECT_EQ(itemOptionText(voltages[i]), local(texts[i])) << i;
    }
    // Here the current option and the default differ, so 140.00 instead of 133.00 shows that the
    // text follows the current option.
    EXPECT_EQ(itemOptionText(ITEM_BCLK), local("140.00"));
    auto lines = memoLines();
    // Ends the test before the indexing below when the memo is too short. Further lines may follow
    // these two.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Default BCLK is: " + local("133.00"));
    EXPECT_EQ(lines[1], "Start BCLK is: " + local("140.00"));
}

// SaveTuning first marks seven items as not to be stored. Creating the window must lift the mark
// from the six it names and leave the seventh alone.
TEST_F(ControlWindow, CreationMakesTheClockAndVoltageItemsEligibleForStoringAgain) {
    const uint32_t cleared[] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_BCLK, ITEM_CPU_RATIO, ITEM_VOLTAGE_4};
    constexpr uint32_t otherItem = 0x03820033;  // a voltage of the board the program does not name
    TuningList list{};
    size_t n = 0;
    for (uint32_t id : cleared) list.pairs[n++] = {id, getCurrentOption(id)};
    list.pairs[n++] = {otherItem, 0};
    // The end entry is not counted in n, so the loop below visits just the seven real items.
    list.pairs[n] = {kTuningListEnd, 0};
    SaveTuning(list, false, false);
    // Proves that the marks are there before the window is created. Without this the checks for
    // lifted marks would pass even if creation did nothing.
    for (size_t i = 0; i < n; ++i) ASSERT_TRUE(itemNotSaveVoltageCmos(list.pairs[i].itemId));

    create();
    for (uint32_t id : cleared) EXPECT_FALSE(itemNotSaveVoltageCmos(id)) << std::hex << id;
    // The mark that stays shows that creation lifts marks item by item and does not empty the
    // whole record.
    EXPECT_TRUE(itemNotSaveVoltageCmos(otherItem));
}

TEST_F(ControlWindow, ClosingStoresNoSafeBootClock) {
    auto* f = create();
    f->Show();
    f->Close();
    EXPECT_FALSE(f->Visible());
    // Closing does write the item, but with 255 (ffh) where a clock option would stand. The memo
    // line below reports the same write.
    EXPECT_EQ(board_->load().values(ITEM_SAFEBOOT).stored, 255u);
    EXPECT_TRUE(memoHas("### Save Safe Boot BCLK Margin(0x03010017), value: 255(ffh)"));
}

TEST_F(ControlWindow, ConstructorFreesTheThreeTrySlots) {
    // Any value other than -1 would do: it makes a slot that the constructor leaves untouched
    // visible. The array is global and outlives the windows of earlier tests.
    std::fill(std::begin(tryRecord), std::end(tryRecord), 57);
    create();
    EXPECT_EQ(tryRecord[0], -1);
    EXPECT_EQ(tryRecord[1], -1);
    EXPECT_EQ(tryRecord[2], -1);
}

TEST_F(ControlWindow, ClosingWithoutARunDeletesTheRunMarker) {
    const std::string marker = testsupport::binDir() + "app_window_tests.igr";
    testsupport::writeFile(marker, "");
    auto* f = create();
    f->Show();
    // Checked before closing, so that the deletion seen below can be put down to Close and not to
    // creation.
    EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "creation leaves it";
    f->Close();
    EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES);
}

// The simulated board's 2,660 MHz list has five voltage pairs; the memory frequency
// (2) and the base clock (40) follow them.
TEST_F(ControlWindow, SnapshotFileLiesBesideTheProgram) {
    const std::string sav = testsupport::binDir() + "app_window_tests.sav";
    DeleteFileA(sav.c_str());
    create();
    writeSavFile();
    const std::string record = testsupport::readFile(sav);
    // Deleted before the first assertion, which would leave the test early and the file behind.
    DeleteFileA(sav.c_str());
    ASSERT_EQ(record.size(), 4096u);
    // Five pairs of 8 bytes take up the first 40, so the comparison starts at 40. It covers two
    // more pairs and four closing bytes, 8 + 8 + 4 = 20. The length must be given because the
    // literal contains zero bytes, where a plain C string would end.
    EXPECT_EQ(record.substr(40, 20), std::string("\x31\x00\x08\x03\x02\0\0\0\x11\x00\x01\x03\x28\0\0\0"
                                                 "\xFF\xFF\xFF\xFF",
                                                 20));
}

TEST_F(ControlWindow, ShowsOneGaugePerCpu) {
    TfrmPellamMain* f = create();
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(f->cpuCount, int(info.dwNumberOfProcessors));
    EXPECT_EQ(cpuCount, f->cpuCount);
    TCGauge* gauges[] = {f->CGauge1, f->CGauge2, f->CGauge3, f->CGauge4, f->CGauge5,
                         f->CGauge6, f->CGauge7, f->CGauge8, f->CGauge9};
    for (int i = 0; i < 9; ++i) {
        // The count comes from the machine that runs the test. With 4 processors CGauge1 to
        // CGauge4 are visible; with nine or more all nine gauges are, and none stands for the
        // processors beyond.
        EXPECT_EQ(gauges[i]->Visible(), i < f->cpuCount) << "CGauge" << i + 1;
        EXPECT_EQ(gauges[i]->Kind(), gkVerticalBar);
        EXPECT_EQ(gauges[i]->Width(), i == 0 ? 73 : 41);
        EXPECT_EQ(gauges[i]->Height(), i == 0 ? 89 : 41);
    }
}

TEST_F(ControlWindow, LoadsTheSettingsWithoutRewritingTheFile) {
    // The values differ from the defaults where possible and try several notations: "yes" for a
    // switch, a negative step, and 0x78, which must be read as 120.
    const std::string text =
        "[main]\r\nSafeboot=7\r\nmode=0\r\ntuning=yes\r\nwatchdog=1\r\nthermal=0\r\ngui=1\r\nstep=-5\r\n"
        "TestSec=0x78\r\nBreak=4\r\nlastWorkingFsb=-1\r\n";
    testsupport::writeFile(ini, text);
    TfrmPellamMain* f = create();
    // Loading moves the same controls whose changes are stored, so storing must be held back
    // meanwhile. The check also relies on memory option 2 from SetUp: with option 3 creation does
    // store, as MemoryFrequencyFollowsTheFirmwareAndIsStored shows.
    EXPECT_EQ(testsupport::readFile(ini), text) << "creation wrote the settings";
    EXPECT_EQ(f->udSafeboot->Position(), 7);
    EXPECT_TRUE(f->system->Checked());
    EXPECT_FALSE(f->cpu->Checked());
    EXPECT_TRUE(f->cbTuning->Checked());
    EXPECT_FALSE(f->thermal->Checked());
    EXPECT_TRUE(f->gui->Checked());
    EXPECT_EQ(f->udStep->Position(), -5);
    EXPECT_EQ(f->udTestSec->Position(), 120);
    EXPECT_EQ(f->ProgressBar1->Max(), 120);
    EXPECT_EQ(f->udBreak->Position(), 4);
    // -1 means that no clock is known, so the button stays disabled and the memo has no line about
    // it.
    EXPECT_EQ(f->run().lastWorkingFsb, -1);
    EXPECT_FALSE(f->Button3->Enabled());
    for (const std::string& line : memoLines()) EXPECT_EQ(line.find("Last working BCLK"), std::string::npos) << line;

    // A change stores every setting at once; the mode of the checked radio is 2.
    f->edtTestSec->SetText("45");
    EXPECT_EQ(f->ProgressBar1->Max(), 45);
    Settings s = readSettings(ini.c_str());
    EXPECT_EQ(s.testSec, 45);
    EXPECT_EQ(s.safeboot, 7);
    EXPECT_EQ(s.mode, 2);
    EXPECT_TRUE(s.tuning);
    EXPECT_FALSE(s.thermal);
    EXPECT_NE(testsupport::readFile(ini).find("Safeboot=7\r\n"), std::string::npos);
    // Storing the settings must leave this value alone, although it stands in the same section of
    // the file.
    EXPECT_EQ(readLastWorkingFsb(ini.c_str()), -1);
}

TEST_F(ControlWindow, LastWorkingClockEnablesTheStartFromIt) {
    // Must be written before create(), which reads it once. Option 33 is shown as 100 + 33 = 133
    // MHz.
    writeLastWorkingFsb(ini.c_str(), 33);
    TfrmPellamMain* f = create();
    EXPECT_EQ(f->run().lastWorkingFsb, 33);
    EXPECT_TRUE(f->Button3->Enabled());
    EXPECT_TRUE(memoHas("Last working BCLK: " + testsupport::local("133.00") + " MHz"));
    // Written during a run, the value does not change what this program holds.
    saveLastWorkingFsb(50);
    EXPECT_EQ(f->run().lastWorkingFsb, 33);
    EXPECT_EQ(readLastWorkingFsb(ini.c_str()), 50);
}

TEST_F(ControlWindow, NoWatchdogSwitchUnchecksTheBoxAndStoresIt) {
    TfrmPellamMain* f = create({"-NoWatchDog"});
    EXPECT_TRUE(f->watchdogRefused);
    EXPECT_FALSE(f->cbWatchdog->Checked());
    EXPECT_FALSE(readSettings(ini.c_str()).watchdog);
    // The refusal holds for one start only. The first window has stored the watchdog as off, yet a
    // start without the switch checks the box again and stores it as on.
    f = create();
    EXPECT_FALSE(f->watchdogRefused);
    EXPECT_TRUE(f->cbWatchdog->Checked());
    EXPECT_TRUE(readSettings(ini.c_str()).watchdog);
}

TEST_F(ControlWindow, AgingAndDevautoSwitches) {
    // A global that no window resets, so the test clears it before its first window and again at
    // the end for the tests that follow.
    agingMode = 0;
    // The switch is found inside a longer argument, and the -AGING case below shows that capitals
    // do not matter. Here the switch shortens the interval from 60000 to 15000 ms.
    TfrmPellamMain* f = create({"x-devauto"});
    EXPECT_EQ(f->tmrStartAuto->Interval(), 15000u);
    EXPECT_EQ(agingMode, 0);
    f = create({"-AGING"});
    EXPECT_EQ(f->tmrStartAuto->Interval(), 60000u);
    EXPECT_EQ(agingMode, 1);
    agingMode = 0;
}

TEST_F(ControlWindow, MemoryFrequencyFollowsTheFirmwareAndIsStored) {
    setOptions({{ITEM_DRAM_FREQ, 3}});
    TfrmPellamMain* f = create();
    EXPECT_TRUE(f->dram1333->Checked());
    EXPECT_FALSE(f->dram1066->Checked());
    // SetUp removed the file and the test has changed no control, so only the creation can have
    // written it.
    EXPECT_NE(GetFileAttributesA(ini.c_str()), INVALID_FILE_ATTRIBUTES) << "the change was stored";

    setOptions({{ITEM_DRAM_FREQ, 2}});
    // The file stored by the first window is still there. The box follows the board's option 2 all
    // the same, so the firmware decides and not the file.
    f = create();
    EXPECT_TRUE(f->dram1066->Checked());
}

TEST_F(ControlWindow, ModeRadiosEnableTheMemoryFrequencies) {
    TfrmPellamMain* f = create();
    // Both radios start disabled, which stops a user's click but not SetChecked. The change still
    // runs the handler, which stores the mode and switches the memory boxes.
    f->system->SetChecked(true);
    EXPECT_FALSE(f->dram1333->Enabled());
    EXPECT_FALSE(f->dram1066->Enabled());
    EXPECT_EQ(readSettings(ini.c_str()).mode, 2);
    f->cpu->SetChecked(true);
    EXPECT_TRUE(f->dram1333->Enabled());
    EXPECT_TRUE(f->dram1066->Enabled());
    EXPECT_EQ(readSettings(ini.c_str()).mode, 1);
}

TEST_F(ControlWindow, TotalFollowsTheClockAndRatio) {
    TfrmPellamMain* f = create();
    f->edtRatio->SetText("20");
    f->edtFsb->SetText(testsupport::local("133.5").c_str());
    // 133.5 * 20 = 2670, so the fraction of the clock must be kept until after the multiplication.
    EXPECT_EQ(f->edtTotal->Text(), "2670");
    f->edtFsb->SetText("");
    EXPECT_EQ(f->edtTotal->Text(), "2670") << "an empty text leaves the total";
}

// Records the exceptions that reach the application's exception display.
struct ExceptionRecorder : TObject {
    std::vector<std::string> messages;
    void record(TObject*, Exception& e) { messages.push_back(e.Message().str()); }
};

TEST_F(ControlWindow, UnwritableSettingsReportTheErrorAndKeepTheUsersChange) {
    // A folder with the file's name makes each write fail, whatever rights the test runs with.
    ASSERT_TRUE(CreateDirectoryA(ini.c_str(), nullptr)) << "a folder in place of the settings file";
    TfrmPellamMain* f = create();
    ExceptionRecorder recorder;
    Application->OnException = Bind(&recorder, &ExceptionRecorder::record);
    // A real click message, so the exception arises in message handling and takes the route to the
    // application's handler that a user's click would take.
    SendMessageA(f->gui->Handle(), BM_CLICK, 0, 0);
    // The recorder is a local object while Application lives on, so the handler must be detached
    // before the test returns.
    Application->OnException = {};
    // TearDown cannot do this, as DeleteFileA does not remove folders. A folder left here would
    // spoil the later tests.
    RemoveDirectoryA(ini.c_str());
    EXPECT_TRUE(f->gui->Checked());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_FALSE(recorder.messages[0].empty());
}

TEST_F(ControlWindow, LinesFromOtherThreadsReachTheMemoInOrder) {
    TfrmPellamMain* f = create();
    std::thread([] {
        // Queued like the lines after it. It removes what creation wrote to the memo, which is why
        // exactly 20 lines remain.
        clearLog();
        for (int i = 0; i < 20; ++i) addLog(AnsiString("line " + std::to_string(i)));
    }).join();
    // The join above did not run any messages, so the queued lines reach the memo only now.
    Application->ProcessMessages();
    ASSERT_EQ(f->Memo1->Lines()->Count(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(f->Memo1->Lines()->Strings(i), AnsiString("line " + std::to_string(i)));
}

TEST_F(ControlWindow, StartFromLastAsksFirst) {
    writeLastWorkingFsb(ini.c_str(), 33);
    TfrmPellamMain* f = create();
    f->cbWatchdog->SetChecked(false);
    const std::string question = "Test will start from " + testsupport::local("133.00") + " MHz.\nOK??";
    {
        // The watcher must exist before the click: Button3Click returns only after its box has
        // been answered, and this thread cannot answer it meanwhile.
        DialogWatcher boxes("pellamProto V4.02", IDNO);
        f->Button3Click(f->Button3);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{question});
    }
    EXPECT_FALSE(f->run().startFromLast);
    EXPECT_TRUE(f->Button3->Enabled());
    EXPECT_FALSE(f->run().testing);
    {
        DialogWatcher boxes("pellamProto V4.02", IDYES);
        f->Button3Click(f->Button3);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{question});
    }
    // The test starts; its step, which would take the last clock, waits for this
    // thread, and the stop ends it before it has read anything.
    EXPECT_TRUE(f->run().startFromLast);
    EXPECT_FALSE(f->Button3->Enabled());
    EXPECT_TRUE(f->run().testing) << "the test starts from the last clock";
    EXPECT_EQ(f->Button2->Caption().str(), "Stop");
    f->Close();
    // A wait of 0 ms only asks for the state, so the step thread must already have ended when
    // Close returns.
    EXPECT_EQ(WaitForSingleObject(f->run().stepThread(), 0), WAIT_OBJECT_0);
}

TEST_F(ControlWindow, ShowStepMakesTheWindowTopmostWithoutATaskbarButton) {
    TfrmPellamMain* f = create();
    f->Show();
    f->tmrDirectShowCounter->SetEnabled(true);
    DWORD start = GetTickCount();
    while (f->tmrDirectShowCounter->Enabled() && GetTickCount() - start < 5000) Application->HandleMessage();
    EXPECT_FALSE(f->tmrDirectShowCounter->Enabled());
    EXPECT_TRUE(GetWindowLongA(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The taskbar button belongs to the application's window, so hiding that window removes the
    // button.
    EXPECT_FALSE(IsWindowVisible(Application->Handle()));
}

}  // namespace
