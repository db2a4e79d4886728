// Colour values and the canvas helpers every drawing of the library ends in.
#include "TessenTest.h"

#include <vessa/Graphics/Color.h>
#include <vessa/Graphics/GraphicUtility.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using tessentest::gdiGrid;
using tessentest::Grid;
using tessentest::readGrid;
using tessentest::sameGrid;

// A colour word holds alpha in the top byte, then blue, green and red down to the lowest, the
// COLORREF order with alpha added.
TEST(ColorTest, WordsAndConversions) {
    EXPECT_EQ(vessa::Color().Value(), 0xFF000000u);
    const vessa::Color green(10, 240, 10);
    // 10, 240 and 10 become 0A, F0 and 0A under an alpha of FF. Red and blue are equal here, so
    // the clRed check below is what fixes their order.
    EXPECT_EQ(green.Value(), 0xFF0AF00Au);
    EXPECT_EQ(green.ToTColor(), static_cast<TColor>(0x000AF00A));
    EXPECT_EQ(green.Red(), 10);
    EXPECT_EQ(green.Green(), 240);
    EXPECT_EQ(green.Blue(), 10);

    // COLOR_BTNFACE is 15, so FromColorRef keeps the index 0x0F where a red value would sit, while
    // FromTColor looks up the colour the system shows.
    EXPECT_EQ(vessa::Color::FromColorRef(clBtnFace).Value(), 0xFF00000Fu) << "a system colour is not resolved";
    EXPECT_EQ(vessa::Color::FromTColor(clBtnFace).Value(), GetSysColor(COLOR_BTNFACE) | 0xFF000000u);
    EXPECT_EQ(vessa::Color::FromTColor(clRed).Value(), 0xFF0000FFu);

    // The one-word constructor takes alpha as given, here 0, and ToTColor drops it, so 0x00123456
    // and 0xFF123456 give the same TColor.
    const vessa::Color clear(0x00123456u);
    EXPECT_EQ(clear.Value(), 0x00123456u);
    EXPECT_EQ(clear.ToTColor(), static_cast<TColor>(0x00123456));
    EXPECT_EQ(vessa::Color(0xFF123456u).ToTColor(), static_cast<TColor>(0x00123456));
}

TEST(ColorTest, TripleHoldsBlueGreenRed) {
    const vessa::RgbTriple triple(vessa::Color(1, 2, 3));
    // This must hold before the three-byte copy below, which would otherwise not cover the object
    // exactly.
    ASSERT_EQ(sizeof triple, 3u);
    unsigned char bytes[3];
    std::memcpy(bytes, &triple, 3);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(triple.Red(), 1);
    EXPECT_EQ(triple.Blue(), 3);
    EXPECT_EQ(triple.ToTColor(), static_cast<TColor>(0x00030201));
    // A triple has no alpha, so ToColor makes it opaque: 1, 2, 3 becomes FF 03 02 01.
    EXPECT_EQ(triple.ToColor().Value(), 0xFF030201u);
    EXPECT_EQ(vessa::RgbTriple(7, 8, 9).Green(), 8);
}

// A white 24-bit bitmap of the size.
void whiteBitmap(TBitmap& bmp, int w, int h) {
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(w, h);
    // The brush stays white after the call, so a test sets its own brush colour only after calling
    // this.
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect(Rect(0, 0, w, h));
}

TEST(GraphicUtilityTest, FillPaintsTheWideEdgeInTheBrushColourAndKeepsThePen) {
    TBitmap bmp;
    whiteBitmap(bmp, 12, 12);
    TCanvas* canvas = bmp.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Pen()->SetWidth(3);
    canvas->Brush()->SetColor(clBlue);
    // GDI leaves out the right and bottom edges, so the outline runs along columns 2 and 9 and
    // rows 2 and 8. A centred 3-pixel pen reaches columns 1 to 10 and rows 1 to 9.
    vessa::FillRectangle(canvas, vessa::MakeRect(2, 2, 10, 9));
    EXPECT_EQ(canvas->Pen()->Color(), clRed);
    EXPECT_EQ(canvas->Pen()->Width(), 3);
    EXPECT_TRUE(sameGrid(readGrid(&bmp), gdiGrid(12, 12, [](HDC dc) {
                             // Locals are destroyed in reverse order, so both selections end
                             // before the pen and brush they refer to are deleted.
                             vcl::unique_hpen pen(CreatePen(PS_SOLID, 3, RGB(0, 0, 255)));
                             vcl::unique_hbrush brush(CreateSolidBrush(RGB(0, 0, 255)));
                             vcl::unique_select_object p(dc, pen.get()), b(dc, brush.get());
                             Rectangle(dc, 2, 2, 10, 9);
                         })));
    // The 3-pixel edge, one pixel of it outside the rectangle, is blue: no red anywhere.
    for (const std::string& row : readGrid(&bmp)) EXPECT_EQ(row.find('R'), std::string::npos) << row;
}

TEST(GraphicUtilityTest, OutlinesLeaveTheInsideAndTheBrushStyleAlone) {
    TBitmap bmp;
    whiteBitmap(bmp, 12, 9);
    TCanvas* canvas = bmp.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clBlue);
    vessa::FrameEllipse(canvas, vessa::MakeRect(1, 1, 11, 8));
    EXPECT_EQ(canvas->Brush()->Style(), bsSolid);
    EXPECT_TRUE(sameGrid(readGrid(&bmp), gdiGrid(12, 9, [](HDC dc) {
                             tessentest::withPen(dc, RGB(255, 0, 0), [&] { Ellipse(dc, 1, 1, 11, 8); });
                         })));

    // Repainting touches the brush but not the pen, so the next outline is still red.
    whiteBitmap(bmp, 6, 5);
    // The first half began with bsSolid and this one begins with bsClear, so a helper that set one
    // fixed style afterwards would fail in one of them.
    canvas->Brush()->SetStyle(bsClear);
    vessa::FrameRectangle(canvas, vessa::MakeRect(1, 1, 5, 4));
    EXPECT_EQ(canvas->Brush()->Style(), bsClear);
    EXPECT_TRUE(sameGrid(readGrid(&bmp), {"WWWWWW", "WRRRRW", "WRWWRW", "WRRRRW", "WWWWWW"}));
}

TEST(GraphicUtilityTest, CopyBitmapRectCopiesOneToOneAndKeepsTheCopyMode) {
    TBitmap source, target;
    whiteBitmap(source, 14, 10);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect(Rect(2, 3, 12, 8));
    // The two marks sit on the first and last pixel of the copied rectangle. The copy shifts by
    // (18, 27), so (2, 3) lands on (20, 30) and (11, 7) on (29, 34).
    source.Canvas()->SetPixel(2, 3, clBlue);
    source.Canvas()->SetPixel(11, 7, clLime);
    whiteBitmap(target, 32, 36);
    // With this mode a plain canvas copy would XOR red with the white target and give cyan, so the
    // red expected below shows that the helper copies with a mode of its own.
    target.Canvas()->SetCopyMode(SRCINVERT);
    vessa::CopyBitmapRect(target.Canvas(), 20, 30, &source, vessa::MakeRect(2, 3, 12, 8));
    EXPECT_EQ(target.Canvas()->CopyMode(), static_cast<DWORD>(SRCINVERT));
    Grid expected(36, std::string(32, 'W'));
    for (int y = 30; y < 35; ++y) expected[y].replace(20, 10, 10, 'R');
    expected[30][20] = 'B';
    expected[34][29] = 'G';
    EXPECT_TRUE(sameGrid(readGrid(&target), expected));
}

TEST(GraphicUtilityTest, ExchangeReturnsThePreviousColourAndRectsMeasure) {
    TBitmap bmp;
    // White and black are what a new VCL canvas has for its brush and pen.
    EXPECT_EQ(vessa::ExchangeBrushColor(bmp.Canvas(), clRed), clWhite);
    EXPECT_EQ(vessa::ExchangeBrushColor(bmp.Canvas(), clBlue), clRed);
    EXPECT_EQ(vessa::ExchangePenColor(bmp.Canvas(), clLime), clBlack);
    EXPECT_EQ(bmp.Canvas()->Pen()->Color(), clLime);

    // MakeRect does not reorder the edges, so the width is 2 - 5 = -3, and the copy keeps the
    // reversed edges too.
    const TRect r = vessa::MakeRect(5, 7, 2, 20);
    EXPECT_EQ(vessa::RectWidth(r), -3);
    EXPECT_EQ(vessa::RectHeight(r), 13);
    const TRect copy = vessa::CopyRectValue(r);
    EXPECT_EQ((std::vector<int>{copy.left, copy.top, copy.right, copy.bottom}), (std::vector<int>{5, 7, 2, 20}));
}

}  // namespace
