// TyPanel.h - the platform's panel, which can be hidden on the form designer's
// surface only (DesignTimeVisible), so that overlapping skinned designs can be edited.
// At run time it always shows.
#pragma once

#include "vcl/ExtCtrls.h"

class TyPanel : public TPanel {
public:
    explicit TyPanel(TComponent* owner) : TPanel(owner) {}

    bool DesignTimeVisible() const { return FDesignTimeVisible; }
    // In the designer only: false gives the window an empty region, true the whole one.
    void SetDesignTimeVisible(bool value);

protected:
    void CreateWnd() override;

private:
    void ApplyRegion();

    bool FDesignTimeVisible = true;
};

// ---- Designer: published properties and registration ----

#include "vcl/DesignIntf.h"

template <>
const TClassInfo* ClassInfoOf<TyPanel>();

namespace Typanel {
// Registers TyPanel on the palette page "TyComponents".
void Register();
}  // namespace Typanel
