// The control window's controls: kinds, captions, initial values and places.
#include "app/Unit1.h"

namespace {

constexpr int kRowHeight = 21;

// The owner frees the control, so the result is not for the caller to delete. Left and top count
// from the parent's client area, not from the form.
template <class T>
T* place(TComponent* owner, TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

template <class T>
T* captioned(TComponent* owner, TWinControl* parent, const char* name, const char* caption, int left, int top,
             int width, int height) {
    // place() sets the name first, because a VCL control that still has no caption takes its name
    // as one; setting the caption afterwards replaces it.
    T* control = place<T>(owner, parent, name, left, top, width, height);
    control->SetCaption(caption);
    return control;
}

// A caption beside a row of edit boxes (text baseline aligned with the edits).
TLabel* label(TComponent* owner, TWinControl* parent, const char* text, int left, int rowTop) {
    // The offset centres a 13-high text on a 21-high row: a row at 36 puts the text at 40 to 53,
    // with 4 left above and below. Width 0 leaves it to the label's auto-size to find the real
    // width.
    return captioned<TLabel>(owner, parent, "", text, left, rowTop + 4, 0, 13);
}

TCheckBox* checkBox(TComponent* owner, TWinControl* parent, const char* name, const char* text, int left, int top,
                    int width, bool checked) {
    TCheckBox* c = captioned<TCheckBox>(owner, parent, name, text, left, top, width, 17);
    c->SetChecked(checked);
    return c;
}

// An edit box holding an up-down control's position, the arrows right beside it.
TUpDown* spin(TComponent* owner, TWinControl* parent, TEdit*& edit, const char* editName, const char* upDownName,
              int left, int top, int editWidth, int position) {
    edit = place<TEdit>(owner, parent, editName, left, top, editWidth, kRowHeight);
    TUpDown* upDown = place<TUpDown>(owner, parent, upDownName, left + editWidth, top, 16, kRowHeight);
    // Associated before the position is set, so that the position shows up in the edit. The
    // position goes in under the up-down's default range of 0 to 100, since callers set Min and
    // Max only afterwards; a start value outside that range would not be kept.
    upDown->SetAssociate(edit);
    upDown->SetPosition(position);
    return upDown;
}

TTimer* timer(TComponent* owner, const char* name, unsigned interval) {
    TTimer* t = new TTimer(owner);
    t->SetName(name);
    // A new VCL timer starts enabled; switched off here, it cannot tick before its handler is
    // bound and some code enables it.
    t->SetEnabled(false);
    t->SetInterval(interval);
    return t;
}

}  // namespace

// Creates the controls, fills in their start values and only then binds the handlers. The class
// gives the control pointers no initial value, so this has to run before any other method uses
// one. Group boxes come before their children, since each is passed as parent to the calls that
// fill it. Places are fixed pixel values, so moving one control means checking its neighbours by
// hand.
void TfrmPellamMain::createControls() {
    SetName("frmPellamMain");
    SetCaption("pellamProto V4.02");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu, biMinimize});
    SetPosition(poScreenCenter);
    SetShowHint(true);
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);
    // The width leaves a margin of 8 beside the right column (290 + 305 = 595), the height one of
    // 8 below the countdown bar (592 + 16 = 608).
    SetClientWidth(603);
    SetClientHeight(616);

    // Left column: the current clock, the test settings and the run settings.
    label(this, this, "Current: ", 8, 8);
    edtFsb = place<TEdit>(this, this, "edtFsb", 56, 8, 56, kRowHeight);
    label(this, this, "x", 117, 8);
    edtRatio = place<TEdit>(this, this, "edtRatio", 128, 8, 36, kRowHeight);
    label(this, this, "=", 169, 8);
    edtTotal = place<TEdit>(this, this, "edtTotal", 180, 8, 64, kRowHeight);
    label(this, this, "MHz", 249, 8);
    for (TEdit* e : {edtFsb, edtRatio, edtTotal}) e->SetReadOnly(true);

    label(this, this, "step: ", 8, 36);
    udStep = spin(this, this, edtStep, "edtStep", "udStep", 56, 36, 36, 2);
    udStep->SetMin(-100);
    udStep->SetMax(100);
    label(this, this, "MHz", 112, 36);
    label(this, this, "test: ", 146, 36);
    udTestSec = spin(this, this, edtTestSec, "edtTestSec", "udTestSec", 176, 36, 44, 30);
    udTestSec->SetMin(5);
    udTestSec->SetMax(30000);
    label(this, this, "seconds", 240, 36);

    cbTuning = checkBox(this, this, "cbTuning", "Tuning", 8, 66, 64, true);
    cbTuning->SetEnabled(false);
    cbWatchdog = checkBox(this, this, "cbWatchdog", "Watchdog", 80, 66, 76, true);
    cpustress = checkBox(this, this, "cpustress", "CPU stress", 164, 66, 84, true);
    cpustress->SetEnabled(false);
    memory = checkBox(this, this, "memory", "Memory access", 8, 86, 104, true);
    memory->SetEnabled(false);
    opengl = checkBox(this, this, "opengl", "OpenGL", 164, 86, 84, false);
    opengl->SetVisible(false);

    Button2 = captioned<TButton>(this, this, "Button2", "Test", 8, 110, 75, 25);
    Button3 = captioned<TButton>(this, this, "Button3", ">>", 88, 110, 32, 25);
    Button3->SetHint("Start from last wroking frequency");
    Button3->SetEnabled(false);
    Button3->SetVisible(false);
    Button1 = captioned<TButton>(this, this, "Button1", "Burn", 207, 110, 75, 25);
    Button1->SetEnabled(false);
    Button1->SetVisible(false);
    ProgressBar1 = place<TProgressBar>(this, this, "ProgressBar1", 8, 142, 274, 16);
    ProgressBar1->SetSmooth(true);

    GroupBox2 = captioned<TGroupBox>(this, this, "GroupBox2", " Orvane ", 8, 166, 274, 306);
    cpu = captioned<TRadioButton>(this, GroupBox2, "cpu", "CPU Performance", 10, 20, 120, 17);
    system = captioned<TRadioButton>(this, GroupBox2, "system", "System Optimize", 10, 40, 120, 17);
    cpu->SetTag(kModeRadioTag);
    system->SetTag(kModeRadioTag);
    cpu->SetChecked(true);
    // Radio buttons exclude each other within one parent. This box of its own lets a DRAM choice
    // stand beside the cpu/system choice; placed straight in GroupBox2, the four would allow just
    // one.
    GroupBox3 = captioned<TGroupBox>(this, GroupBox2, "GroupBox3", " DRAM freq ", 140, 12, 124, 48);
    dram1333 = captioned<TRadioButton>(this, GroupBox3, "dram1333", "1333", 10, 20, 50, 17);
    dram1066 = captioned<TRadioButton>(this, GroupBox3, "dram1066", "1066", 64, 20, 50, 17);
    dram1066->SetChecked(true);

    Button4 = captioned<TButton>(this, GroupBox2, "Button4", "AUTO", 10, 68, 122, 32);
    Button4->Font()->SetName("Fixedsys");
    Button4->Font()->SetSize(12);
    Button4->Font()->SetStyle({fsBold});
    Button4->Font()->SetColor(clRed);
    Button5 = captioned<TButton>(this, GroupBox2, "Button5", "Aging", 142, 68, 122, 32);
    Button5->SetTag(1);
    Button5->Font()->SetName("Sylfaen");
    Button5->Font()->SetSize(12);
    Button5->Font()->SetStyle({fsBold, fsUnderline});

    // Saving gaps, safe boot and break: caption, value, unit.
    struct SpinRow {
        const char* caption;
        // A reference to the form's member, so that assigning through a const row still sets the
        // member itself.
        TEdit*& edit;
        TUpDown*& upDown;
        const char* editName;
        const char* upDownName;
        const char* unit;
    };
    const SpinRow rows[] = {
        {"<= 160", edtSaveback, udSaveback, "edtSaveback", "udSaveback", "MHz"},
        {"161~180", edtSaveback2, udSaveback2, "edtSaveback2", "udSaveback2", "MHz"},
        {">= 181", edtSaveback3, udSaveback3, "edtSaveback3", "udSaveback3", "MHz"},
        {"safeboot", edSafeboot, udSafeboot, "edSafeboot", "udSafeboot", "MHz"},
        {"break", edBreak, udBreak, "edBreak", "udBreak", "seconds"},
    };
    // Tops run 112, 138, 164, 190, 216; the last row ends at 237, just above the voltage box at
    // 244, so a sixth row would need the boxes below moved.
    int top = 112;
    for (const SpinRow& row : rows) {
        label(this, GroupBox2, row.caption, 10, top);
        row.upDown = spin(this, GroupBox2, row.edit, row.editName, row.upDownName, 62, top, 40, 1);
        label(this, GroupBox2, row.unit, 124, top);
        top += 26;
    }
    gui = checkBox(this, GroupBox2, "gui", "gui", 180, 114, 60, false);
    Button6 = captioned<TButton>(this, GroupBox2, "Button6", "UI", 180, 136, 38, 22);
    Button7 = captioned<TButton>(this, GroupBox2, "Button7", "UI2", 224, 136, 38, 22);

    voltage = checkBox(this, GroupBox2, "voltage", "Auto adjust voltage items", 10, 244, 250, true);
    thermal = checkBox(this, GroupBox2, "thermal", "Disable Intel TM2", 10, 264, 250, false);
    warmboot = checkBox(this, GroupBox2, "warmboot", "Check warmboot", 10, 284, 250, false);
    warmboot->SetEnabled(false);

    Memo2 = place<TMemo>(this, this, "Memo2", 8, 480, 274, 104);

    // Right column: the log and the usage.
    Memo1 = place<TMemo>(this, this, "Memo1", 290, 8, 305, 385);

    GroupBox1 = captioned<TGroupBox>(this, this, "GroupBox1", "   Usage   ", 290, 400, 305, 184);
    CGauge1 = place<TCGauge>(this, GroupBox1, "CGauge1", 12, 20, 73, 89);
    // Addresses of the members rather than their values: the pointers are still unset here and the
    // loop fills them.
    TCGauge** small[] = {&CGauge2, &CGauge3, &CGauge4, &CGauge5, &CGauge6, &CGauge7, &CGauge8, &CGauge9};
    // Two rows of four, counted from 0: i = 5 gives CGauge7 in column 1 of row 1, at left 100 + 49
    // = 149 and top 20 + 48 = 68.
    for (int i = 0; i < 8; ++i) {
        AnsiString name = "CGauge" + IntToStr(i + 2);
        *small[i] = place<TCGauge>(this, GroupBox1, name.c_str(), 100 + (i % 4) * 49, 20 + (i / 4) * 48, 41, 41);
    }
    // This list copies the pointers, so it has to come after all nine are set. The gauges stay
    // hidden until other code shows them.
    for (TCGauge* g : {CGauge1, CGauge2, CGauge3, CGauge4, CGauge5, CGauge6, CGauge7, CGauge8, CGauge9}) {
        g->SetKind(gkVerticalBar);
        g->SetForeColor(clNavy);
        g->SetVisible(false);
    }
    label(this, GroupBox1, "Physical Memory (K)", 12, 116);
    label(this, GroupBox1, "Total", 12, 136);
    label(this, GroupBox1, "Available", 12, 156);
    Label12 = place<TLabel>(this, GroupBox1, "Label12", 100, 140, 190, 13);
    Label13 = place<TLabel>(this, GroupBox1, "Label13", 100, 160, 190, 13);
    for (TLabel* l : {Label12, Label13}) {
        // With auto-size on, the label would shrink to its text and right alignment would have no
        // effect; fixed at 190 wide, the text ends at 290 whatever its length.
        l->SetAutoSize(false);
        l->SetAlignment(taRightJustify);
        l->SetCaption("Label12");
    }

    ProgressBar2 = place<TProgressBar>(this, this, "ProgressBar2", 8, 592, 587, 16);
    // The bar starts full: 60 steps at tmrStartCountDown's 1000 ms add up to tmrStartAuto's 60000
    // ms, so the three values belong together.
    ProgressBar2->SetMax(60);
    ProgressBar2->SetPosition(60);
    ProgressBar2->SetSmooth(true);

    tmrStopCalibrate = timer(this, "tmrStopCalibrate", 1000);
    tmrCalitrateProgress = timer(this, "tmrCalitrateProgress", 1000);
    tmrCpuUsage = timer(this, "tmrCpuUsage", 1000);
    tmrCalibrateWatchdog = timer(this, "tmrCalibrateWatchdog", 5000);
    tmrStartAuto = timer(this, "tmrStartAuto", 60000);
    tmrStartCountDown = timer(this, "tmrStartCountDown", 1000);
    tmrDirect = timer(this, "tmrDirect", 200);
    // In 10000 ms the kick thread, at one kick about every 4000 ms, spends at most 3 of its budget
    // of 5, so a punctual heartbeat renews it in time. An interval beyond some 20 seconds would
    // let the budget run out in normal running.
    tmrIAmAlive = timer(this, "tmrIAmAlive", 10000);
    tmrDirectShowCounter = timer(this, "tmrDirectShowCounter", 200);
    tmrTakeABreak = timer(this, "tmrTakeABreak", 1000);

    // Handlers last, so that the initial values above store nothing.
    tmrDirectShowCounter->OnTimer = Bind(this, &TfrmPellamMain::tmrDirectShowCounterTimer);
    edtFsb->OnChange = Bind(this, &TfrmPellamMain::edtFsbChange);
    edtRatio->OnChange = Bind(this, &TfrmPellamMain::edtFsbChange);
    Button3->OnClick = Bind(this, &TfrmPellamMain::Button3Click);
    Button1->OnClick = Bind(this, &TfrmPellamMain::Button1Click);
    Button2->OnClick = Bind(this, &TfrmPellamMain::Button2Click);
    Button4->OnClick = Bind(this, &TfrmPellamMain::Button4Click);
    Button5->OnClick = Bind(this, &TfrmPellamMain::Button5Click);
    Button6->OnClick = Bind(this, &TfrmPellamMain::Button6Click);
    Button7->OnClick = Bind(this, &TfrmPellamMain::Button7Click);
    tmrIAmAlive->OnTimer = Bind(this, &TfrmPellamMain::tmrIAmAliveTimer);
    tmrStartCountDown->OnTimer = Bind(this, &TfrmPellamMain::tmrStartCountDownTimer);
    tmrStartAuto->OnTimer = Bind(this, &TfrmPellamMain::tmrStartAutoTimer);
    tmrDirect->OnTimer = Bind(this, &TfrmPellamMain::tmrDirectTimer);
    tmrStopCalibrate->OnTimer = Bind(this, &TfrmPellamMain::tmrStopCalibrateTimer);
    tmrCalitrateProgress->OnTimer = Bind(this, &TfrmPellamMain::tmrCalitrateProgressTimer);
    tmrCpuUsage->OnTimer = Bind(this, &TfrmPellamMain::tmrCpuUsageTimer);
    tmrTakeABreak->OnTimer = Bind(this, &TfrmPellamMain::tmrTakeABreakTimer);
    TNotifyEvent settingChanged = Bind(this, &TfrmPellamMain::edtTestSecChange);
    // The up-downs need no handler of their own: moving one rewrites its edit, whose OnChange then
    // stores the settings.
    for (TEdit* e : {edtStep, edtTestSec, edtSaveback, edtSaveback2, edtSaveback3, edSafeboot, edBreak})
        e->OnChange = settingChanged;
    // In the VCL, SetChecked from code raises OnClick just as a mouse click does, so from here on
    // filling the controls from the settings file would store a half-loaded set if loadingSettings
    // did not hold saveSettings back.
    for (TCheckBox* c : {cbTuning, cbWatchdog, cpustress, opengl, memory, gui, voltage, thermal, warmboot})
        c->OnClick = settingChanged;
    for (TRadioButton* r : {cpu, system, dram1333, dram1066}) r->OnClick = settingChanged;
}
