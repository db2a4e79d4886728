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
