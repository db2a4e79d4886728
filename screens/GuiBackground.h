// GuiBackground.h - TfrmGuiBackground, the presentation's backdrop: a full-screen
// picture, nearly opaque, opened modally; it shows the other screens of its mode and
// closes them when it closes.
#pragma once

#include "screens/LayeredWindow.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

class TfrmGuiBackground : public TForm {
public:
    static constexpr int kTuningScreens = 1;
    static constexpr int kCountdownScreen = 2;

    explicit TfrmGuiBackground(TComponent* owner);

    TImage* Background;
    vessa::LayeredWindowMaker layeredWindow;
    bool shown = false;  // its show step has run and it has not closed since
    int guiMode = 0;

    // Opens the presentation in `mode`: modally when it is closed (returns when it
    // closes), else by running the show step again.
    void showGui(int mode);

    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);

protected:
    // Each time the backdrop is shown or raised, its family is raised above it again.
    void Dispatch(TMessage& message) override;

private:
    // Windows keeps owned windows above their owner; Wine without a window manager
    // lets the owner cover them on the screen when it is raised or shown after them.
    // Under Wine, raises the visible windows that the backdrop owns, directly or
    // through another, as Windows keeps them.
    void keepFamilyInFront();

    bool closing_ = false;  // its close is under way: a close coming back from its family returns
};

extern TfrmGuiBackground* frmGuiBackground;
