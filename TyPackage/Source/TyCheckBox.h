// TyCheckBox.h - a three-valued check box drawn from twelve state bitmaps: the look
// (raised 0, sunken 1, focused and hover 2, disabled 3) plus the group of the value
// (unchecked 0, checked 4, grayed 8). An empty state shows its group's raised bitmap,
// else state 0. A click steps the value (through grayed when AllowGrayed); the space
// character clicks (once while it is held down).
//
//   box->LoadUnchecked(skinDir, "off.bmp", "", "off_hot.bmp", "");
//   box->LoadChecked(skinDir, "on.bmp", "", "on_hot.bmp", "");
//   box->SetState(cbChecked);   // no OnClick
#pragma once

#include "TyControl.h"

#include "vcl/StdCtrls.h"

#include <memory>

class TyCheckBox;

// The check box's bitmaps as three four-state groups: Uncheck (states 0 to 3), Check
// (4 to 7), Gray (8 to 11).
class TyChkBoxAppearance : public TPersistent {
public:
    explicit TyChkBoxAppearance(TyCheckBox* checkBox);
    ~TyChkBoxAppearance() override;

    TyFourStateAppearance* Check() { return FCheck.get(); }
    TyFourStateAppearance* Uncheck() { return FUncheck.get(); }
    TyFourStateAppearance* Gray() { return FGray.get(); }
    // Each copies the four bitmaps into the own group.
    void SetCheck(TyFourStateAppearance* value) { FCheck->Assign(value); }
    void SetUncheck(TyFourStateAppearance* value) { FUncheck->Assign(value); }
    void SetGray(TyFourStateAppearance* value) { FGray->Assign(value); }
    bool LoadCheck(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled) {
        return FCheck->LoadBitmaps(dir, raised, sunken, focused, disabled);
    }
    bool LoadUncheck(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled) {
        return FUncheck->LoadBitmaps(dir, raised, sunken, focused, disabled);
    }
    bool LoadGray(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled) {
        return FGray->LoadBitmaps(dir, raised, sunken, focused, disabled);
    }

protected:
    // Copies the groups in the order unchecked, checked, grayed.
    void AssignTo(TPersistent* dest) override;

private:
    std::unique_ptr<TyFourStateAppearance> FCheck;
    std::unique_ptr<TyFourStateAppearance> FUncheck;
    std::unique_ptr<TyFourStateAppearance> FGray;
};

class TyCheckBox : public TyCustomControl {
public:
    explicit TyCheckBox(TComponent* owner);
    ~TyCheckBox() override;

    // Checked only for cbChecked; setting it gives cbChecked or cbUnchecked.
    bool GetChecked() override { return FState == cbChecked; }
    void SetChecked(bool value) override { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value) { FAllowGrayed = value; }
    TCheckBoxState State() const { return FState; }
    // Shows the current look in the new value's group; raises no OnClick.
    void SetState(TCheckBoxState value);
    TyChkBoxAppearance* Appearance() { return FAppearance.get(); }
    void SetAppearance(TyChkBoxAppearance* value) { FAppearance->Assign(value); }
    bool LoadChecked(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled);
    bool LoadUnchecked(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled);
    bool LoadGrayed(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled);
    // Steps the value, then raises OnClick.
    void Click() override;

protected:
    void ShowRaised() override { ShowChkboxBmp(0); }
    void ShowSunken() override { ShowChkboxBmp(1); }
    void ShowFocused() override { ShowChkboxBmp(2); }
    void ShowDisabled() override { ShowChkboxBmp(3); }
    // The group's raised state, and state 0 for a raised one.
    int Substitute(int state) override { return state % 4 ? state - state % 4 : 0; }
    // Clicks on a space that is not a repeat of a held key, after OnKeyPress.
    void KeyPress(char& key) override;

private:
    void ShowChkboxBmp(int look);
    void BitmapChanged(TObject* sender);

    TCheckBoxState FState = cbUnchecked;
    std::unique_ptr<TyChkBoxAppearance> FAppearance;
    bool FAllowGrayed = false;
    TNotifyEvent FSavedBaseChange;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyChkBoxAppearance>();
template <>
const TClassInfo* ClassInfoOf<TyCheckBox>();

namespace Tycheckbox {
// Registers TyCheckBox on the palette page "TyComponents".
void Register();
}  // namespace Tycheckbox
