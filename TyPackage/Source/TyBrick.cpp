/*
 * Implements a control with normal, focused and disabled pictures. The appearance object holds no
 * bitmaps of its own here: it translates each role into a state number of the control, counted
 * from its base. The brick uses base 0, which makes focused 1 and disabled 2, the numbers its
 * ShowFocused and ShowDisabled pass on.
 */
#include "TyBrick.h"

bool TyThreeStateAppearance::LoadBitmaps(AnsiString dir, AnsiString normal, AnsiString focused, AnsiString disabled) {
    // The order must follow the state numbers: normal at the base, focused next, disabled last.
    const AnsiString names[] = {normal, focused, disabled};
    return LoadStateBitmaps(this, dir, names, 3, FBase);
}

void TyThreeStateAppearance::AssignTo(TPersistent* dest) {
    auto* other = dynamic_cast<TyThreeStateAppearance*>(dest);
    if (!other) {
        TyCtrlAppearance::AssignTo(dest);
        return;
    }
    // Copying by role through the setters works between groups with different bases: focused at
    // state 1 of one can go to state 4 of a group with base 3.
    other->SetNormalBmp(GetNormalBmp());
    other->SetFocusedBmp(GetFocusedBmp());
    other->SetDisabledBmp(GetDisabledBmp());
}

TyBrick::TyBrick(TComponent* owner) : TyCustomControl(owner, true, 3) {
    TControlStyle style = ControlStyle();
    // The set operator returns a new set, so the result has to be assigned back. With
    // csDoubleClicks the control reports double clicks as such.
    SetControlStyle(style << csDoubleClicks);
    FAppearance = std::make_unique<TyThreeStateAppearance>(this, 0);
}

TyBrick::~TyBrick() {
    // Runs while FAppearance still exists, since members are freed only after this body.
    Destroying();
}

bool TyBrick::LoadBitmapA(AnsiString dir, AnsiString normal, AnsiString focused, AnsiString disabled) {
    return FAppearance->LoadBitmaps(dir, normal, focused, disabled);
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyThreeStateAppearance>() {
    using A = TyThreeStateAppearance;
    static const TClassInfo info = TClassBuilder<A>("TyThreeStateAppearance", nullptr)
                                       .Bitmap("NormalBmp", &A::GetNormalBmp, &A::SetNormalBmp)
                                       .Bitmap("FocusedBmp", &A::GetFocusedBmp, &A::SetFocusedBmp)
                                       .Bitmap("DisabledBmp", &A::GetDisabledBmp, &A::SetDisabledBmp);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyBrick>() {
    static const TClassInfo info = TClassBuilder<TyBrick>("TyBrick", ClassInfoOf<TyCustomControl>())
                                       .Object("Appearance", &TyBrick::Appearance)
                                       .Publish({"ShowMouseOver"})
                                       .Publish(TyControlProperties)
                                       .Publish({"OnDblClick"})
                                       .Publish(TyControlEvents)
                                       .Creatable();
    return &info;
}

namespace Tybrick {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyBrick>()};
    // As in Tybar, 0 is the last index of the one-element array.
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Tybrick
