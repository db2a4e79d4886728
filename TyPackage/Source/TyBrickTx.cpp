#include "TyBrickTx.h"

TyBrickTx::TyBrickTx(TComponent* owner) : TyCaptioned(owner) {}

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
