// TyControl.h - the base of the pack's skinned controls.
//
// TyControl runs the press and hover machine: whether the mouse is over the control,
// whether the left button or the space or return key holds it pressed, whether it has
// the focus; it calls one of four look hooks (ShowRaised, ShowSunken, ShowFocused,
// ShowDisabled) when the look has to change. TyCustomControl shows one of a fixed
// number of state bitmaps, sizes itself to state 0's bitmap and can take its shape.
// The appearances publish state bitmaps by role; the font-colour sets hold caption
// colours by state (-1: the font's colour).
//
//   button->Appearance()->SetRaisedBmp(&raised);   // state 0: size and shape
//   button->SetTransparentColor(clFuchsia);        // magenta pixels left out
//   button->SetTransparent(true);
#pragma once

#include "vessa/Component/TBmpLEDCtrl.h"
#include "vessa/Graphics/WinRegion.h"

#include "vcl/Controls.h"

#include <memory>

class TyControl : public TWinControl {
public:
    TyControl(TComponent* owner, bool clicksDisabled);
    ~TyControl() override;

    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    bool ShowMouseOver() const { return FShowMouseOver; }
    void SetShowMouseOver(bool value);
    bool ClicksDisabled() const { return FClicksDisabled; }
    void SetClicksDisabled(bool value);
    // Disabling ends a press and the hover and shows the disabled look; enabling shows
    // the raised look.
    void SetEnabled(bool value) override;
    // Hiding ends a press and the hover, and with them the mouse capture.
    void SetVisible(bool value) override;

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    virtual void ShowRaised() {}
    virtual void ShowDisabled() { ShowRaised(); }
    virtual void ShowFocused() { ShowRaised(); }
    virtual void ShowSunken() { ShowRaised(); }
    // Whether (x, y) counts as on the control.
    virtual bool ContainsPoint(int x, int y);
    virtual void WMCaptureChanged(TMessage& message);

    void Dispatch(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;

private:
    bool IsPressed() const { return FKeyPressed || FMousePressed; }
    bool IsHot() const { return FShowMouseOver && FInside; }
    // Look changes of the machine; none while disabled.
    bool MayShow() const { return Enabled(); }
    void ShowReleased();
    void Press();
    void MouseEntered();
    void MouseLeft();
    void CancelPress();
    void CancelHover();

    bool FShowMouseOver = true;
    bool FInside = false;
    bool FKeyPressed = false;
    bool FMousePressed = false;
    bool FCaptured = false;
    bool FClicksDisabled;
};

// A TyControl showing one of its state bitmaps (0 to GetStateCount() - 1) in an image
// that fills it. An empty state shows its Substitute instead (state 0 here). While
// state 0 has a bitmap the control keeps that bitmap's size; when Transparent, its
// window and hit test are that bitmap minus its TransparentColor pixels.
class TyCustomControl : public TyControl {
public:
    // REQUIRES: stateCount > 0.
    TyCustomControl(TComponent* owner, bool clicksDisabled, int stateCount);
    ~TyCustomControl() override;

    int GetStateCount() { return FLEDCtrl->StateCount(); }
    // The control's own bitmap of a state; a change of it shows at once.
    TBitmap* GetBitmap(int state) { return FLEDCtrl->GetBitmap(state); }
    // Copies `bitmap` (null: empty) into a state; for state 0 its transparent colour
    // becomes the control's.
    void SetBitmap(TBitmap* bitmap, int state);
    bool IsBitmapEmpty(int state);
    // The state last asked for, before substitution.
    int GetCurState() const { return FRequestedState; }
    TCanvas* GetCanvas() { return FLEDCtrl->GetCanvas(); }
    // Draws the shown bitmap into the image again.
    void RedrawBitmap() { FLEDCtrl->Update(); }
    void Repaint() override;
    bool GetTransparent() { return FLEDCtrl->GetTransparent(); }
    virtual void SetTransparent(bool value);
    TColor GetTransparentColor() { return FLEDCtrl->GetTransparentColor(); }
    virtual void SetTransparentColor(TColor value);
    virtual void ShowBitmap(int state);

protected:
    virtual int Substitute(int) { return 0; }
    void ShowRaised() override { ShowBitmap(0); }
    bool ContainsPoint(int x, int y) override { return FRegion->Contains(x, y); }
    bool CanResize(int& width, int& height) override;
    void Resize() override;
    void WndProc(TMessage& message) override;
    // Gives the new window the control's shape.
    void CreateWnd() override;
    // The change handler of every state bitmap.
    void BitmapChanged(TObject* sender);
    // The first state whose bitmap is `bitmap`; the state count when none is.
    int StateOf(TObject* bitmap);

private:
    void BuildRegion();
    void UpdateRegion();
    void ApplyRegion();

    std::unique_ptr<vessa::TBmpLEDCtrl> FLEDCtrl;
    int FRequestedState = 0;
    std::unique_ptr<vessa::WinRegion> FRegion;
    TNotifyEvent FSavedBitmapChange;
};

// A group of state bitmaps of a control, by role; it holds no bitmaps of its own.
class TyCtrlAppearance : public TPersistent {
public:
    explicit TyCtrlAppearance(TyCustomControl* control) : FControl(control) {}
    void SetBitmap(TBitmap* bitmap, int state) { FControl->SetBitmap(bitmap, state); }
    TBitmap* GetBitmap(int state) { return FControl->GetBitmap(state); }

private:
    TyCustomControl* FControl;
};

// Loads the BMP files dir + names[i] into states base + i of the appearance's control,
// all or none: every named file is read before any state changes. An empty name
// leaves its state alone. A dir not ending in "\" or ":" gets a "\". Raises
// "Range check error" for an empty dir, the file error for a file that cannot be
// read (also for a name that is rooted, holds a drive or a ".." segment, which would
// leave the folder) and "Bitmap image is not valid" for a damaged one.
bool LoadStateBitmaps(TyCtrlAppearance* appearance, AnsiString dir, const AnsiString names[], int count, int base);

// Raised, sunken, focused and disabled bitmaps at states base to base + 3.
class TyFourStateAppearance : public TyCtrlAppearance {
public:
    TyFourStateAppearance(TyCustomControl* control, int base) : TyCtrlAppearance(control), FBase(base) {}

    TBitmap* GetRaisedBmp() { return GetBitmap(FBase); }
    void SetRaisedBmp(TBitmap* value) { SetBitmap(value, FBase); }
    TBitmap* GetSunkenBmp() { return GetBitmap(FBase + 1); }
    void SetSunkenBmp(TBitmap* value) { SetBitmap(value, FBase + 1); }
    TBitmap* GetFocusedBmp() { return GetBitmap(FBase + 2); }
    void SetFocusedBmp(TBitmap* value) { SetBitmap(value, FBase + 2); }
    TBitmap* GetDisabledBmp() { return GetBitmap(FBase + 3); }
    void SetDisabledBmp(TBitmap* value) { SetBitmap(value, FBase + 3); }
    bool LoadBitmaps(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled);

protected:
    // Copies role by role into another four-state group.
    void AssignTo(TPersistent* dest) override;

private:
    int FBase;
};

// Caption colours by state; -1: the state has no colour of its own.
class TyCtrlFontColor : public TPersistent {
public:
    ~TyCtrlFontColor() override { OnChange = TNotifyEvent(); }
    // Raises OnChange.
    void Changed();

    TNotifyEvent OnChange;  // set by the owning control

protected:
    // Stores a different value and raises OnChange.
    void SetColor(TColor& field, TColor value);
};

inline constexpr TColor clNoStateColor = static_cast<TColor>(-1);

class TyTwoStateFontColor : public TyCtrlFontColor {
public:
    TColor Focused() const { return FFocused; }
    void SetFocused(TColor value) { SetColor(FFocused, value); }
    TColor Disabled() const { return FDisabled; }
    void SetDisabled(TColor value) { SetColor(FDisabled, value); }

protected:
    // Copies the colours and raises one change on the destination.
    void AssignTo(TPersistent* dest) override;

private:
    TColor FFocused = clNoStateColor;
    TColor FDisabled = clNoStateColor;
};

class TyThreeStateFontColor : public TyCtrlFontColor {
public:
    TColor Sunken() const { return FSunken; }
    void SetSunken(TColor value) { SetColor(FSunken, value); }
    TColor Focused() const { return FFocused; }
    void SetFocused(TColor value) { SetColor(FFocused, value); }
    TColor Disabled() const { return FDisabled; }
    void SetDisabled(TColor value) { SetColor(FDisabled, value); }

protected:
    // Copies the colours and raises one change on the destination.
    void AssignTo(TPersistent* dest) override;

private:
    TColor FSunken = clNoStateColor;
    TColor FFocused = clNoStateColor;
    TColor FDisabled = clNoStateColor;
};

// ---- Designer: published properties ----

#include "vcl/DesignIntf.h"

// The platform's properties (up to OnClick) and events that the pack's controls publish.
extern const std::vector<const char*> TyControlProperties, TyControlEvents;

template <>
const TClassInfo* ClassInfoOf<TyControl>();
template <>
const TClassInfo* ClassInfoOf<TyCustomControl>();
template <>
const TClassInfo* ClassInfoOf<TyFourStateAppearance>();
template <>
const TClassInfo* ClassInfoOf<TyTwoStateFontColor>();
template <>
const TClassInfo* ClassInfoOf<TyThreeStateFontColor>();
