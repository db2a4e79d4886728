// TyBrickTx.h - a TyBrick with its Caption drawn over the state bitmap in its font,
// coloured by state from FontColors (focused, disabled; the normal state and any
// colour left at -1 use the font's colour, a disabled -1 the system's grayed-text
// colour). A brick is never pressed, so its caption never moves.
#pragma once

#include "TyBrick.h"
#include "TyCaption.h"

class TyBrickTx : public TyCaptioned<TyBrick, TyTwoStateFontColor> {
public:
    explicit TyBrickTx(TComponent* owner);

protected:
    TColor StateColor(int state) override;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyBrickTx>();

namespace Tybricktx {
// Registers TyBrickTx on the palette page "TyComponentsTx".
void Register();
}  // namespace Tybricktx
