#include "TyNumLED.h"

TColor TyLedColors::LightColor() const {
    return FOwner->Engine()->GetLightColor();
}

void TyLedColors::SetLightColor(TColor value) {
    FOwner->Engine()->SetLightColor(value);
}

TColor TyLedColors::DarkColor() const {
    return FOwner->Engine()->GetDarkColor();
}

void TyLedColors::SetDarkColor(TColor value) {
    FOwner->Engine()->SetDarkColor(value);
}

TColor TyLedColors::BackgroundColor() const {
    return FOwner->Engine()->GetBackgroundColor();
}

void TyLedColors::SetBackgroundColor(TColor value) {
    FOwner->Engine()->SetBackgroundColor(value);
}

TColor TyLedColors::TransparentColor() const {
    return FOwner->Engine()->GetTransparentColor();
}

void TyLedColors::SetTransparentColor(TColor value) {
    FOwner->Engine()->SetTransparentColor(value);
}

void TyLedColors::AssignTo(TPersistent* dest) {
    auto* colors = dynamic_cast<TyLedColors*>(dest);
    if (!colors) return TPersistent::AssignTo(dest);
    colors->SetLightColor(LightColor());
    colors->SetDarkColor(DarkColor());
    colors->SetBackgroundColor(BackgroundColor());
    colors->SetTransparentColor(TransparentColor());
}

TyNumLed::TyNumLed(TComponent* owner) : TControl(owner) {
    FEngine = std::make_unique<vessa::TyNumLed_imp>(this, Parent(), Width(), Height());
    FLedColors = std::make_unique<TyLedColors>(this);
}

TyNumLed::~TyNumLed() {
    FEngine.reset();
    FLedColors.reset();
}

void TyNumLed::SetParent(TWinControl* parent) {
    if (FEngine) FEngine->SetParent(parent);
    TControl::SetParent(parent);
}

void TyNumLed::SetVisible(bool visible) {
    if (FEngine) FEngine->SetVisible(visible);
    TControl::SetVisible(visible);
}

void TyNumLed::Repaint() {
    FEngine->Repaint();
    TControl::Repaint();
}

void TyNumLed::SetBounds(int left, int top, int width, int height) {
    if (FEngine) {
        FEngine->MoveTo(left, top);
        FEngine->SetSize(width, height);
        width = FEngine->Width();
        height = FEngine->Height();
    }
    TControl::SetBounds(left, top, width, height);
}

void TyNumLed::SetStyle(TyNumLedStyle value) {
    FEngine->SetStyle(value);
    FollowEngineSize();
}

void TyNumLed::SetFormat(const AnsiString& value) {
    FEngine->SetFormat(value);
    FollowEngineSize();
}

void TyNumLed::SetKeepRatio(bool value) {
    FEngine->SetKeepRatio(value);
    SetBounds(Left(), Top(), Width(), Height());
}

void TyNumLed::FollowEngineSize() {
    TControl::SetBounds(Left(), Top(), FEngine->Width(), FEngine->Height());
}
