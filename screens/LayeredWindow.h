// LayeredWindow.h - making windows layered: with a constant opacity or colour key
// (LayeredWindowMaker), or with a bitmap as the whole content, alpha per pixel
// (TPerPixelLayeredWindowMaker).
//
//   vessa::TPerPixelLayeredWindowMaker layeredWindow;
//   layeredWindow.SetUseAlpha(true);
//   layeredWindow.SetTransparent(true);
//   layeredWindow.Update(form, picture);  // the form takes the picture's size
//
// The makers own neither windows nor bitmaps and keep no handle between calls.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Graphics.h"

#include <windows.h>

namespace vessa {

// Constant opacity and/or colour key through SetLayeredWindowAttributes; the window
// keeps painting itself.
class LayeredWindowMaker {
public:
    LayeredWindowMaker();
    virtual ~LayeredWindowMaker() = default;

    // SetLayeredWindowAttributes was found in user32.
    bool IsEnabled() const { return setAttributes_ != nullptr; }
    void SetUseAlpha(bool value) { useAlpha_ = value; }
    void SetAlpha(BYTE value) { alpha_ = value; }
    // Makes the window layered as configured, or plain again when neither alpha nor a
    // colour key is asked for; returns what SetLayeredWindowAttributes returned.
    bool Apply(HWND window);

private:
    using SetAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);
    void LoadApi();

    COLORREF colorKey_ = CLR_INVALID;
    bool useColorKey_ = false;
    bool transparent_ = false;
    bool useAlpha_ = false;
    BYTE alpha_ = 255;
    SetAttributes setAttributes_ = nullptr;
};

// A bitmap as the window's entire content through UpdateLayeredWindow; the bitmap's
// pixels are premultiplied blue, green, red, alpha. The colour key is always
// CLR_INVALID and the constant alpha 255.
class PerPixelLayeredWindowBase {
public:
    PerPixelLayeredWindowBase();
    virtual ~PerPixelLayeredWindowBase() = default;

    void SetUseColorKey(bool value) { useColorKey_ = value; }
    void SetTransparent(bool value) { transparent_ = value; }
    void SetUseAlpha(bool value) { useAlpha_ = value; }
    void SetUsePerPixelAlpha(bool value) { usePerPixelAlpha_ = value; }

    // Shows the image as the window's content: per pixel alpha when useAlpha is set or
    // a 32-bit image meets usePerPixelAlpha, else the colour key when asked for, else
    // the window stops being layered. The window takes the image's size and keeps its
    // position.
    void Update(HWND window, TBitmap* image);

protected:
    virtual HBITMAP GetBitmapHandle(TBitmap* image) = 0;

private:
    using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
    bool HasPerPixelAlpha(HBITMAP bitmap) const;
    void UpdateColorKey(HWND window, HBITMAP bitmap);
    void UpdateLayered(HWND window, HBITMAP bitmap, BLENDFUNCTION blend, DWORD flags);
    void LoadApi();

    COLORREF colorKey_ = CLR_INVALID;
    bool useColorKey_ = false;
    bool transparent_ = false;
    bool useAlpha_ = false;
    BYTE alpha_ = 255;
    bool usePerPixelAlpha_ = false;
    UpdateLayeredWindowFn updateLayeredWindow_ = nullptr;
};

class TPerPixelLayeredWindowMaker : public PerPixelLayeredWindowBase {
public:
    using PerPixelLayeredWindowBase::Update;
    // The form's window (made when it has none yet) shows the bitmap.
    void Update(TForm* form, TBitmap* bitmap) { Update(form->Handle(), bitmap); }

protected:
    HBITMAP GetBitmapHandle(TBitmap* image) override { return image->Handle(); }
};

namespace detail {
// Sets WS_EX_LAYERED and WS_EX_TRANSPARENT as asked, leaving every other extended
// style bit; writes only when they differ and returns whether it wrote.
bool SetLayeredStyle(HWND window, bool layered, bool transparent);
// Makes the window plain (WS_EX_TRANSPARENT still following `transparent`) and
// redraws it when the style changed.
void Disable(HWND window, bool transparent);
}  // namespace detail

}  // namespace vessa
