// ProgressForm.h - what the presentation's forms share: no border, a popup window
// owned by another form's window, full screen when maximised, pictures held in
// images; and what the presentation needs of the program around it.
#pragma once

#include "screens/LayeredWindow.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <array>
#include <functional>

// Set by the program before the presentation's forms are created.
struct PresentationHost {
    std::function<unsigned()> countdownMs;              // the resume countdown's length
    std::function<int()> testSeconds;                   // the test progress bar's maximum
    std::function<void()> stopRun;                      // the Stop button: snapshot, then the run's stop
    std::function<void()> completed;                    // OK: the program ends when it was started to
    std::function<int()> cpuCount;                      // load entries of a sample
    std::function<int()> defaultBclk;                   // default ITEM_BCLK option
    std::function<int()> startBclk;                     // ITEM_BCLK option at start-up
    std::function<AnsiString(int)> defaultVoltageText;  // of ITEM_VCORE, _2, _3, _4 (index 0 to 3)
};
extern PresentationHost presentationHost;

class TProgressForm : public TForm {
public:
    // `windowOwner` owns the form's window (a popup); null keeps the class library's
    // owner. A maximised form covers the screen from its creation on.
    TProgressForm(TComponent* owner, TForm* windowOwner, bool maximised);

protected:
    void CreateParams(TCreateParams& params) override;
    // An image of the form at (0, 0), holding a picture.
    TImage* image(const char* name, bool autoSize);

private:
    TForm* windowOwner_;
};

// The folder of the executable + "res2\" + `file`, in UTF-16 (from the ANSI code page).
std::wstring moviePath(const char* file);
