/*
 * Shifts the captioned button's caption on a press, picks its colour by state, and registers the
 * class for the form designer.
 */
#include "TyButtonTx.h"

TyButtonTx::TyButtonTx(TComponent* owner) : TyCaptioned(owner) {}

void TyButtonTx::ShowSunken() {
    // The request must come before the drawing: TyButton's ShowSunken calls the virtual
    // ShowBitmap(1), which draws the caption at once and uses the request up. In the other order
    // the next drawing, such as the release, would be the shifted one.
    DisplaceNextCaption();
    TyCaptioned::ShowSunken();
}

TColor TyButtonTx::StateColor(int state) {
    switch (state) {
        case 1:
            return FontColors()->Sunken();
        case 2:
            return FontColors()->Focused();
        case 3:
            return DisabledColor(FontColors()->Disabled());
        default:
            return clNoStateColor;
    }
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyButtonTx>() {
    static const TClassInfo info = TClassBuilder<TyButtonTx>("TyButtonTx", ClassInfoOf<TyButton>())
                                       .Publish({"Font", "Caption"})
                                       .Object("FontColors", &TyButtonTx::FontColors)
                                       .Creatable();
    return &info;
}

namespace Tybuttontx {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyButtonTx>()};
    RegisterComponents("TyComponentsTx", classes, 0);
}
}  // namespace Tybuttontx
