/*
 * Puts a numeric LED engine behind a platform control and describes the control and its colour
 * group to the designer. The control holds no display state itself: the colour accessors reach the
 * engine through the owning control, and a change of parent, visibility or bounds goes to the
 * engine first and to the base class second. Size also travels back, because the engine may shrink
 * the rectangle it is given. SetParent, SetVisible and SetBounds tolerate a missing engine;
 * Repaint and the accessors need one.
 */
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

// Another kind of destination is left to the base class. The light and dark colours are copied as
// set, so a system colour stays one, while the background and transparent colours are read back
// already resolved.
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
    // reset() empties the pointer before it deletes the engine, so a call that comes back into
    // SetParent, SetVisible or SetBounds meanwhile skips it.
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
        // The base class must get the size the engine settled on, or the control's rectangle and
        // the drawn image would differ under KeepRatio.
        width = FEngine->Width();
        height = FEngine->Height();
    }
    TControl::SetBounds(left, top, width, height);
}

void TyNumLed::SetKeepRatio(bool value) {
    FEngine->SetKeepRatio(value);
    // A form file's bounds are the size the control had when it was written, which
    // after a change of format need not be a fit: they are kept as read.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Width(), Height());
}

// Form files hold these names, not the numbers, so renaming one makes existing forms unreadable.
const TIdentList NumLedTypeIdents = {{"nledFloat", nledFloat}, {"nledTime", nledTime}, {"nledDate", nledDate}};
const TIdentList NumLedStyleIdents = {{"nledRectangle7_s", nledRectangle7_s}};

template <>
const TClassInfo* ClassInfoOf<TyLedColors>() {
    using C = TyLedColors;
    // Built on the first call and shared afterwards. The last colour defaults must match what the
    // engine starts with, since a property at its default is not written.
    static const TClassInfo info =
        TClassBuilder<C>("TyLedColors", nullptr)
            .Int("LightColor", &C::LightColor, &C::SetLightColor, vessa::kNumLedLight, &ColorIdents)
            .Int("DarkColor", &C::DarkColor, &C::SetDarkColor, vessa::kNumLedDark, &ColorIdents)
            .Int("BackgroundColor", &C::BackgroundColor, &C::SetBackgroundColor, clBlack, &ColorIdents)
            .Int("TransparentColor", &C::TransparentColor, &C::SetTransparentColor, clBlack, &ColorIdents);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyNumLed>() {
    using C = TyNumLed;
    // A default here must equal the value a new control has; otherwise a form saved with that
    // value would load with another.
    static const TClassInfo info =
        TClassBuilder<C>("TyNumLed", ClassInfoOf<TControl>())
            .Enum("Type", &C::GetType, &C::SetType, NumLedTypeIdents, nledFloat)
            .Enum("Style", &C::GetStyle, &C::SetStyle, NumLedStyleIdents, nledRectangle7_s)
            .Bool("ZeroLeading", &C::GetZeroLeading, &C::SetZeroLeading, false)
            .Str("Format", &C::GetFormat, &C::SetFormat)
            .Object("LedColors", &C::LedColors)
            .Bool("Transparent", &C::GetTransparent, &C::SetTransparent, false)
            .Bool("KeepRatio", &C::GetKeepRatio, &C::SetKeepRatio, false)
            .Publish({"Align",          "Anchors",        "Constraints", "DragCursor",  "DragKind",   "DragMode",
                      "Enabled",        "ParentShowHint", "PopupMenu",   "ShowHint",    "Visible",    "OnClick",
                      "OnContextPopup", "OnDblClick",     "OnDragDrop",  "OnDragOver",  "OnEndDock",  "OnEndDrag",
                      "OnMouseDown",    "OnMouseMove",    "OnMouseUp",   "OnStartDock", "OnStartDrag"})
            .Creatable();
    return &info;
}

namespace Tynumled {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyNumLed>()};
    // The last argument is the highest index of the array, not its length: 0 for one class.
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Tynumled
