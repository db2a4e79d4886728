/*
 * Makes sample bitmaps and a shown form, and delivers input with SendMessage, so a control has
 * handled each message when the call returns. The receiver of a mouse message is looked up anew
 * each time, because the message before may have changed the capture.
 */
#include "PackTest.h"

#include <vcl/ExtCtrls.h>

namespace packtest {

void solid(TBitmap& bitmap, int w, int h, TColor color) {
    bitmap.SetSize(w, h);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FillRect(Rect(0, 0, w, h));
}

TBitmap* surface(TyCustomControl* control) {
    // The cast is unchecked: child 0 has to be the control's image.
    return static_cast<TImage*>(control->Controls(0))->Picture()->Bitmap();
}

PackForm::PackForm() : form(Create<TForm>(nullptr)) {
    form->SetBounds(50, 50, 300, 200);
    form->Show();
}

void PackForm::mouse(TWinControl* control, UINT msg, int x, int y, WPARAM keys) {
    HWND target = GetCapture();
    if (!target) {
        RECT r;
        GetClientRect(control->Handle(), &r);
        target = PtInRect(&r, POINT{x, y}) ? control->Handle() : form->Handle();
    }
    POINT p{x, y};
    // For a control at (30, 30), its point (40, 40) reaches the form as (70, 70).
    MapWindowPoints(control->Handle(), target, &p, 1);
    SendMessageA(target, msg, keys, MAKELPARAM(p.x, p.y));
}

void PackForm::key(TWinControl* control, UINT msg, WPARAM key, bool repeat) {
    LPARAM flags = 1;
    // Bit 30 tells that the key was down before the message, which holds for repeats and for
    // key-up.
    if (repeat || msg == WM_KEYUP) flags |= LPARAM(1) << 30;
    SendMessageA(control->Handle(), msg, key, flags);
}

}  // namespace packtest
