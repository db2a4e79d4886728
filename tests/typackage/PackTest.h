// Helpers of the component pack's tests: solid sample bitmaps, the picture a control
// shows, and mouse and key input sent as the system would send it.
//
//   PackForm f;
//   auto* button = f.add<TyButton>();
//   f.mouse(button, WM_MOUSEMOVE, 3, 3);   // to the capture window, else the one under the point
#pragma once

#include "TyControl.h"

#include <vcl/Forms.h>

#include <memory>

namespace packtest {

// A w x h bitmap of one colour.
void solid(TBitmap& bitmap, int w, int h, TColor color);
// The picture a state-bitmap control shows: its image's bitmap.
TBitmap* surface(TyCustomControl* control);

// A shown form for the controls of a test.
struct PackForm {
    PackForm();
    template <class T>
    T* add() {
        T* control = new T(form.get());
        control->SetParent(form.get());
        return control;
    }
    // A mouse message at (x, y) of `control`, sent to the window that holds the
    // capture, else to the control when the point lies on it, else to the form, in
    // that window's coordinates.
    void mouse(TWinControl* control, UINT msg, int x, int y, WPARAM keys = 0);
    // A key message sent to the control; `repeat` marks a key held down.
    void key(TWinControl* control, UINT msg, WPARAM key, bool repeat = false);

    std::unique_ptr<TForm> form;
};

}  // namespace packtest
