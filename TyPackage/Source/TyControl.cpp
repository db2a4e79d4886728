/*
 * Turns mouse, keyboard, focus and capture messages into a raised, sunken, focused or disabled
 * look, and shows that look as a state bitmap that can also shape the window. The input handlers
 * of TyControl share FInside, FCaptured, FMousePressed and FKeyPressed and draw through the
 * virtual Show methods. TyCustomControl maps a requested state to a filled bitmap in ShowBitmap,
 * and its BitmapChanged brings size, drawing and region in line with a changed bitmap. The
 * appearance classes load and copy groups of bitmaps, and the font colour classes report changes
 * through OnChange.
 */
#include "TyControl.h"

#include <vector>

namespace {
constexpr WORD keySpace = VK_SPACE, keyReturn = VK_RETURN;

bool pressKey(WORD key) {
    return key == keySpace || key == keyReturn;
}

// A file name that would lead out of the loader's folder: rooted, with a drive, or
// with a ".." segment.
bool leavesFolder(const std::string& name) {
    if (name.front() == '\\' || name.front() == '/' || name.find(':') != std::string::npos) return true;
    size_t start = 0;
    // Only a whole segment counts: a\..\b splits into a, .. and b and is refused, while a..b is
    // one segment and passes.
    while (start <= name.size()) {
        const size_t end = name.find_first_of("\\/", start);
        const size_t stop = end == std::string::npos ? name.size() : end;
        if (name.compare(start, stop - start, "..") == 0) return true;
        start = stop + 1;
    }
    return false;
}
}  // namespace

// ---- TyControl ----

TyControl::TyControl(TComponent* owner, bool clicksDisabled) : TWinControl(owner), FClicksDisabled(clicksDisabled) {
    TControlStyle style = ControlStyle();
    SetControlStyle(style << csOpaque);
}

TyControl::~TyControl() {
    // The window goes without running the machine on what is left of this object.
    Destroying();
}

void TyControl::SetShowMouseOver(bool value) {
    if (value == FShowMouseOver) return;
    // CancelHover draws the raised look only while FShowMouseOver is still set, so it runs before
    // the flag changes.
    if (!value) CancelHover();
    FShowMouseOver = value;
}

void TyControl::SetClicksDisabled(bool value) {
    if (value == FClicksDisabled) return;
    // MouseUp and KeyUp leave the pressed flags alone once clicks are disabled, so a press in
    // progress has to end here or the control would stay pressed.
    if (value) CancelPress();
    FClicksDisabled = value;
}

// Disabling comes first: it takes the focus away, and the focus handler must not
// draw over the disabled look.
void TyControl::SetEnabled(bool value) {
    if (value == Enabled()) return;
    TWinControl::SetEnabled(value);
    if (value) {
        ShowRaised();
        return;
    }
    CancelPress();
    CancelHover();
    ShowDisabled();
}

void TyControl::SetVisible(bool value) {
    if (!value) {
        CancelPress();
        CancelHover();
    }
    TWinControl::SetVisible(value);
}

bool TyControl::ContainsPoint(int x, int y) {
    // The right and bottom edges are outside: with a width of 20, x runs from 0 to 19.
    return x >= 0 && x < Width() && y >= 0 && y < Height();
}

void TyControl::ShowReleased() {
    if (!MayShow()) return;
    if (IsHot() || Focused())
        ShowFocused();
    else
        ShowRaised();
}

void TyControl::Press() {
    // Taking the focus runs DoEnter, which may draw the focused look, so the sunken look is drawn
    // after it.
    if (!Focused() && TabStop()) SetFocus();
    if (MayShow()) ShowSunken();
}

// With clicks disabled a return with the button held is a hover, not a press.
void TyControl::MouseEntered() {
    // The button went down on the control and is still held, so the press that MouseLeft ended
    // starts again.
    if (FCaptured && !FClicksDisabled) {
        Press();
        FMousePressed = true;
    } else if (FShowMouseOver && !Focused() && MayShow()) {
        ShowFocused();
    }
    FInside = true;
    if (OnMouseEnter) OnMouseEnter(this);
}

void TyControl::MouseLeft() {
    FInside = false;
    // Dragging out with the button held ends the press but keeps FCaptured, so that a return can
    // resume it. A key that is still down keeps the sunken look.
    if (FMousePressed) {
        FMousePressed = false;
        if (!FKeyPressed) ShowReleased();
        return;
    }
    if (!Focused() && FShowMouseOver && MayShow()) ShowRaised();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TyControl::CancelPress() {
    if (IsPressed()) {
        ShowReleased();
        FMousePressed = false;
        FKeyPressed = false;
    }
    if (FCaptured) {
        // Cleared before the call because ReleaseCapture sends WM_CAPTURECHANGED at once. If
        // FInside is still set, that message ends the hover through MouseLeft, and a CancelHover
        // that follows finds nothing to do.
        FCaptured = false;
        ReleaseCapture();
    }
}

void TyControl::CancelHover() {
    if (!FInside) return;
    // Cleared before ReleaseCapture, so that with no button held the capture message does not run
    // MouseLeft a second time. A mouse press returns early and keeps its capture.
    FInside = false;
    if (FMousePressed) return;
    if (!Focused() && FShowMouseOver && MayShow()) ShowRaised();
    ReleaseCapture();
}

void TyControl::Dispatch(TMessage& message) {
    if (message.Msg != WM_CAPTURECHANGED) {
        TWinControl::Dispatch(message);
        return;
    }
    if (!ComponentState().Contains(csDestroying)) WMCaptureChanged(message);
}

void TyControl::WMCaptureChanged(TMessage&) {
    // Losing the capture to another window counts as leaving, because the moves outside that would
    // end the hover or press no longer arrive. After an ordinary leave with no button held both
    // flags are false and nothing runs twice.
    if (FInside || FCaptured) MouseLeft();
    FCaptured = false;
}

void TyControl::MouseMove(TShiftState shift, int x, int y) {
    if (FShowMouseOver || !FClicksDisabled) {
        const bool hit = ContainsPoint(x, y);
        if (hit && !FInside) {
            MouseEntered();
            // A mere hover captures the mouse too; otherwise the first move outside would go to
            // another window and the leave would be missed.
            if (!FCaptured) SetCapture(Handle());
        } else if (!hit && FInside) {
            MouseLeft();
            if (!FCaptured) ReleaseCapture();
        }
    }
    TWinControl::MouseMove(shift, x, y);
}

void TyControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && ContainsPoint(x, y)) {
        if (!FClicksDisabled) {
            FCaptured = true;
            FMousePressed = true;
            if (!FKeyPressed) Press();
        } else if (FShowMouseOver) {
            FCaptured = true;
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TyControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        if (!FClicksDisabled) {
            if (FMousePressed && !FKeyPressed) ShowReleased();
            FMousePressed = false;
            // FCaptured is still set here, so a WM_CAPTURECHANGED sent by this call runs MouseLeft
            // again. With FMousePressed already false it takes the hover path and raises
            // OnMouseLeave, which dragging out of the press had skipped.
            if (FCaptured && !ContainsPoint(x, y)) ReleaseCapture();
        }
        FCaptured = false;
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TyControl::KeyDown(WORD& key, TShiftState shift) {
    if (!FClicksDisabled && pressKey(key)) {
        FKeyPressed = true;
        if (!FMousePressed) Press();
    }
    TWinControl::KeyDown(key, shift);
}

// Every key-up ends the key's press; the release shows only when the mouse does not
// hold the control pressed as well.
void TyControl::KeyUp(WORD& key, TShiftState shift) {
    if (!FClicksDisabled && pressKey(key)) {
        if (FKeyPressed && !FMousePressed) ShowReleased();
        FKeyPressed = false;
    }
    TWinControl::KeyUp(key, shift);
}

void TyControl::DoEnter() {
    if (!IsPressed() && !IsHot() && MayShow()) ShowFocused();
    TWinControl::DoEnter();
}

void TyControl::DoExit() {
    if (IsPressed()) {
        // The key-up will go to the control that takes the focus, so a press held by the key alone
        // ends here. A mouse press goes on until its own release.
        if (!FMousePressed) {
            ShowReleased();
            FKeyPressed = false;
        }
    } else if (!IsHot() && MayShow()) {
        ShowRaised();
    }
    TWinControl::DoExit();
}

// ---- TyCustomControl ----

TyCustomControl::TyCustomControl(TComponent* owner, bool clicksDisabled, int stateCount)
    : TyControl(owner, clicksDisabled) {
    FLEDCtrl = std::make_unique<vessa::TBmpLEDCtrl>(this, this, stateCount);
    FRegion = std::make_unique<vessa::WinRegion>();
    SetBitmap(nullptr, 0);
    FSavedBitmapChange = GetBitmap(0)->OnChange;
    for (int i = 0; i < stateCount; ++i) GetBitmap(i)->OnChange = Bind(this, &TyCustomControl::BitmapChanged);
}

TyCustomControl::~TyCustomControl() {
    Destroying();
    FLEDCtrl.reset();
    FRegion.reset();
}

void TyCustomControl::SetBitmap(TBitmap* bitmap, int state) {
    // A form file's reader restores the transparent colour as it was stored, before the
    // bitmaps (inherited properties come first): the bitmap does not replace it then.
    if (state == 0 && bitmap && !ComponentState().Contains(csLoading))
        FLEDCtrl->SetTransparentColor(bitmap->TransparentColor());
    FLEDCtrl->SetBitmap(bitmap, state);
}

bool TyCustomControl::IsBitmapEmpty(int state) {
    TBitmap* bitmap = GetBitmap(state);
    return bitmap->Width() == 0 || bitmap->Height() == 0;
}

void TyCustomControl::Repaint() {
    FLEDCtrl->Update();
    TyControl::Repaint();
}

void TyCustomControl::SetTransparent(bool value) {
    if (value == GetTransparent()) return;
    FLEDCtrl->SetTransparent(value);
    UpdateRegion();
}

void TyCustomControl::SetTransparentColor(TColor value) {
    FLEDCtrl->SetTransparentColor(value);
    UpdateRegion();
}

void TyCustomControl::ShowBitmap(int state) {
    // The requested state is kept apart from the shown one, so BitmapChanged can switch to it when
    // its bitmap arrives. The loop follows Substitute to the first filled bitmap or to 0, which
    // shows even when empty; an override of Substitute must therefore lead to 0. For a check box
    // with 6 and 4 empty the path is 6, 4, 0.
    FRequestedState = state;
    while (state != 0 && IsBitmapEmpty(state)) state = Substitute(state);
    FLEDCtrl->SetState(state);
}

// An object that is none of the bitmaps gives GetStateCount(), one past the last state.
int TyCustomControl::StateOf(TObject* bitmap) {
    int state = 0;
    while (state < GetStateCount() && GetBitmap(state) != bitmap) ++state;
    return state;
}

// The saved handler (the LED control's, which redraws the shown bitmap) runs before
// this control draws, so that what a descendant draws over the bitmap stays.
void TyCustomControl::BitmapChanged(TObject* sender) {
    const int state = StateOf(sender);
    if (state != 0) {
        if (FSavedBitmapChange) FSavedBitmapChange(sender);
        // The requested state may have been shown through a substitute until now, or may just have
        // become empty; choosing again settles both.
        if (state == FRequestedState) ShowBitmap(state);
        return;
    }
    auto* base = static_cast<TBitmap*>(sender);
    // The LED control takes the new size before SetBounds, because CanResize answers with the LED
    // control's size and the old one would win. The region comes last, since it depends on the
    // size and the bitmap.
    FLEDCtrl->Resize(base->Width(), base->Height());
    if (FSavedBitmapChange) FSavedBitmapChange(sender);
    Repaint();
    if (!IsBitmapEmpty(0)) SetBounds(Left(), Top(), base->Width(), base->Height());
    UpdateRegion();
}

// While there is a base bitmap the control keeps its size.
bool TyCustomControl::CanResize(int& width, int& height) {
    const bool result = TyControl::CanResize(width, height);
    if (IsBitmapEmpty(0)) return result;
    // With a 32 by 16 base bitmap a request for 100 by 50 becomes 32 by 16. The answer is true
    // even if the inherited check refused, because the size it refused is no longer used.
    width = FLEDCtrl->Width();
    height = FLEDCtrl->Height();
    return true;
}

void TyCustomControl::Resize() {
    TyControl::Resize();
    UpdateRegion();
}

void TyCustomControl::WndProc(TMessage& message) {
    if (message.Msg == WM_ERASEBKGND && !ComponentState().Contains(csDesigning)) {
        message.Result = 1;  // the image covers the control
        return;
    }
    TyControl::WndProc(message);
}

void TyCustomControl::CreateWnd() {
    TyControl::CreateWnd();
    if (!ComponentState().Contains(csDesigning)) ApplyRegion();
}

void TyCustomControl::BuildRegion() {
    if (!GetTransparent())
        FRegion->SetRect(0, 0, Width(), Height());
    else if (IsBitmapEmpty(0))
        FRegion->SetEmpty();
    else
        FLEDCtrl->GetRegion(*FRegion, 0);
}

// The region is built also at design time and before the window exists; the window
// takes it when it is made.
void TyCustomControl::UpdateRegion() {
    BuildRegion();
    // Handle() in ApplyRegion would create the window, so this returns while there is none;
    // CreateWnd applies the region later.
    if (ComponentState().Contains(csDesigning) || !HandleAllocated()) return;
    ApplyRegion();
}

void TyCustomControl::ApplyRegion() {
    // A null region lifts the clipping. It also serves when the base bitmap is empty, because the
    // empty region BuildRegion makes then would hide the control completely.
    if (!GetTransparent() || IsBitmapEmpty(0))
        SetWindowRgn(Handle(), nullptr, TRUE);
    else
        vessa::SetWindowRegion(Handle(), *FRegion, TRUE);
}

// ---- appearances ----

bool LoadStateBitmaps(TyCtrlAppearance* appearance, AnsiString dir, const AnsiString names[], int count, int base) {
    // The files are read into temporary bitmaps first, so an exception on the third one leaves the
    // appearance as it was.
    std::vector<std::unique_ptr<TBitmap>> loaded;
    for (int i = 0; i < count; ++i) loaded.push_back(std::make_unique<TBitmap>());
    if (dir.IsEmpty()) throw Exception("Range check error");
    // AnsiString counts from 1, so this is the last character; the check above keeps an empty dir
    // from being indexed. C:\skin gets a separator, C: stays as it is.
    const char last = dir[dir.Length()];
    if (last != '\\' && last != ':') dir += "\\";
    for (int i = 0; i < count; ++i) {
        if (names[i].IsEmpty()) continue;
        if (leavesFolder(names[i].str()))
            throw EFOpenError(AnsiString("Cannot open file \"") + dir + names[i] + "\". " +
                              SysErrorMessage(ERROR_ACCESS_DENIED));
        loaded[i]->LoadFromFile(dir + names[i]);
    }
    // An empty name keeps the bitmap that state has now. With base 8, the disabled name at index 3
    // goes to state 11.
    for (int i = 0; i < count; ++i)
        if (!names[i].IsEmpty()) appearance->SetBitmap(loaded[i].get(), base + i);
    return true;
}

bool TyFourStateAppearance::LoadBitmaps(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused,
                                        AnsiString disabled) {
    const AnsiString names[] = {raised, sunken, focused, disabled};
    return LoadStateBitmaps(this, dir, names, 4, FBase);
}

void TyFourStateAppearance::AssignTo(TPersistent* dest) {
    auto* other = dynamic_cast<TyFourStateAppearance*>(dest);
    if (!other) {
        TyCtrlAppearance::AssignTo(dest);
        return;
    }
    other->SetRaisedBmp(GetRaisedBmp());
    other->SetSunkenBmp(GetSunkenBmp());
    other->SetFocusedBmp(GetFocusedBmp());
    other->SetDisabledBmp(GetDisabledBmp());
}

// ---- font colours ----

void TyCtrlFontColor::Changed() {
    if (OnChange) OnChange(this);
}

void TyCtrlFontColor::SetColor(TColor& field, TColor value) {
    if (field == value) return;
    field = value;
    Changed();
}

void TyTwoStateFontColor::AssignTo(TPersistent* dest) {
    auto* other = dynamic_cast<TyTwoStateFontColor*>(dest);
    if (!other) {
        TyCtrlFontColor::AssignTo(dest);
        return;
    }
    // The fields are written directly and reported once; through SetColor two differing colours
    // would cause two redraws.
    other->FFocused = FFocused;
    other->FDisabled = FDisabled;
    other->Changed();
}

void TyThreeStateFontColor::AssignTo(TPersistent* dest) {
    auto* other = dynamic_cast<TyThreeStateFontColor*>(dest);
    if (!other) {
        TyCtrlFontColor::AssignTo(dest);
        return;
    }
    other->FSunken = FSunken;
    other->FFocused = FFocused;
    other->FDisabled = FDisabled;
    other->Changed();
}

// ---- Designer: published properties ----

const std::vector<const char*> TyControlProperties = {
    "Action",         "Anchors",   "DragCursor", "DragKind", "DragMode", "Enabled", "HelpContext",
    "ParentShowHint", "PopupMenu", "ShowHint",   "TabOrder", "TabStop",  "Visible", "OnClick"};
const std::vector<const char*> TyControlEvents = {
    "OnContextPopup", "OnDragDrop", "OnDragOver",  "OnEndDock",   "OnEndDrag", "OnExit",      "OnEnter",    "OnKeyDown",
    "OnKeyUp",        "OnKeyPress", "OnMouseMove", "OnMouseDown", "OnMouseUp", "OnStartDock", "OnStartDrag"};

template <>
const TClassInfo* ClassInfoOf<TyControl>() {
    // ShowMouseOver and ClicksDisabled follow Unpublished(), and a descendant exposes them by name
    // through Publish: the check box names both, the button only ShowMouseOver. The info is built
    // on the first call and shared afterwards.
    static const TClassInfo info =
        TClassBuilder<TyControl>("TyControl", ClassInfoOf<TWinControl>())
            .Plain(TPropKind::Event, "OnMouseEnter")
            .Plain(TPropKind::Event, "OnMouseLeave")
            .Unpublished()
            .Bool("ShowMouseOver", &TyControl::ShowMouseOver, &TyControl::SetShowMouseOver, true)
            .Bool("ClicksDisabled", &TyControl::ClicksDisabled, &TyControl::SetClicksDisabled, false);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyCustomControl>() {
    static const TClassInfo info =
        TClassBuilder<TyCustomControl>("TyCustomControl", ClassInfoOf<TyControl>())
            .Bool("Transparent", &TyCustomControl::GetTransparent, &TyCustomControl::SetTransparent, false)
            .Int("TransparentColor", &TyCustomControl::GetTransparentColor, &TyCustomControl::SetTransparentColor, 0,
                 &ColorIdents);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyFourStateAppearance>() {
    using A = TyFourStateAppearance;
    // There is no parent info and no Creatable() here: the owning control makes its appearance
    // objects and publishes them through Object().
    static const TClassInfo info = TClassBuilder<A>("TyFourStateAppearance", nullptr)
                                       .Bitmap("RaisedBmp", &A::GetRaisedBmp, &A::SetRaisedBmp)
                                       .Bitmap("SunkenBmp", &A::GetSunkenBmp, &A::SetSunkenBmp)
                                       .Bitmap("FocusedBmp", &A::GetFocusedBmp, &A::SetFocusedBmp)
                                       .Bitmap("DisabledBmp", &A::GetDisabledBmp, &A::SetDisabledBmp);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyTwoStateFontColor>() {
    using F = TyTwoStateFontColor;
    static const TClassInfo info = TClassBuilder<F>("TyTwoStateFontColor", nullptr)
                                       .Int("Focused", &F::Focused, &F::SetFocused, -1, &ColorIdents)
                                       .Int("Disabled", &F::Disabled, &F::SetDisabled, -1, &ColorIdents);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyThreeStateFontColor>() {
    using F = TyThreeStateFontColor;
    static const TClassInfo info = TClassBuilder<F>("TyThreeStateFontColor", nullptr)
                                       .Int("Sunken", &F::Sunken, &F::SetSunken, -1, &ColorIdents)
                                       .Int("Focused", &F::Focused, &F::SetFocused, -1, &ColorIdents)
                                       .Int("Disabled", &F::Disabled, &F::SetDisabled, -1, &ColorIdents);
    return &info;
}
