/*
 * Turns a click or the space character into a modal result for the parent form followed by
 * OnClick, and passes bitmap loading on to the four-state appearance.
 */
#include "TyButton.h"

#include "vcl/Forms.h"

TyButton::TyButton(TComponent* owner) : TyCustomControl(owner, false, 4) {
    TControlStyle style = ControlStyle();
    // Without csDoubleClicks a fast second press arrives as a further click, not as a double
    // click.
    SetControlStyle(style >> csDoubleClicks);
    FAppearance = std::make_unique<TyFourStateAppearance>(this, 0);
}

TyButton::~TyButton() {
    Destroying();
}

bool TyButton::LoadBitmapA(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused,
                           AnsiString disabled) {
    return FAppearance->LoadBitmaps(dir, raised, sunken, focused, disabled);
}

void TyButton::Click() {
    // The form gets the result before OnClick runs, so a handler can still change it, for example
    // back to 0 to keep a modal form open.
    if (TForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
    TyCustomControl::Click();
}

void TyButton::KeyPress(char& key) {
    // OnKeyPress comes first and gets key by reference, so a handler that sets it to 0 prevents
    // the click.
    TyCustomControl::KeyPress(key);
    if (key == ' ' && !KeyRepeated()) Click();
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyButton>() {
    static const TClassInfo info = TClassBuilder<TyButton>("TyButton", ClassInfoOf<TyCustomControl>())
                                       .Object("Appearance", &TyButton::Appearance)
                                       .Int("ModalResult", &TyButton::ModalResult, &TyButton::SetModalResult, 0)
                                       .Publish({"ShowMouseOver"})
                                       .Publish(TyControlProperties)
                                       .Publish(TyControlEvents)
                                       .Creatable();
    return &info;
}

namespace Tybutton {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyButton>()};
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Tybutton
