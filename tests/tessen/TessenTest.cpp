/*
 * Turns bitmaps into grids of letters, one a pixel, so that drawings can be compared and printed
 * as text. Expected pictures are drawn by a callback on a white bitmap and read back by the same
 * function as the layer's own surface, so both sides pass through one conversion before sameGrid
 * compares them. The fixture supplies a form with a layer and painter to draw on, and the last
 * helper builds the patterns for the death tests.
 */
#include "TessenTest.h"

#include <vcl/ExtCtrls.h>

#include <cctype>

namespace tessentest {

namespace {
// Only exact values get a letter: RGB(254, 0, 0) is '?', not 'R'.
char colourChar(COLORREF c) {
    switch (c) {
        case RGB(255, 255, 255):
            return 'W';
        case RGB(0, 0, 0):
            return 'K';
        case RGB(255, 0, 0):
            return 'R';
        case RGB(0, 255, 0):
            return 'G';
        case RGB(0, 0, 255):
            return 'B';
        case RGB(255, 0, 255):
            return 'M';
        case RGB(255, 255, 0):
            return 'Y';
        default:
            return '?';
    }
}

std::string show(const Grid& grid) {
    std::string text;
    for (const std::string& row : grid) text += "  " + row + "\n";
    return text;
}
}  // namespace

Grid readGrid(HBITMAP bitmap) {
    BITMAP info{};
    // A null or invalid handle gives an empty grid, so the comparison fails with a message instead
    // of a crash.
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return {};
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks for the top row first, so that pixel row y is grid row y.
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    // Rows of 32-bit pixels need no padding, which is what makes the index y x width + x right. At
    // 24 bits, a row of 3 pixels would take 12 bytes, not 9.
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(size_t(info.bmWidth) * info.bmHeight);
    vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
    GetDIBits(dc.get(), bitmap, 0, UINT(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    Grid grid(size_t(info.bmHeight), std::string(size_t(info.bmWidth), ' '));
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            const RGBQUAD& p = pixels[size_t(y) * info.bmWidth + x];
            grid[y][x] = colourChar(RGB(p.rgbRed, p.rgbGreen, p.rgbBlue));
        }
    return grid;
}

Grid readGrid(TBitmap* bitmap) {
    return readGrid(bitmap->Handle());
}

Grid gdiGrid(int w, int h, const std::function<void(HDC)>& draw) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    vcl::unique_hbitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        // The block ends the selection before readGrid runs, because GetDIBits needs a bitmap that
        // is not selected into a device context.
        vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
        vcl::unique_select_object select(dc.get(), bitmap.get());
        PatBlt(dc.get(), 0, 0, w, h, WHITENESS);
        draw(dc.get());
        GdiFlush();
    }
    return readGrid(bitmap.get());
}

::testing::AssertionResult sameGrid(const Grid& actual, const Grid& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixels differ\nactual:\n"
                                         << show(actual) << "expected:\n"
                                         << show(expected);
}

void withPenAndBrush(HDC dc, COLORREF pen, COLORREF brush, const std::function<void()>& draw) {
    vcl::unique_hpen p(CreatePen(PS_SOLID, 1, pen));
    vcl::unique_hbrush b(CreateSolidBrush(brush));
    // Declared after the pen and brush, so the selections end first and neither object is deleted
    // while still in use.
    vcl::unique_select_object selectPen(dc, p.get()), selectBrush(dc, b.get());
    draw();
}

void withPen(HDC dc, COLORREF pen, const std::function<void()>& draw) {
    vcl::unique_hpen p(CreatePen(PS_SOLID, 1, pen));
    // The null brush leaves the inside untouched. It is a stock object, so no owner is needed to
    // delete it.
    vcl::unique_select_object selectPen(dc, p.get()), selectBrush(dc, GetStockObject(NULL_BRUSH));
    draw();
}

LayerFixture::LayerFixture(int w, int h) : form(Create<TForm>(nullptr)) {
    layer = std::make_unique<vessa::StdLayer>(form.get(), form.get());
    painter = std::make_unique<vessa::StdPainter>(layer.get());
    // Resizing from 0 x 0 paints the whole area in the layer's white background, the blank sheet
    // the expected grids assume.
    layer->Resize(w, h);
}

// Finds the bitmap through the form's first TImage, so a second layer on the same form would not
// be seen.
TBitmap* LayerFixture::surface() {
    for (int i = 0; i < form->ControlCount(); ++i)
        if (auto* image = dynamic_cast<TImage*>(form->Controls(i))) return image->Picture()->Bitmap();
    return nullptr;
}

vessa::RectangleFigure<vessa::StdPainter> rectangleFigure(vessa::StdPainter* painter, int x1, int y1, int x2, int y2) {
    vessa::RectangleFigure<vessa::StdPainter> figure(painter);
    figure.SetControlPoint(x1, y1, 0);
    figure.SetControlPoint(x2, y2, 1);
    return figure;
}

// Puts a backslash before each punctuation mark so that it matches literally: "a != 0" becomes "a
// \!\= 0".
std::string assertionPattern(const std::string& expression, const std::string& file, int line) {
    std::string pattern = "Assertion failed: ";
    for (char c : expression + ", file " + file + ", line " + std::to_string(line)) {
        if (std::ispunct(static_cast<unsigned char>(c))) pattern += '\\';
        pattern += c;
    }
    return pattern + "\\n";
}

}  // namespace tessentest
