// TyBrick.h - a skinned surface that shows focus, hover and enabling but is never
// pressed: normal (0), focused and hover (1), disabled (2); an empty state shows the
// normal bitmap. Clicks and double clicks come from the platform as usual.
//
//   brick->LoadBitmapA(skinDir, "panel.bmp", "panel_hot.bmp", "panel_off.bmp");
#pragma once

#include "TyControl.h"

#include <memory>

// Normal, focused and disabled bitmaps at states base to base + 2.
class TyThreeStateAppearance : public TyCtrlAppearance {
public:
    TyThreeStateAppearance(TyCustomControl* control, int base) : TyCtrlAppearance(control), FBase(base) {}

    TBitmap* GetNormalBmp() { return GetBitmap(FBase); }
    void SetNormalBmp(TBitmap* value) { SetBitmap(value, FBase); }
    TBitmap* GetFocusedBmp() { return GetBitmap(FBase + 1); }
    void SetFocusedBmp(TBitmap* value) { SetBitmap(value, FBase + 1); }
    TBitmap* GetDisabledBmp() { return GetBitmap(FBase + 2); }
    void SetDisabledBmp(TBitmap* value) { SetBitmap(value, FBase + 2); }
    bool LoadBitmaps(AnsiString dir, AnsiString normal, AnsiString focused, AnsiString disabled);

protected:
    // Copies role by role into another three-state group.
    void AssignTo(TPersistent* dest) override;

private:
    int FBase;
};

class TyBrick : public TyCustomControl {
public:
    explicit TyBrick(TComponent* owner);
    ~TyBrick() override;

    TyThreeStateAppearance* Appearance() { return FAppearance.get(); }
    // Copies the three bitmaps.
    void SetAppearance(TyThreeStateAppearance* value) { FAppearance->Assign(value); }
    // Loads the named state bitmaps from dir, all or none (LoadStateBitmaps).
    bool LoadBitmapA(AnsiString dir, AnsiString normal, AnsiString focused, AnsiString disabled);

protected:
    void ShowFocused() override { ShowBitmap(1); }
    void ShowDisabled() override { ShowBitmap(2); }

private:
    std::unique_ptr<TyThreeStateAppearance> FAppearance;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyThreeStateAppearance>();
template <>
const TClassInfo* ClassInfoOf<TyBrick>();

namespace Tybrick {
// Registers TyBrick on the palette page "TyComponents".
void Register();
}  // namespace Tybrick
