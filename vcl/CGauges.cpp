/*
 * Draws a gauge and keeps its state, with the progress value held between the two limits. The
 * setters store a value and call Invalidate so that the control is painted again. PaintControl
 * then works from the stored fields: border first, then background, bar and text, each over the
 * one before. Bar length and text both come from PercentDone, so they agree.
 */
#include "vcl/CGauges.h"

#include <algorithm>

TCGauge::TCGauge(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 100, 100);
}

void TCGauge::SetKind(TCGaugeKind value) {
    kind_ = value;
    Invalidate();
}

void TCGauge::SetProgress(int value) {
    // std::clamp needs its low bound not above its high one, hence the inner max. With limits 50
    // and 20, every value becomes 50.
    value = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    if (value == progress_) return;
    progress_ = value;
    Invalidate();
}

void TCGauge::SetMinValue(int value) {
    minValue_ = value;
    progress_ = std::max(progress_, minValue_);
    Invalidate();
}

void TCGauge::SetMaxValue(int value) {
    maxValue_ = value;
    progress_ = std::min(progress_, std::max(minValue_, maxValue_));
    Invalidate();
}

int TCGauge::PercentDone() const {
    // Widened to 64 bits so that neither the subtraction nor the multiplication by 100 overflows.
    // The result rounds down: 2 in 0..3 gives 66.
    const long long range = static_cast<long long>(maxValue_) - minValue_;
    if (range <= 0) return 0;
    return static_cast<int>((static_cast<long long>(progress_) - minValue_) * 100 / range);
}

void TCGauge::SetForeColor(TColor value) {
    foreColor_ = value;
    Invalidate();
}

void TCGauge::SetBackColor(TColor value) {
    backColor_ = value;
    Invalidate();
}

void TCGauge::SetShowText(bool value) {
    showText_ = value;
    Invalidate();
}

void TCGauge::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value;
    Invalidate();
}

void TCGauge::PaintControl(HDC dc) {
    RECT area{0, 0, Width(), Height()};
    if (borderStyle_ != bsNone) {
        vcl::unique_hbrush frame(CreateSolidBrush(RGB(0, 0, 0)));
        FrameRect(dc, &area, frame.get());
        // Shrinks the area by the one-pixel frame, so the fills below don't paint over it.
        InflateRect(&area, -1, -1);
    }
    vcl::unique_hbrush back(CreateSolidBrush(ColorToRGB(backColor_)));
    FillRect(dc, &area, back.get());
    const int percent = PercentDone();
    // gkText leaves this rectangle whole, so the test below must exclude it. At 0 percent a bar is
    // empty and not drawn. An inner width of 98 at 42 percent gives 41 pixels.
    RECT filled = area;
    if (kind_ == gkVerticalBar)
        filled.top = area.bottom - (area.bottom - area.top) * percent / 100;
    else if (kind_ == gkHorizontalBar)
        filled.right = area.left + (area.right - area.left) * percent / 100;
    if (kind_ != gkText && !IsRectEmpty(&filled)) {
        vcl::unique_hbrush fore(CreateSolidBrush(ColorToRGB(foreColor_)));
        FillRect(dc, &filled, fore.get());
    }
    if (showText_) {
        const AnsiString text = AnsiString(percent) + "%";
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        vcl::unique_select_object font(dc, Font()->Handle());
        DrawTextA(dc, text.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
