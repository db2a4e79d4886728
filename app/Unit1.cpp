#include "app/Unit1.h"

#include "app/CommandLine.h"
#include "app/CpuUsage.h"
#include "app/RegisterAccess.h"
#include "app/RunDelays.h"
#include "app/RunState.h"
#include "app/RunStateFiles.h"
#include "app/Settings.h"
#include "app/SnapshotFile.h"
#include "app/UiSafe.h"
#include "base/ProgramFiles.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"
#include "vcl/Dialogs.h"

#include <algorithm>
#include <iterator>

TfrmPellamMain* frmPellamMain = nullptr;

int defaultBclk = 0;
int startBclk = 0;
int bclkBase = 0;
AnsiString defaultVoltageText[4];
int agingMode = 0;

namespace {
constexpr int kGaugeCount = 9;
const uint32_t kVoltageItems[4] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4};

int defaultOption(uint32_t itemId) {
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
    auto* control = dynamic_cast<T*>(form.FindComponent(field.control));
    if (!control) throw Exception(AnsiString("No control for the setting ") + field.key);
    return *control;
}
}  // namespace

TfrmPellamMain::TfrmPellamMain(TComponent* owner)
    : TForm(owner),
      params(programParams()),
      memoLog_([this](const AnsiString& line) { Memo1->Lines()->Add(line); }, [this] { Memo1->Lines()->Clear(); }) {
    createControls();
    memoLog_.install();
    if (!uiSafe) uiSafe = new TThreadUiSafe();  // never started, never freed
    std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
    OnCreate = Bind(this, &TfrmPellamMain::FormCreate);
    OnShow = Bind(this, &TfrmPellamMain::FormShow);
    OnClose = Bind(this, &TfrmPellamMain::FormClose);
}

TfrmPellamMain::~TfrmPellamMain() = default;

void TfrmPellamMain::FormCreate(TObject*) {
    // The firmware lock exists from here on.
    createSioMutex();

    // The current clock.
    edtFsb->SetText(currentOptionText(ITEM_BCLK));
    edtRatio->SetText(currentOptionText(ITEM_CPU_RATIO));
    setTotal();

    // Not stored in this run yet; texts of the items the screens show.
    for (uint32_t id : {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_BCLK, ITEM_CPU_RATIO, ITEM_VOLTAGE_4}) {
        clearItemNotSaveVoltageCmos(id);
        cacheItemText(id);
    }

    // Base-clock values.
    defaultBclk = defaultOption(ITEM_BCLK);
    startBclk = static_cast<int>(getCurrentOption(ITEM_BCLK));
    uint32_t base = 0;
    int32_t step = 0;
    getItemRange(ITEM_BCLK, base, step);
    bclkBase = static_cast<int>(base / 100u);

    for (int i = 0; i < 4; ++i)
        defaultVoltageText[i] = getOptionName(kVoltageItems[i], defaultOption(kVoltageItems[i]));

    addLog("Default BCLK is: " + getOptionName(ITEM_BCLK, defaultBclk));
    addLog("Start BCLK is: " + getOptionName(ITEM_BCLK, startBclk));

    // The CPU-load library and one gauge per CPU (nine at most). A missing library
    // ends the program once its message loop starts; the termination is asked for at
    // the end, so that a quit message does not close the next message box at once.
    bool libraryMissing = !loadCpuUsageLibrary();
    cpuCount = ::cpuCount;
    for (int i = 1; i <= cpuCount && i <= kGaugeCount; ++i) gauge(i)->SetVisible(true);

    // Register access.
    if (loadRegisterLibrary()) {
        if (isTmEnabled()) addLog("### Intel TM2 enabled.....");
    } else {
        ShowMessage("Open IO library faile..please install io driver first..");
        libraryMissing = true;
    }

    loadSettings();
    loadLastWorkingFsb();

    cpu->SetEnabled(false);
    system->SetEnabled(false);

    // Memory frequency from the firmware; a change here is stored like the user's.
    if (getCurrentOption(ITEM_DRAM_FREQ) >= 3)
        dram1333->SetChecked(true);
    else
        dram1066->SetChecked(true);

    controlWatchdog(false);

    // The remaining switches; the watchdog box follows "nowatchdog" and is stored.
    if (hasSwitch(params, "aging")) agingMode = 1;
    watchdogRefused = hasSwitch(params, "nowatchdog");
    if (hasSwitch(params, "devauto")) tmrStartAuto->SetInterval(kDevAutoCountdownMs);
    cbWatchdog->SetChecked(!watchdogRefused);

    if (libraryMissing) Application->Terminate();

    // A restart: once for every parameter that names the switch.
    for (const AnsiString& param : params)
        if (param.LowerCase().Pos("contauto") > 0 && !resumeDecision()) return;
}

void TfrmPellamMain::FormShow(TObject*) {
    // No taskbar button: the application's own window stays hidden.
    ShowWindow(Application->Handle(), SW_HIDE);
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (continuing && gui->Checked()) uiSafe->showGui(2);
}

// A run is stopped, else its marker goes; the firmware is left without a safe-boot
// clock for the next boot and with its watchdog stopped. The step and stress start
// threads end first in every mode: woken by the watchdog's stop, a waiting one would
// apply its clock or start the stress programs.
void TfrmPellamMain::FormClose(TObject*, TCloseAction&) {
    endWorkers();
    if (autoMode || continueAuto)
        stopNextAuto();
    else
        IgnoreFile(FILE_DELETE);
    saveOption(ITEM_SAFEBOOT, kSafeBootOff);
    hdWatchdog_.reset();
    setWatchdog(kWatchdogStop);
}

void TfrmPellamMain::Button6Click(TObject*) {
    if (gui->Checked()) uiSafe->showGui(1);
}

void TfrmPellamMain::Button7Click(TObject*) {
    if (gui->Checked() && progressScreens) progressScreens->showComplete();
}

void TfrmPellamMain::controlWatchdog(bool on) {
    if (!hdWatchdog_) {
        hdWatchdog_ = std::make_unique<WatchdogThread>(runDelays.watchdogPeriodMs);
        if (!on) return;
    }
    if (on)
        hdWatchdog_->resume();
    else
        hdWatchdog_->suspend();
}

void TfrmPellamMain::tmrIAmAliveTimer(TObject*) {
    resetWatchdogCount();
}

void TfrmPellamMain::writeSavFile() {
    writeSnapshotFile(programFileName(".sav"));
}

void TfrmPellamMain::tmrDirectShowCounterTimer(TObject* sender) {
    tmrDirectShowCounter->SetEnabled(false);
    FormShow(sender);
}

void TfrmPellamMain::edtTestSecChange(TObject* sender) {
    saveSettings();
    ProgressBar1->SetMax(udTestSec->Position());
    auto* component = dynamic_cast<TComponent*>(sender);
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
    edtTotal->SetText(FloatToStr(StrToIntDef(edtRatio->Text(), 0) * StrToFloatDef(edtFsb->Text(), 0)));
}

void TfrmPellamMain::Button3Click(TObject*) {
    AnsiString text = Format("Test will start from %s MHz.\nOK??", getOptionName(ITEM_BCLK, lastWorkingFsb).c_str());
    if (MessageBoxA(nullptr, text.c_str(), Caption().c_str(), MB_YESNO | MB_TOPMOST) != IDYES) return;
    startFromLast = true;
    Button2->Click();
    Button3->SetEnabled(false);
}

TCGauge* TfrmPellamMain::gauge(int number) const {
    return static_cast<TCGauge*>(FindComponent("CGauge" + IntToStr(number)));
}

void TfrmPellamMain::loadSettings() {
    // The controls' change handlers fire while they are filled; none writes the file.
    loadingSettings = true;
    HandleNeeded();
    const Settings s = readSettings(settingsFileName());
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
                s.*field.value = cpu->Checked() ? 1 : system->Checked() ? 2 : 1;
                break;
        }
    }
    writeSettings(settingsFileName(), s);
}

void TfrmPellamMain::loadLastWorkingFsb() {
    lastWorkingFsb = readLastWorkingFsb(settingsFileName());
    if (lastWorkingFsb == -1) return;
    Button3->SetEnabled(true);
    addLog(Format("Last working BCLK: %s MHz", getOptionName(ITEM_BCLK, lastWorkingFsb).c_str()));
}

void TfrmPellamMain::saveLastWorkingFsb(int option) {
    writeLastWorkingFsb(settingsFileName(), option);
}
