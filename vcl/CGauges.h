// CGauges.h - TCGauge: a bar gauge drawn by its parent.
//
//   CGauge1->SetKind(gkVerticalBar);
//   CGauge1->SetProgress(42);   // kept within MinValue..MaxValue
#pragma once

#include "vcl/Controls.h"

enum TCGaugeKind { gkText, gkHorizontalBar, gkVerticalBar };

// Shows Progress between MinValue and MaxValue (defaults 0..100) as a bar of ForeColor
// over BackColor (filling upwards for gkVerticalBar), with the percentage as text.
class TCGauge : public TGraphicControl {
public:
    explicit TCGauge(TComponent* owner);

    TCGaugeKind Kind() const { return kind_; }
    void SetKind(TCGaugeKind value);
    int Progress() const { return progress_; }
    void SetProgress(int value);
    int MinValue() const { return minValue_; }
    void SetMinValue(int value);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int value);
    // The share of the range reached, 0 to 100.
    int PercentDone() const;
    TColor ForeColor() const { return foreColor_; }
    void SetForeColor(TColor value);
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);

    void PaintControl(HDC dc) override;

private:
    TCGaugeKind kind_ = gkHorizontalBar;
    int progress_ = 0;
    int minValue_ = 0;
    int maxValue_ = 100;
    TColor foreColor_ = clBlack;
    TColor backColor_ = clWhite;
    bool showText_ = true;
    TBorderStyle borderStyle_ = bsSingle;
};
