/*
 * Wraps the system up-down and progress bar windows as controls. CreateParams bases the window on
 * a system class, CreateWnd sends it the range and position kept in the fields, and so the setters
 * also work before a window exists. While the up-down has a window, that window holds the current
 * position. Its notifications come back reflected by the parent, and Dispatch turns them into
 * OnChanging and OnClick.
 */
#include "vcl/ComCtrls.h"

#include <commctrl.h>

#include <algorithm>

namespace {

void initCommonControls() {
    // The static runs the initialisation once and keeps the result, so after a failure later
    // attempts throw as well.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        return InitCommonControlsEx(&icc) != 0;
    }();
    if (!done) throw Exception("Cannot initialise the common controls");
}

int clampTo(int value, int a, int b) {
    // std::clamp needs its low bound first, so the bounds are sorted: with 200 and 100, the value
    // 50 gives 100.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

// ---- TUpDown ----

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    SetControlStyle({csSetCaption});  // the up-down class captures the mouse itself
    SetBoundsFields(0, 0, 17, 21);
}

void TUpDown::CreateParams(TCreateParams& params) {
    initCommonControls();
    TWinControl::CreateParams(params);
    params.SubClassOf = UPDOWN_CLASSA;
    params.Style |= UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
    if (!thousands_) params.Style |= UDS_NOTHOUSANDS;
}

void TUpDown::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    // Handle() creates the associate's window if it has none yet.
    if (associate_) SendMessageA(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(associate_->Handle()), 0);
    // The position goes last, so that it meets the new range and is written into the associate set
    // just before.
    ShowPosition();
}

void TUpDown::DestroyWnd() {
    // Read while the window still exists, so that CreateWnd can give the position to the next one.
    position_ = Position();
    TWinControl::DestroyWnd();
}

void TUpDown::SetAssociate(TWinControl* associate) {
    associate_ = associate;
    if (!HandleAllocated()) return;
    SendMessageA(Handle(), UDM_SETBUDDY, associate ? reinterpret_cast<WPARAM>(associate->Handle()) : 0, 0);
    ShowPosition();
}

void TUpDown::SetMin(int value) {
    min_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    // Clamps the position again: without a window, position 0 becomes 5 after SetMin(5).
    SetPosition(Position());
}

void TUpDown::SetMax(int value) {
    max_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SetPosition(Position());
}

short TUpDown::Position() const {
    HWND window = WindowIfAllocated();
    if (!window) return position_;
    BOOL error = FALSE;
    return static_cast<short>(SendMessageA(window, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)));
}

void TUpDown::SetPosition(int value) {
    position_ = static_cast<short>(clampTo(value, min_, max_));
    if (HandleAllocated()) ShowPosition();
}

// Gives the control the stored position; the control writes it into the associate.
void TUpDown::ShowPosition() {
    SendMessageA(Handle(), UDM_SETPOS32, 0, position_);
}

void TUpDown::Dispatch(TMessage& message) {
    if (message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(message.LParam)->code == UDN_DELTAPOS) {
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        // A nonzero result tells the control to refuse the change.
        message.Result = allow ? 0 : 1;
        return;
    }
    if ((message.Msg == CN_VSCROLL || message.Msg == CN_HSCROLL) && LOWORD(message.WParam) == SB_THUMBPOSITION) {
        // The stored position is still the old one here: 30 against 31 gives btNext, and an
        // unchanged position raises no event.
        const short before = position_;
        position_ = Position();
        if (OnClick && position_ != before) OnClick(this, position_ > before ? btNext : btPrev);
        return;
    }
    TWinControl::Dispatch(message);
}

// ---- TProgressBar ----

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) {
    SetBoundsFields(0, 0, 150, 16);
}

void TProgressBar::CreateParams(TCreateParams& params) {
    initCommonControls();
    TWinControl::CreateParams(params);
    params.SubClassOf = PROGRESS_CLASSA;
    if (smooth_) params.Style |= PBS_SMOOTH;
}

void TProgressBar::CreateWnd() {
    TWinControl::CreateWnd();
    ShowState();
}

void TProgressBar::SetMin(int value) {
    min_ = value;
    SetPosition(position_);
}

void TProgressBar::SetMax(int value) {
    max_ = value;
    SetPosition(position_);
}

void TProgressBar::SetPosition(int value) {
    position_ = clampTo(value, min_, max_);
    if (HandleAllocated()) ShowState();
}

void TProgressBar::ShowState() {
    // The range goes first, because the bar limits a position to the range in force.
    SendMessageA(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}
