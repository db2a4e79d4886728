// ExtCtrls.h - TTimer: OnTimer every Interval milliseconds on the main thread;
// TImage: a picture shown on its parent; TPanel: a container with a bevel.
//
//   tmrDirect = new TTimer(this);
//   tmrDirect->SetInterval(200);
//   tmrDirect->OnTimer = Bind(this, &TfrmMain::tmrDirectTimer);
//
//   auto* image = new TImage(form);
//   image->SetParent(form);
//   image->SetAutoSize(true);
//   image->Picture()->Bitmap()->SetSize(100, 40);  // the image becomes 100 x 40
#pragma once

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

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

// Paints its picture's bitmap at its top-left corner, pixel for pixel. With AutoSize
// it takes the picture's size at every change of the picture. A transparent image
// leaves the pixels of the bitmap's TransparentColor unpainted.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture* Picture() { return &picture_; }
    // The canvas of the picture's bitmap (made on first use).
    TCanvas* Canvas() { return picture_.Bitmap()->Canvas(); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);

    void PaintControl(HDC dc) override;

private:
    void PictureChanged(TObject*);

    TPicture picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// A container window filled with its colour, framed by its outer bevel (raised by
// default) and showing its caption centred in its font.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    void SetText(const AnsiString& text) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

private:
    TPanelBevel bevelOuter_ = bvRaised;
};
