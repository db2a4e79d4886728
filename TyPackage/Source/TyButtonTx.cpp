#include "TyButtonTx.h"

TyButtonTx::TyButtonTx(TComponent* owner) : TyCaptioned(owner) {}

void TyButtonTx::ShowSunken() {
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
