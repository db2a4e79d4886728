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
