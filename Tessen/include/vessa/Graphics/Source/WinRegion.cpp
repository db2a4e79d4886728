/*
 * Builds Win32 regions, above all the shape of a bitmap without its key-coloured pixels.
 * SetFromBitmap starts from the full rectangle, reads the pixels into memory and cuts out each run
 * of key pixels as a rectangle one row high. Cutting whole runs takes far fewer region operations
 * than cutting single pixels.
 */
#include "vessa/Graphics/WinRegion.h"

#include <vector>

namespace vessa {
namespace {

constexpr const char* kWinRegionSource = "Tessen\\include\\vessa\\Graphics\\Source\\WinRegion";

// 24-bit DIB pixels are stored blue first, then green, then red.
bool isKey(const std::uint8_t* pixel, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
}

}  // namespace

HRGN WinRegion::CreateEmpty() {
    HRGN hrgn = CreateRectRgn(0, 0, 0, 0);
    Assert(hrgn != nullptr, "hrgn != NULL", kWinRegionSource, 563);
    return hrgn;
}

HRGN WinRegion::Copy() const {
    // CombineRgn needs an existing region as its destination. RGN_COPY ignores the second source,
    // so the destination simply stands in for it.
    vcl::unique_hrgn copy(CreateEmpty());
    Combine(copy.get(), m_handle.get(), copy.get(), RGN_COPY);
    return copy.release();
}

const std::uint8_t* WinRegion::FindColorRun(const std::uint8_t*& cursor, const std::uint8_t* rowEnd, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue) {
    while (cursor != rowEnd && !isKey(cursor, red, green, blue)) cursor += 3;
    const std::uint8_t* start = cursor;
    while (cursor != rowEnd && isKey(cursor, red, green, blue)) cursor += 3;
    return start;
}

void WinRegion::SetFromBitmap(TBitmap* bitmap, TColor key) {
    // A colour value holds red in its lowest byte, the reverse of the pixel order in the rows.
    const std::uint8_t red = key & 0xFF, green = (key >> 8) & 0xFF, blue = (key >> 16) & 0xFF;
    const int width = bitmap->Width(), height = bitmap->Height();
    SetRect(0, 0, width, height);
    if (width == 0 || height == 0) return;

    // The rows as 24-bit pixels, top row first, through GDI: the bitmap is not touched.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, so row y in memory is also row y of the region.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and a stride of 16. The
    // row end below leaves the padding out.
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> rows(stride * size_t(height));
    vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), bitmap->Handle(), 0, UINT(height), rows.data(), &info, DIB_RGB_COLORS);

    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows.data() + stride * size_t(y);
        const std::uint8_t* rowEnd = row + size_t(width) * 3;
        const std::uint8_t* cursor = row;
        while (cursor != rowEnd) {
            const std::uint8_t* start = FindColorRun(cursor, rowEnd, red, green, blue);
            // An empty run means the search reached the row's end without a key pixel, and the
            // loop then stops.
            if (start == cursor) continue;
            WinRegion run;
            // Byte offsets become columns: a run from byte 3 to byte 9 covers columns 1 and 2,
            // given as left 1 and right 3.
            run.SetRect(int(start - row) / 3, y, int(cursor - row) / 3, y + 1);
            Subtract(run);
        }
    }
}

int SetWindowRegion(HWND window, WinRegion& region, BOOL redraw) {
    vcl::unique_hrgn copy(region.Copy());
    const int result = SetWindowRgn(window, copy.get(), redraw);
    // On failure the handle is not released and is deleted with the local copy.
    if (result) copy.release();
    return result;
}

}  // namespace vessa
