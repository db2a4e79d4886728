// TyCaption.h - the caption of the captioned button and brick: a state-bitmap
// control (Base) whose Caption is drawn over the shown bitmap, centred in a text
// rectangle, in a colour per state from a font-colour set (Colors).
//
// The derived class gives the colour of a requested state (StateColor); -1 means the
// font's colour. A press may displace the next drawing of the caption (SetDisp).
#pragma once

#include "TyControl.h"

#include "vcl/Graphics.h"

#include <memory>

template <class Base, class Colors>
class TyCaptioned : public Base {
public:
    explicit TyCaptioned(TComponent* owner) : Base(owner) {
        FSavedFontChange = this->Font()->OnChange;
        this->Font()->OnChange = Bind(this, &TyCaptioned::FontChange);
        FFontColors = std::make_unique<Colors>();
        FFontColors->OnChange = Bind(this, &TyCaptioned::FontColorChange);
    }
    ~TyCaptioned() override {
        this->Font()->OnChange = FSavedFontChange;
        FFontColors.reset();
    }

    Colors* FontColors() { return FFontColors.get(); }
    // Copies the colours (one redraw).
    void SetFontColors(Colors* value) { FFontColors->Assign(value); }
    void SetText(const AnsiString& value) override {
        Base::SetText(value);
        DoRepaint();
    }
    // The displacement of the caption after a press; shows at the next press.
    void SetDisp(int dx, int dy) {
        FDispX = dx;
        FDispY = dy;
    }
    // The rectangle the caption is centred in, until the next SetBounds.
    void SetTextBounds(int left, int top, int width, int height) {
        FTextRect = Rect(left, top, left + width, top + height);
        DoRepaint();
    }
    const TRect& TextRect() const { return FTextRect; }
    // The caption rectangle becomes the whole control, at the size the control kept.
    void SetBounds(int left, int top, int width, int height) override {
        Base::SetBounds(left, top, width, height);
        SetTextBounds(0, 0, this->Width(), this->Height());
    }
    void ShowBitmap(int state) override {
        Base::ShowBitmap(state);
        DoRepaint();
    }
    void Repaint() override { DoRepaint(); }

protected:
    // The caption colour of a requested state; -1: the font's colour.
    virtual TColor StateColor(int state) = 0;
    // The next drawing of the caption is displaced.
    void DisplaceNextCaption() { FDispPending = true; }
    // The disabled state's colour: without one of its own, the system's grayed text.
    static TColor DisabledColor(TColor disabled) { return disabled == clNoStateColor ? clGrayText : disabled; }

private:
    void DoRepaint() {
        this->RedrawBitmap();
        DrawTextA();
        TWinControl::Repaint();
    }
    void DrawTextA() {
        TRect r = FTextRect;
        if (FDispPending) {
            FDispPending = false;
            r.left += FDispX;
            r.top += FDispY;
        }
        TCanvas* canvas = this->GetCanvas();
        HDC dc = canvas->Handle();
        SetBkMode(dc, TRANSPARENT);
        vcl::unique_select_object font(dc, this->Font()->Handle());
        SetTextColor(dc, GetFontColorOfCurState());
        const AnsiString caption = this->GetText();
        RECT box{r.left, r.top, r.right, r.bottom};
        ::DrawTextA(dc, caption.c_str(), caption.Length(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    COLORREF GetFontColorOfCurState() {
        TColor color = StateColor(this->GetCurState());
        if (color == clNoStateColor) color = this->Font()->Color();
        return ColorToRGB(color);
    }
    void FontChange(TObject* sender) {
        DoRepaint();
        if (FSavedFontChange) FSavedFontChange(sender);
    }
    void FontColorChange(TObject*) { DoRepaint(); }

    int FDispX = 2;
    int FDispY = 2;
    bool FDispPending = false;
    TRect FTextRect;
    TNotifyEvent FSavedFontChange;
    std::unique_ptr<Colors> FFontColors;
};
