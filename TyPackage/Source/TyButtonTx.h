// TyButtonTx.h - a TyButton with its Caption drawn over the state bitmap in its font,
// coloured by state from FontColors (sunken, focused, disabled; the raised state and
// any colour left at -1 use the font's colour, a disabled -1 the system's grayed-text
// colour). A press moves the caption by the displacement (2, 2) for one drawing.
#pragma once

#include "TyButton.h"
#include "TyCaption.h"

class TyButtonTx : public TyCaptioned<TyButton, TyThreeStateFontColor> {
public:
    explicit TyButtonTx(TComponent* owner);

protected:
    void ShowSunken() override;
    TColor StateColor(int state) override;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyButtonTx>();

namespace Tybuttontx {
// Registers TyButtonTx on the palette page "TyComponentsTx".
void Register();
}  // namespace Tybuttontx
