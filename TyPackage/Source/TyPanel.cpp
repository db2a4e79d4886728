/*
 * Hides the panel on the designer's surface by clipping its window to an empty region. The flag
 * lives in the object, and the region is derived from it again whenever it changes or the window
 * is created.
 */
#include "TyPanel.h"

#include "vessa/Graphics/WinRegion.h"

void TyPanel::SetDesignTimeVisible(bool value) {
    if (!ComponentState().Contains(csDesigning) || value == FDesignTimeVisible) return;
    FDesignTimeVisible = value;
    // With no window yet there is nothing to clip; CreateWnd applies the flag once one exists.
    if (HandleAllocated()) ApplyRegion();
}

void TyPanel::CreateWnd() {
    TPanel::CreateWnd();
    // A new window starts without a region, so only the hidden state needs applying.
    if (!FDesignTimeVisible) ApplyRegion();
}

void TyPanel::ApplyRegion() {
    if (FDesignTimeVisible) {
        // A null region removes the clipping.
        SetWindowRgn(Handle(), nullptr, TRUE);
        return;
    }
    vessa::WinRegion none;
    vessa::SetWindowRegion(Handle(), none, TRUE);
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyPanel>() {
    static const TClassInfo info =
        TClassBuilder<TyPanel>("TyPanel", ClassInfoOf<TPanel>())
            .Bool("DesignTimeVisible", &TyPanel::DesignTimeVisible, &TyPanel::SetDesignTimeVisible, true)
            .Creatable();
    return &info;
}

namespace Typanel {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyPanel>()};
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Typanel
