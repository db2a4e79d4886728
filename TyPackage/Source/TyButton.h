// TyButton.h - a push button drawn from four state bitmaps: raised (0), sunken (1),
// focused and hover (2), disabled (3); an empty state shows the raised bitmap. A
// click sets the parent form's ModalResult to the button's and raises OnClick; the
// space character clicks (once while it is held down).
//
//   auto* ok = new TyButton(form);
//   ok->SetParent(form);
//   ok->LoadBitmapA(skinDir, "ok.bmp", "ok_down.bmp", "ok_hot.bmp", "");
//   ok->SetModalResult(mrOk);
#pragma once

#include "TyControl.h"

#include <memory>

class TyButton : public TyCustomControl {
public:
    explicit TyButton(TComponent* owner);
    ~TyButton() override;

    TyFourStateAppearance* Appearance() { return FAppearance.get(); }
    // Copies the four bitmaps.
    void SetAppearance(TyFourStateAppearance* value) { FAppearance->Assign(value); }
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }
    // Loads the named state bitmaps from dir, all or none (LoadStateBitmaps).
    bool LoadBitmapA(AnsiString dir, AnsiString raised, AnsiString sunken, AnsiString focused, AnsiString disabled);
    void Click() override;

protected:
    void ShowDisabled() override { ShowBitmap(3); }
    void ShowFocused() override { ShowBitmap(2); }
    void ShowSunken() override { ShowBitmap(1); }
    // Clicks on a space that is not a repeat of a held key, after OnKeyPress.
    void KeyPress(char& key) override;

private:
    std::unique_ptr<TyFourStateAppearance> FAppearance;
    int FModalResult = 0;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyButton>();

namespace Tybutton {
// Registers TyButton on the palette page "TyComponents".
void Register();
}  // namespace Tybutton
