// ExtCtrls.h - TTimer: OnTimer every Interval milliseconds on the main thread.
//
//   tmrDirect = new TTimer(this);
//   tmrDirect->SetInterval(200);
//   tmrDirect->OnTimer = Bind(this, &TfrmMain::tmrDirectTimer);
#pragma once

#include "vcl/Classes.h"

// A timer component (no window control). Enabled by default with an interval of
// 1000 ms; any change of Enabled or Interval starts the period anew. It fires in
// every message loop of the thread that made it, modal loops and message boxes
// included; an exception in OnTimer goes to the application's exception display.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);

    TNotifyEvent OnTimer;

private:
    void WindowMethod(TMessage& message);
    void UpdateTimer();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    TUtilWindow window_;
};
