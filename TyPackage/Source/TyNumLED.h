// TyNumLED.h - the numeric LED display control: a number, a time of day or a date on a
// row of seven-segment cells, drawn by its engine on an image of its own that stays at
// the control's place on the same parent.
//
//   auto* led = new TyNumLed(form);
//   led->SetParent(form);
//   led->SetFormat("88.8^C");           // 21.5 degrees C
//   led->SetKeepRatio(true);
//   led->SetBounds(8, 8, 176, 100);     // twice the row's 88 x 27: 176 x 54
//   led->SetValue(21.5);
//   led->LedColors()->SetLightColor(clRed);
#pragma once

#include "TyNumLed_imp.h"

#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/DesignIntf.h"

#include <memory>

class TyNumLed;

// The display's four colours, stored in its engine.
class TyLedColors : public TPersistent {
public:
    explicit TyLedColors(TyNumLed* owner) : FOwner(owner) {}

    // The lit and unlit segments' colours as set (a system colour is resolved when drawn).
    TColor LightColor() const;
    void SetLightColor(TColor value);
    TColor DarkColor() const;
    void SetDarkColor(TColor value);
    // Resolved when set.
    TColor BackgroundColor() const;
    void SetBackgroundColor(TColor value);
    TColor TransparentColor() const;
    void SetTransparentColor(TColor value);

protected:
    // Sets a TyLedColors' four colours, each through its setter.
    void AssignTo(TPersistent* dest) override;

private:
    TyNumLed* FOwner;
};

class TyNumLed : public TControl {
public:
    explicit TyNumLed(TComponent* owner);
    ~TyNumLed() override;

    void SetParent(TWinControl* parent) override;
    void SetVisible(bool visible) override;
    void Repaint() override;
    // Takes the engine's size: with KeepRatio the row's proportions inside the rectangle.
    void SetBounds(int left, int top, int width, int height) override;

    TyNumLedType GetType() const { return FEngine->GetType(); }
    void SetType(TyNumLedType value) { FEngine->SetType(value); }
    TyNumLedStyle GetStyle() const { return FEngine->GetStyle(); }
    void SetStyle(TyNumLedStyle value) { FEngine->SetStyle(value); }
    bool GetZeroLeading() const { return FEngine->GetZeroLeading(); }
    void SetZeroLeading(bool value) { FEngine->SetZeroLeading(value); }
    const AnsiString& GetFormat() const { return FEngine->GetFormat(); }
    void SetFormat(const AnsiString& value) { FEngine->SetFormat(value); }
    bool GetTransparent() const { return FEngine->GetTransparent(); }
    void SetTransparent(bool value) { FEngine->SetTransparent(value); }
    bool GetKeepRatio() const { return FEngine->GetKeepRatio(); }
    // Applies the bounds again at once, but while the control is read from a form file.
    void SetKeepRatio(bool value);
    TyLedColors* LedColors() const { return FLedColors.get(); }
    // Copies the colours; the object stays the control's own.
    void SetLedColors(TyLedColors* value) { FLedColors->Assign(value); }

    // A value of the kind the type does not show is ignored (GetValue answers false).
    void SetValue(const double& v) { FEngine->SetValue(v); }
    void SetValue(const TDateTime& t) { FEngine->SetValue(t); }
    bool GetValue(double& v) const { return FEngine->GetValue(v); }
    bool GetValue(TDateTime& t) const { return FEngine->GetValue(t); }
    // Cell n from 1; 0 is every cell.
    void On(unsigned n) { FEngine->On(n); }
    void Off(unsigned n) { FEngine->Off(n); }

    vessa::TyNumLed_imp* Engine() const { return FEngine.get(); }

private:
    std::unique_ptr<vessa::TyNumLed_imp> FEngine;
    std::unique_ptr<TyLedColors> FLedColors;
};

extern const TIdentList NumLedTypeIdents, NumLedStyleIdents;

// Published: the four colours, each stored unless at its value at construction.
template <>
const TClassInfo* ClassInfoOf<TyLedColors>();
// Published: Type, Style, ZeroLeading, Format, LedColors, Transparent, KeepRatio and
// the platform's properties of a plain control.
template <>
const TClassInfo* ClassInfoOf<TyNumLed>();

namespace Tynumled {
// Registers TyNumLed on the palette page "TyComponents".
void Register();
}  // namespace Tynumled
