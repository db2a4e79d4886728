/*
 * Keeps a three-way value and shows it by adding a group offset (0, 4 or 8) to the current look (0
 * to 3). Clicks and the space character step FState through SetState, which redraws through
 * ShowChkboxBmp and the base control's ShowBitmap. The appearance object splits the twelve bitmaps
 * into three groups for loading and copying, and BitmapChanged stands in front of the base
 * control's own change handler.
 */
#include "TyCheckBox.h"

// ---- TyChkBoxAppearance ----

TyChkBoxAppearance::TyChkBoxAppearance(TyCheckBox* checkBox) {
    // The second argument is the group's first state and must match the offsets in ShowChkboxBmp:
    // the disabled look of a grayed box is 8 + 3 = 11, the last of the twelve.
    FUncheck = std::make_unique<TyFourStateAppearance>(checkBox, 0);
    FCheck = std::make_unique<TyFourStateAppearance>(checkBox, 4);
    FGray = std::make_unique<TyFourStateAppearance>(checkBox, 8);
}

TyChkBoxAppearance::~TyChkBoxAppearance() {
    FUncheck.reset();
    FCheck.reset();
    FGray.reset();
}

void TyChkBoxAppearance::AssignTo(TPersistent* dest) {
    auto* other = dynamic_cast<TyChkBoxAppearance*>(dest);
    if (!other) {
        TPersistent::AssignTo(dest);
        return;
    }
    other->SetUncheck(Uncheck());
    other->SetCheck(Check());
    other->SetGray(Gray());
}

// ---- TyCheckBox ----

TyCheckBox::TyCheckBox(TComponent* owner) : TyCustomControl(owner, false, 12) {
    TControlStyle style = ControlStyle();
    SetControlStyle(style >> csDoubleClicks);
    FAppearance = std::make_unique<TyChkBoxAppearance>(this);
    // Bitmap 0 carries the base control's handler by now. It is saved before the loop replaces it,
    // so that BitmapChanged can pass changes on.
    FSavedBaseChange = GetBitmap(0)->OnChange;
    for (int i = 0; i < GetStateCount(); ++i) GetBitmap(i)->OnChange = Bind(this, &TyCheckBox::BitmapChanged);
}

TyCheckBox::~TyCheckBox() {
    Destroying();
}

bool TyCheckBox::LoadChecked(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused,
                             AnsiString disabled) {
    return FAppearance->LoadCheck(dir, raised, sunken, focused, disabled);
}

bool TyCheckBox::LoadUnchecked(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused,
                               AnsiString disabled) {
    return FAppearance->LoadUncheck(dir, raised, sunken, focused, disabled);
}

bool TyCheckBox::LoadGrayed(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused,
                            AnsiString disabled) {
    return FAppearance->LoadGray(dir, raised, sunken, focused, disabled);
}

void TyCheckBox::SetState(TCheckBoxState value) {
    // The value changes first, since ShowChkboxBmp reads it. The remainder keeps the look: a
    // focused unchecked box goes from state 2 to 2 + 4 = 6 when checked, and back through 6 % 4 =
    // 2.
    FState = value;
    ShowChkboxBmp(GetCurState() % 4);
}

void TyCheckBox::ShowChkboxBmp(int look) {
    ShowBitmap(look + (FState == cbChecked ? 4 : FState == cbGrayed ? 8 : 0));
}

// With AllowGrayed the steps run unchecked, grayed, checked, unchecked; without it a grayed value
// set by code still steps to checked. The step comes before OnClick, so a handler reads the new
// value.
void TyCheckBox::Click() {
    switch (FState) {
        case cbUnchecked:
            SetState(FAllowGrayed ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
    TyCustomControl::Click();
}

void TyCheckBox::KeyPress(char& key) {
    TyCustomControl::KeyPress(key);
    if (key == ' ' && !KeyRepeated()) Click();
}

// A requested state shown through state 0 switches to its group's raised bitmap as
// soon as that arrives; the base control's handler does the rest.
void TyCheckBox::BitmapChanged(TObject* sender) {
    // Say state 6 is requested while 6 and 4 are empty, so 0 shows. When bitmap 4 arrives,
    // Substitute(6) is 4 and ShowBitmap(6) now stops there; the base handler alone would compare 4
    // with the requested 6 and leave 0 on screen.
    const int state = StateOf(sender);
    const int substitute = Substitute(GetCurState());
    if (substitute != 0 && state == substitute) ShowBitmap(GetCurState());
    if (FSavedBaseChange) FSavedBaseChange(sender);
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyChkBoxAppearance>() {
    static const TClassInfo info = TClassBuilder<TyChkBoxAppearance>("TyChkBoxAppearance", nullptr)
                                       .Object("Check", &TyChkBoxAppearance::Check)
                                       .Object("Uncheck", &TyChkBoxAppearance::Uncheck)
                                       .Object("Gray", &TyChkBoxAppearance::Gray);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyCheckBox>() {
    // Checked and State are two views of FState. A grayed box reads as not checked, so only State
    // tells it from an unchecked one.
    static const TClassInfo info =
        TClassBuilder<TyCheckBox>("TyCheckBox", ClassInfoOf<TyCustomControl>())
            .Bool("Checked", &TyCheckBox::GetChecked, &TyCheckBox::SetChecked, false)
            .Bool("AllowGrayed", &TyCheckBox::AllowGrayed, &TyCheckBox::SetAllowGrayed, false)
            .Enum("State", &TyCheckBox::State, &TyCheckBox::SetState, CheckBoxStateIdents, cbUnchecked)
            .Object("Appearance", &TyCheckBox::Appearance)
            .Publish({"ShowMouseOver", "ClicksDisabled"})
            .Publish(TyControlProperties)
            .Publish(TyControlEvents)
            .Creatable();
    return &info;
}

namespace Tycheckbox {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyCheckBox>()};
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Tycheckbox
