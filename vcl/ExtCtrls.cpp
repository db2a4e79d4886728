/*
 * Implements a timer component, an image drawn by its parent and a bevelled panel with a caption.
 * The timer receives WM_TIMER through a window of its own, and a change to its settings restarts
 * the system timer. The image repaints when its picture reports a change, while the panel fills
 * its background in Dispatch and draws the bevel and caption in DefaultHandler.
 */
#include "vcl/ExtCtrls.h"

namespace {
constexpr UINT_PTR timerId = 1;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), window_(Bind(this, &TTimer::WindowMethod)) {
    UpdateTimer();
}

TTimer::~TTimer() {
    KillTimer(window_.Handle(), timerId);
}

void TTimer::SetEnabled(bool value) {
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    UpdateTimer();
}

// Stops the old timer first, so setting either property starts the interval afresh, even with an
// unchanged value. An interval of 0 leaves no timer running. If SetTimer fails, the new settings
// are kept and the exception reaches the setter's caller.
void TTimer::UpdateTimer() {
    KillTimer(window_.Handle(), timerId);
    if (enabled_ && interval_ > 0 && !SetTimer(window_.Handle(), timerId, interval_, nullptr))
        throw Exception(AnsiString().sprintf("Not enough timers available (%lu)", GetLastError()));
}

void TTimer::WindowMethod(TMessage& message) {
    if (message.Msg != WM_TIMER) {
        window_.Default(message);
        return;
    }
    try {
        // Tested again because KillTimer does not remove a WM_TIMER already in the queue.
        if (enabled_ && OnTimer) OnTimer(this);
    } catch (...) {
        HandleException(this);
    }
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    picture_.OnChange = Bind(this, &TImage::PictureChanged);
}

void TImage::SetAutoSize(bool value) {
    autoSize_ = value;
    if (autoSize_) PictureChanged(nullptr);
}

void TImage::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    Invalidate();
}

void TImage::PictureChanged(TObject*) {
    // An empty picture keeps the present bounds instead of shrinking the control to nothing.
    if (autoSize_ && picture_.Width() > 0 && picture_.Height() > 0)
        SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
    Invalidate();
}

void TImage::PaintControl(HDC dc) {
    TBitmap* bitmap = picture_.Graphic();
    if (!bitmap || bitmap->Empty()) return;
    const int w = bitmap->Width(), h = bitmap->Height();
    if (transparent_)
        TransparentBlt(dc, 0, 0, w, h, bitmap->Canvas()->Handle(), 0, 0, w, h, ColorToRGB(bitmap->TransparentColor()));
    else
        BitBlt(dc, 0, 0, w, h, bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
    SetBoundsFields(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    Invalidate();
}

void TPanel::SetText(const AnsiString& text) {
    TWinControl::SetText(text);
    Invalidate();
}

void TPanel::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Keeps the panel's own painting from drawing over its child windows.
    params.Style |= WS_CLIPCHILDREN;
}

void TPanel::Dispatch(TMessage& message) {
    if (message.Msg == WM_ERASEBKGND)
        EraseBackground(message);
    else
        TWinControl::Dispatch(message);
}

// Paints the bevel and the caption over the background.
void TPanel::DefaultHandler(TMessage& message) {
    if (message.Msg != WM_PAINT) {
        TWinControl::DefaultHandler(message);
        return;
    }
    vcl::unique_hdc_paint dc(Handle());
    RECT r;
    GetClientRect(Handle(), &r);
    if (bevelOuter_ != bvNone) {
        // BF_ADJUST shrinks `r` to the inside of the one-pixel edge, so a client area of 185 by 41
        // leaves 183 by 39 for the caption.
        DrawEdge(dc.get(), &r, bevelOuter_ == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    const AnsiString caption = GetText();
    if (caption.IsEmpty()) return;
    vcl::unique_select_object font(dc.get(), Font()->Handle());
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextColor(dc.get(), ColorToRGB(Font()->Color()));
    // DT_VCENTER works only together with DT_SINGLELINE.
    DrawTextA(dc.get(), caption.c_str(), caption.Length(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
