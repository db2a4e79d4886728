// WinRegion.h - one owned Win32 region, and the window shape of a bitmap: its
// rectangle minus every pixel of a key colour.
//
//   vessa::WinRegion region;
//   region.SetFromBitmap(bitmap, RGB(255, 0, 255));   // magenta pixels left out
//   if (region.Contains(x, y)) ...
//   vessa::SetWindowRegion(hwnd, region, TRUE);        // the window gets a copy
#pragma once

#include "vessa/Graphics/Assert.h"

#include "vcl/Graphics.h"
#include "vcl/Handle.h"

#include <cstdint>

namespace vessa {

inline constexpr const char* kWinRegionHeader = "..\\..\\TESSEN\\INCLUDE\\VESSA\\GRAPHICS\\WINREGION";

class WinRegion {
public:
    WinRegion() : m_handle(CreateEmpty()) {}
    WinRegion(const WinRegion&) = delete;
    WinRegion& operator=(const WinRegion&) = delete;

    // A new empty region; the caller owns it.
    static HRGN CreateEmpty();
    static void Combine(HRGN destination, HRGN source1, HRGN source2, int mode) {
        const int combineResult = CombineRgn(destination, source1, source2, mode);
        Assert(combineResult != ERROR, "combineResult != ERROR", kWinRegionHeader, 247);
    }
    static void SetRectRegion(HRGN region, int left, int top, int right, int bottom) {
        const BOOL result = SetRectRgn(region, left, top, right, bottom);
        Assert(result != 0, "result != 0", kWinRegionHeader, 257);
    }

    void SetRect(int left, int top, int right, int bottom) { SetRectRegion(m_handle.get(), left, top, right, bottom); }
    void SetEmpty() { SetRect(0, 0, 0, 0); }
    // A copy of the region; the caller owns it.
    HRGN Copy() const;
    // This region minus the other.
    void Subtract(const WinRegion& other) { Combine(m_handle.get(), m_handle.get(), other.m_handle.get(), RGN_DIFF); }
    bool Contains(int x, int y) const { return PtInRegion(m_handle.get(), x, y) == 1; }
    // The bitmap's rectangle minus its pixels of the colour `key` (an RGB value, not
    // resolved). The bitmap is read as 24-bit rows and left as it was.
    void SetFromBitmap(TBitmap* bitmap, TColor key);
    // Moves `cursor` over the 3-byte pixels before `rowEnd` that differ from the key,
    // which is where the run starts, and then past the pixels equal to it, where the
    // run ends. Returns the run's start.
    static const std::uint8_t* FindColorRun(const std::uint8_t*& cursor, const std::uint8_t* rowEnd, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue);

private:
    vcl::unique_hrgn m_handle;
};

// Gives the window a copy of the region (the system owns it once this succeeds);
// returns SetWindowRgn's result.
int SetWindowRegion(HWND window, WinRegion& region, BOOL redraw);

}  // namespace vessa
