/*
 * Turns windows into layered ones through two user32 functions, looked up by name when a maker is
 * constructed. One class sets a constant opacity or colour key on a window that goes on painting
 * itself; the other hands over a bitmap as the whole content. Both bring the extended style in
 * line through detail::SetLayeredStyle before the user32 call, and fall back to detail::Disable
 * when no layering is asked for. When the lookup found nothing, Apply and Update return without
 * touching the window.
 */
#include "screens/LayeredWindow.h"

#include <algorithm>

namespace vessa {

namespace {

// A fully transparent 32-bit bitmap of the window's size.
vcl::unique_hbitmap transparentBitmap(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // At least 1 by 1, because a DIB section cannot have an empty side: a 300 by 0 window gets a
    // 300 by 1 bitmap.
    info.bmiHeader.biWidth = std::max<LONG>(frame.right - frame.left, 1);
    info.bmiHeader.biHeight = std::max<LONG>(frame.bottom - frame.top, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    return vcl::unique_hbitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

constexpr LONG layeredMask = WS_EX_LAYERED | WS_EX_TRANSPARENT;

template <class F>
F user32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? vcl::libraryFunction<F>(user32, name) : nullptr;
}
}  // namespace

namespace detail {
bool SetLayeredStyle(HWND window, bool layered, bool transparent) {
    const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    const LONG wanted = (transparent ? WS_EX_TRANSPARENT : 0) | (layered ? WS_EX_LAYERED : 0);
    // Only the two masked bits are compared. A window with both bits set, asked for layered
    // without transparent, differs and is rewritten with WS_EX_TRANSPARENT cleared; asked for
    // both, it is left alone.
    if ((style & layeredMask) == wanted) return false;
    SetWindowLongA(window, GWL_EXSTYLE, (style & ~layeredMask) | wanted);
    return true;
}

void Disable(HWND window, bool transparent) {
    // Once plain, the window has to paint itself again, frame and children included; an unchanged
    // style skips that, so repeated calls cause no repaint.
    if (SetLayeredStyle(window, false, transparent))
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
}  // namespace detail

LayeredWindowMaker::LayeredWindowMaker() {
    LoadApi();
}

void LayeredWindowMaker::LoadApi() {
    setAttributes_ = user32Function<SetAttributes>("SetLayeredWindowAttributes");
}

bool LayeredWindowMaker::Apply(HWND window) {
    if (!setAttributes_) return false;
    if (!useColorKey_ && !useAlpha_) {
        detail::Disable(window, transparent_);
        return false;
    }
    detail::SetLayeredStyle(window, true, transparent_);
    const DWORD flags = (useColorKey_ ? LWA_COLORKEY : 0) | (useAlpha_ ? LWA_ALPHA : 0);
    return setAttributes_(window, colorKey_, alpha_, flags) != FALSE;
}

PerPixelLayeredWindowBase::PerPixelLayeredWindowBase() {
    LoadApi();
}

void PerPixelLayeredWindowBase::LoadApi() {
    updateLayeredWindow_ = user32Function<UpdateLayeredWindowFn>("UpdateLayeredWindow");
}

bool PerPixelLayeredWindowBase::HasPerPixelAlpha(HBITMAP bitmap) const {
    BITMAP info{};
    // GetObjectA returns 0 for a null handle, so having no bitmap counts as having no per-pixel
    // alpha.
    return GetObjectA(bitmap, sizeof info, &info) == sizeof info && info.bmBitsPixel == 32 && usePerPixelAlpha_;
}

void PerPixelLayeredWindowBase::Update(HWND window, TBitmap* image) {
    if (!updateLayeredWindow_) return;
    HBITMAP bitmap = GetBitmapHandle(image);
    const bool perPixel = HasPerPixelAlpha(bitmap);
    if (useAlpha_ || perPixel) {
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        if (useAlpha_) blend.SourceConstantAlpha = alpha_;
        // The style comes first: UpdateLayeredWindow fails on a window without WS_EX_LAYERED.
        detail::SetLayeredStyle(window, true, transparent_);
        UpdateLayered(window, bitmap, blend, ULW_ALPHA);
    } else if (useColorKey_) {
        UpdateColorKey(window, bitmap);
    } else {
        detail::Disable(window, transparent_);
    }
}

void PerPixelLayeredWindowBase::UpdateColorKey(HWND window, HBITMAP bitmap) {
    detail::SetLayeredStyle(window, true, transparent_);
    UpdateLayered(window, bitmap, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}, ULW_COLORKEY);
}

void PerPixelLayeredWindowBase::UpdateLayered(HWND window, HBITMAP bitmap, BLENDFUNCTION blend, DWORD flags) {
    // A bitmap GDI cannot describe (none, or a stale handle) has nothing to show: the
    // window shows nothing at its size, as a layered window without content does on
    // Windows (Wine would draw its background).
    BITMAP info{};
    vcl::unique_hbitmap empty;
    if (GetObjectA(bitmap, sizeof info, &info) != sizeof info) {
        empty = transparentBitmap(window);
        bitmap = empty.get();
        // The second query refills info, so the size passed on below is the window's own and the
        // transparent bitmap does not resize it.
        if (GetObjectA(bitmap, sizeof info, &info) != sizeof info) return;
        blend = BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        flags = ULW_ALPHA;
    }
    vcl::unique_hdc_window windowDc(window);
    vcl::unique_hdc memoryDc(CreateCompatibleDC(windowDc.get()));
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT destination{frame.left, frame.top};
    SIZE size{info.bmWidth, info.bmHeight};
    POINT source{0, 0};
    // Declared after memoryDc and empty, so it is destroyed first and the bitmap is out of the DC
    // before either is released.
    vcl::unique_select_object selected(memoryDc.get(), bitmap);
    updateLayeredWindow_(window, windowDc.get(), &destination, &size, memoryDc.get(), &source, colorKey_, &blend,
                         flags);
}

}  // namespace vessa
