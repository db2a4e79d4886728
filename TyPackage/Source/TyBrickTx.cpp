/*
 * Gives the captioned brick its caption colours by state and registers it for the form designer;
 * drawing the bitmap and the caption stays with the base classes.
 */
#include "TyBrickTx.h"

TyBrickTx::TyBrickTx(TComponent* owner) : TyCaptioned(owner) {}

// A brick has no sunken state, so 1 is focused and 2 disabled, one less than in TyButtonTx. State
// 0 takes the default and so the font's colour.
TColor TyBrickTx::StateColor(int state) {
    switch (state) {
        case 1:
            return FontColors()->Focused();
        case 2:
            return DisabledColor(FontColors()->Disabled());
        default:
            return clNoStateColor;
    }
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyBrickTx>() {
    static const TClassInfo info = TClassBuilder<TyBrickTx>("TyBrickTx", ClassInfoOf<TyBrick>())
                                       .Publish({"Font", "Caption"})
                                       .Object("FontColors", &TyBrickTx::FontColors)
                                       .Creatable();
    return &info;
}

namespace Tybricktx {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyBrickTx>()};
    RegisterComponents("TyComponentsTx", classes, 0);
}
}  // namespace Tybricktx
