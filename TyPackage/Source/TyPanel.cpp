#include "TyPanel.h"

#include "vessa/Graphics/WinRegion.h"

void TyPanel::SetDesignTimeVisible(bool value) {
    if (!ComponentState().Contains(csDesigning) || value == FDesignTimeVisible) return;
    FDesignTimeVisible = value;
    if (HandleAllocated()) ApplyRegion();
}

void TyPanel::CreateWnd() {
    TPanel::CreateWnd();
    if (!FDesignTimeVisible) ApplyRegion();
}

void TyPanel::ApplyRegion() {
    if (FDesignTimeVisible) {
        SetWindowRgn(Handle(), nullptr, TRUE);
        return;
    }
    vessa::WinRegion none;
    vessa::SetWindowRegion(Handle(), none, TRUE);
}
