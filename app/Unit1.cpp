/*
 * Builds the control window and connects it to the Run object that carries out the tests. The
 * constructor creates the controls, hands them to Run and binds the form's events; FormCreate then
 * reads the firmware's clocks, loads the helper libraries and the settings file, and applies the
 * command line. After that, button and timer events mostly pass straight to Run, which reads the
 * boxes back through settings() and the small setters. The settings file follows the controls: a
 * change rewrites it, except while loadSettings is filling them.
 */
#include "app/Unit1.h"

#include "app/CommandLine.h"
#include "app/CpuUsage.h"
#include "app/Settings.h"
#include "app/run/RegisterAccess.h"
#include "app/run/RunState.h"
#include "app/run/StressTest.h"
#include "app/run/UiSafe.h"
#include "base/ProgramFiles.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"
#include "vcl/Dialogs.h"

TfrmPellamMain* frmPellamMain = nullptr;

namespace {
// The form's gauges are named CGauge1 to CGauge9; gauge() finds them by that name.
constexpr int kGaugeCount = 9;
// The order fixes the index of each text in defaultVoltageText, so both must change together.
const uint32_t kVoltageItems[4] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4};

int defaultOption(uint32_t itemId) {
    // Zeroed first, so that a lookup that leaves the record untouched gives option 0 and not
    // garbage.
    tagNEWCOMMONDATA record{};
    getItemInfo(itemId, &record);
    return static_cast<int>(record.dwDefaultValue);
}

AnsiString currentOptionText(uint32_t itemId) {
    return getOptionName(itemId, static_cast<int>(getCurrentOption(itemId)));
}

// The control window's component that shows `field`.
template <class T>
T& settingControl(const TfrmPellamMain& form, const SettingField& field) {
    // The name comes from the settings table, so the compiler cannot check it. A wrong name or a
    // control of another type gives null here and raises an exception naming the key.
    auto* control = dynamic_cast<T*>(form.FindComponent(field.control));
    if (!control) throw Exception(AnsiString("No control for the setting ") + field.key);
    return *control;
}
}  // namespace

TfrmPellamMain::TfrmPellamMain(TComponent* owner)
    : TForm(owner),
      params(programParams()),
      memoLog_([this](const AnsiString& line) { Memo1->Lines()->Add(line); }, [this] { Memo1->Lines()->Clear(); }) {
    // The order matters: the memo log writes to Memo1 and Run takes pointers to the buttons, bars
    // and timers, so the controls must exist before either.
    createControls();
    memoLog_.install();
    run_ = std::make_unique<Run>(
        *this, RunControls{Button1, Button2, Button3, Button4, Button5, ProgressBar1, ProgressBar2, tmrStopCalibrate,
                           tmrCalitrateProgress, tmrCpuUsage, tmrStartAuto, tmrStartCountDown, tmrDirect, tmrIAmAlive,
                           tmrTakeABreak});
    // Bound last, because FormCreate logs and calls run_.
    OnCreate = Bind(this, &TfrmPellamMain::FormCreate);
    OnShow = Bind(this, &TfrmPellamMain::FormShow);
    OnClose = Bind(this, &TfrmPellamMain::FormClose);
}

// Defaulted here, where Run is a complete type, as the deletion through its unique_ptr requires.
TfrmPellamMain::~TfrmPellamMain() = default;

void TfrmPellamMain::FormCreate(TObject*) {
    // The firmware lock exists from here on.
    createSioMutex();

    // The current clock.
    edtFsb->SetText(currentOptionText(ITEM_BCLK));
    edtRatio->SetText(currentOptionText(ITEM_CPU_RATIO));
    // Called directly, because the change handler skips the total while either box is empty.
    setTotal();

    // Not stored in this run yet; texts of the items the screens show.
    for (uint32_t id : {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_BCLK, ITEM_CPU_RATIO, ITEM_VOLTAGE_4}) {
        clearItemNotSaveVoltageCmos(id);
        cacheItemText(id);
    }

    // Base-clock values.
    defaultBclk = defaultOption(ITEM_BCLK);
    // The clock option found at program start is also the floor of a run: storeSafeClock stores
    // nothing below it.
    startBclk = static_cast<int>(getCurrentOption(ITEM_BCLK));
    uint32_t base = 0;
    int32_t step = 0;
    getItemRange(ITEM_BCLK, base, step);
    // The range's base is in hundredths, so 13300 becomes 133. savingGap subtracts this value from
    // its MHz limits to compare them with option numbers.
    bclkBase = static_cast<int>(base / 100u);

    for (int i = 0; i < 4; ++i)
        defaultVoltageText[i] = getOptionName(kVoltageItems[i], defaultOption(kVoltageItems[i]));

    addLog("Default BCLK is: " + getOptionName(ITEM_BCLK, defaultBclk));
    addLog("Start BCLK is: " + getOptionName(ITEM_BCLK, startBclk));

    // The CPU-load library and one gauge per CPU (nine at most). A missing library
    // ends the program once its message loop starts; the termination is asked for at
    // the end, so that a quit message does not close the next message box at once.
    bool libraryMissing = !loadCpuUsageLibrary();
    // The plain name is the window's member; the global of the CPU-load module needs the "::".
    cpuCount = ::cpuCount;
    for (int i = 1; i <= cpuCount && i <= kGaugeCount; ++i) gauge(i)->SetVisible(true);

    // Register access.
    if (loadRegisterLibrary()) {
        // Asked only when the register library has loaded.
        if (isTmEnabled()) addLog("### Intel TM2 enabled.....");
    } else {
        // A missing driver does not leave FormCreate early: the settings and controls are still
        // filled before the program is told to end.
        ShowMessage("Open IO library faile..please install io driver first..");
        libraryMissing = true;
    }

    // Loaded before the memory frequency and the watchdog box are set below, so that those later
    // values win over the file's.
    loadSettings();
    loadLastWorkingFsb();

    // The loaded mode is shown, but the user cannot switch it.
    cpu->SetEnabled(false);
    system->SetEnabled(false);

    // Memory frequency from the firmware; a change here is stored like the user's.
    if (getCurrentOption(ITEM_DRAM_FREQ) >= 3)
        dram1333->SetChecked(true);
    else
        dram1066->SetChecked(true);

    run_->controlWatchdog(false);

    // The remaining switches; the watchdog box follows "nowatchdog" and is stored.
    if (hasSwitch(params, "aging")) agingMode = 1;
    // Kept in a member as well as in the box, since the box can be changed later while the switch
    // holds for the whole program.
    watchdogRefused = hasSwitch(params, "nowatchdog");
    if (hasSwitch(params, "devauto")) tmrStartAuto->SetInterval(kDevAutoCountdownMs);
    cbWatchdog->SetChecked(!watchdogRefused);

    if (libraryMissing) Application->Terminate();

    // A restart: once for every parameter that names the switch.
    for (const AnsiString& param : params)
        if (param.LowerCase().Pos("contauto") > 0 && !run_->resumeDecision()) return;
}

void TfrmPellamMain::FormShow(TObject*) {
    // No taskbar button: the application's own window stays hidden.
    ShowWindow(Application->Handle(), SW_HIDE);
    // Raises the window above the others without moving, resizing or activating it.
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (run_->continuing && gui->Checked()) uiSafe->showGui(2);
}

void TfrmPellamMain::FormClose(TObject*, TCloseAction&) {
    run_->windowClosing();
}

void TfrmPellamMain::Button6Click(TObject*) {
    run_->showProgressScreens();
}

void TfrmPellamMain::Button7Click(TObject*) {
    // The screens may not exist yet, in which case the click does nothing.
    if (gui->Checked() && progressScreens) progressScreens->showComplete();
}

void TfrmPellamMain::tmrIAmAliveTimer(TObject*) {
    run_->heartbeat();
}

void TfrmPellamMain::Button4Click(TObject* sender) {
    // The tag tells Run which button started the run. A sender that is null or no component counts
    // as tag 0.
    auto* button = dynamic_cast<TComponent*>(sender);
    run_->toggleAutoRun(button ? button->Tag() : 0);
}

void TfrmPellamMain::Button5Click(TObject*) {
    run_->toggleAgingRun();
}

void TfrmPellamMain::Button2Click(TObject*) {
    run_->toggleTest();
}

void TfrmPellamMain::tmrTakeABreakTimer(TObject*) {
    run_->breakTick();
}

void TfrmPellamMain::Button1Click(TObject*) {
    run_->startStressTest();
}

void TfrmPellamMain::tmrStopCalibrateTimer(TObject*) {
    run_->endStressTest();
}

void TfrmPellamMain::tmrCalitrateProgressTimer(TObject*) {
    run_->showStressProgress();
}

void TfrmPellamMain::tmrStartCountDownTimer(TObject*) {
    run_->countdownTick();
}

void TfrmPellamMain::tmrStartAutoTimer(TObject*) {
    run_->countdownEnded();
}

void TfrmPellamMain::tmrDirectTimer(TObject*) {
    run_->directStart();
}

// Copies the controls into a plain structure, so the caller can keep the values without touching
// the window again.
RunSettings TfrmPellamMain::settings() const {
    RunSettings s;
    s.tuning = cbTuning->Checked();
    s.watchdog = cbWatchdog->Checked();
    s.cpuStress = cpustress->Checked();
    s.memoryTest = memory->Checked();
    s.voltage = voltage->Checked();
    s.thermal = thermal->Checked();
    s.warmboot = warmboot->Checked();
    s.dram1333 = dram1333->Checked();
    s.step = udStep->Position();
    s.testSeconds = udTestSec->Position();
    // savingGap chooses among these three by clock: the first while option plus base is at most
    // 160, the second up to 180, the third above.
    s.saveback[0] = udSaveback->Position();
    s.saveback[1] = udSaveback2->Position();
    s.saveback[2] = udSaveback3->Position();
    s.safeboot = udSafeboot->Position();
    s.breakSeconds = udBreak->Position();
    return s;
}

bool TfrmPellamMain::guiChecked() const {
    return gui->Checked();
}

void TfrmPellamMain::setVoltage(bool on) {
    voltage->SetChecked(on);
}

void TfrmPellamMain::setGui(bool on) {
    gui->SetChecked(on);
}

void TfrmPellamMain::showClock(const AnsiString& mhz) {
    edtFsb->SetText(mhz);
}

HWND TfrmPellamMain::windowHandle() {
    return Handle();
}

void TfrmPellamMain::closeWindow() {
    Close();
}

void TfrmPellamMain::tmrDirectShowCounterTimer(TObject* sender) {
    // Fires once: the timer stops itself before the window's show steps are repeated.
    tmrDirectShowCounter->SetEnabled(false);
    FormShow(sender);
}

void TfrmPellamMain::edtTestSecChange(TObject* sender) {
    // Returns without writing while the settings load, but the lines below still run then, so the
    // bar's maximum and the DRAM buttons follow the loaded values.
    saveSettings();
    ProgressBar1->SetMax(udTestSec->Position());
    auto* component = dynamic_cast<TComponent*>(sender);
    // Only the mode radio buttons carry this tag; the DRAM choice is open in CPU mode alone.
    if (component && component->Tag() == kModeRadioTag) {
        dram1333->SetEnabled(cpu->Checked());
        dram1066->SetEnabled(cpu->Checked());
    }
}

void TfrmPellamMain::edtFsbChange(TObject*) {
    if (!edtFsb->Text().IsEmpty() && !edtRatio->Text().IsEmpty()) setTotal();
}

// A text that is not a number counts as 0, so that a firmware text such as
// "Auto" cannot end the creation of the window.
void TfrmPellamMain::setTotal() {
    // The ratio is read as a whole number and the clock with decimals: "20" and "133.33" give
    // 2666.6.
    edtTotal->SetText(FloatToStr(StrToIntDef(edtRatio->Text(), 0) * StrToFloatDef(edtFsb->Text(), 0)));
}

void TfrmPellamMain::Button3Click(TObject*) {
    AnsiString text =
        Format("Test will start from %s MHz.\nOK??", getOptionName(ITEM_BCLK, run_->lastWorkingFsb).c_str());
    // The form itself is topmost, so a box without that flag could open behind it. Any answer but
    // Yes starts nothing.
    if (MessageBoxA(nullptr, text.c_str(), Caption().c_str(), MB_YESNO | MB_TOPMOST) != IDYES) return;
    run_->startFromLastWorking();
}

TCGauge* TfrmPellamMain::gauge(int number) const {
    // Null when no component has that name, as for a tenth CPU. The cast is unchecked, so the name
    // must belong to gauges only.
    return static_cast<TCGauge*>(FindComponent("CGauge" + IntToStr(number)));
}

void TfrmPellamMain::loadSettings() {
    // The controls' change handlers fire while they are filled; none writes the file.
    loadingSettings = true;
    HandleNeeded();
    const Settings s = readSettings(settingsFileName());
    // The table drives both loading and saving: a new setting needs an entry there and a matching
    // control, not a new line here.
    for (const SettingField& field : kSettingFields) {
        const int value = s.*field.value;
        switch (field.kind) {
            case SettingKind::Number:
                settingControl<TUpDown>(*this, field).SetPosition(value);
                break;
            case SettingKind::Flag:
                settingControl<TCheckBox>(*this, field).SetChecked(value != 0);
                break;
            case SettingKind::Mode:
                (value == 1 ? cpu : system)->SetChecked(true);
                break;
        }
    }
    ProgressBar1->SetMax(udTestSec->Position());
    loadingSettings = false;
}

void TfrmPellamMain::saveSettings() {
    // Without this, the first control filled would rewrite the file with the others still at their
    // old positions.
    if (loadingSettings) return;
    Settings s;
    for (const SettingField& field : kSettingFields) {
        switch (field.kind) {
            case SettingKind::Number:
                s.*field.value = settingControl<TUpDown>(*this, field).Position();
                break;
            case SettingKind::Flag:
                s.*field.value = settingControl<TCheckBox>(*this, field).Checked();
                break;
            case SettingKind::Mode:
                // With neither button checked the mode is stored as 1.
                s.*field.value = cpu->Checked() ? 1 : system->Checked() ? 2 : 1;
                break;
        }
    }
    writeSettings(settingsFileName(), s);
}

void TfrmPellamMain::loadLastWorkingFsb() {
    const int fsb = readLastWorkingFsb(settingsFileName());
    // Handed over even when it is -1, so that Run also knows no passed test is recorded.
    run_->lastWorkingFsb = fsb;
    if (fsb == -1) return;
    Button3->SetEnabled(true);
    addLog(Format("Last working BCLK: %s MHz", getOptionName(ITEM_BCLK, fsb).c_str()));
}

void TfrmPellamMain::tmrCpuUsageTimer(TObject*) {
    MEMORYSTATUSEX status{};
    // Windows rejects the query unless the structure states its own size.
    status.dwLength = sizeof status;
    const bool known = memoryStatusQuery(&status);
    const uint64_t totalKb = status.ullTotalPhys / 1024;
    const uint64_t availableKb = status.ullAvailPhys / 1024;
    // After a failed query the labels keep their last text and the percentage below stays 0.
    if (known) {
        Label12->SetCaption(AnsiString().sprintf("%llu", static_cast<unsigned long long>(totalKb)));
        Label13->SetCaption(AnsiString().sprintf("%llu", static_cast<unsigned long long>(availableKb)));
    }
    // Holds a load for each CPU. Those beyond the ninth have no gauge and are skipped in the loop,
    // yet the full list still goes to the progress screens.
    const float* usages = getCpuUsage();
    for (int i = 0; i < cpuCount; ++i)
        if (TCGauge* g = gauge(i + 1)) g->SetProgress(static_cast<int>(usages[i]));
    int percent = 0;
    if (known && totalKb > 0) {
        const float total = static_cast<float>(totalKb);
        const float available = static_cast<float>(availableKb);
        // The share of memory in use, cut to a whole number: 8000000 KB in total with 6000000
        // available gives 25. The check for a zero total prevents a division by zero.
        percent = static_cast<int>((total - available) * 100 / total);
    }
    if (gui->Checked()) uiSafe->showUsage(percent, usages, cpuCount);
}
