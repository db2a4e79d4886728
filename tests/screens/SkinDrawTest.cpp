// The drawing helpers on real images with GDI+: text inside its box and nowhere
// else, pictures at their size, cleared images and the screen size.
#include "PngFile.h"
#include "screens/SkinDraw.h"
#include "support/TestSupport.h"

#include "base/ProgramFiles.h"
#include "vcl/GdiplusSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the drawing helpers by reading raw pixels back from a 32-bit image. A test clears the
// image first, so whatever is not zero afterwards was drawn by the helper, and the bounding box of
// those pixels tells where it went. The fixture keeps a GDI+ session and one ownerless image for
// these tests; the screen size test needs neither.
struct Bgra {
    uint8_t b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// The cast relies on a pf32bit bitmap, whose rows hold four bytes a pixel with blue first; x and y
// must lie inside it.
Bgra pixel(TImage* image, int x, int y) {
    return static_cast<Bgra*>(image->Picture()->Bitmap()->ScanLine(y))[x];
}

// The bounding box of the pixels that are not 0; empty (Right <= Left) when none.
TRect inkBox(TImage* image) {
    TBitmap* bmp = image->Picture()->Bitmap();
    // Starting inverted lets the first inked pixel set all four edges. With no ink a 200 x 60
    // image gives {200, 60, 0, 0}, so Left < Right tells whether anything was drawn.
    TRect box{bmp->Width(), bmp->Height(), 0, 0};
    for (int y = 0; y < bmp->Height(); ++y)
        for (int x = 0; x < bmp->Width(); ++x)
            if (!(pixel(image, x, y) == Bgra{0, 0, 0, 0})) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom lie one past the ink: a single pixel at (3, 2) gives 3, 2, 4,
                // 3.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

class SkinDrawTest : public ::testing::Test {
protected:
    SkinDrawTest() : image(new TImage(nullptr)) {}
    // Declared before the image, so GDI+ starts before it and is still running when the image is
    // destroyed.
    vcl::GdiplusSession gdiplus;
    std::unique_ptr<TImage> image;
};

TEST_F(SkinDrawTest, ClearImageGivesANewBitmapOfZeros) {
    // A smaller white image comes first, so clearing has to change the size and drop old pixels.
    image->Picture()->Bitmap()->SetSize(5, 5);
    image->Canvas()->Brush()->SetColor(clWhite);
    image->Canvas()->FillRect(Rect(0, 0, 5, 5));
    clearImage(image.get(), 30, 20);
    TBitmap* bmp = image->Picture()->Bitmap();
    EXPECT_EQ(bmp->Width(), 30);
    EXPECT_EQ(bmp->Height(), 20);
    EXPECT_EQ(bmp->PixelFormat(), pf32bit);
    EXPECT_GE(inkBox(image.get()).Left, inkBox(image.get()).Right) << "a pixel is not 0";
}

TEST_F(SkinDrawTest, DrawTextDrawsFromItsOriginAndKeepsTheCallersValues) {
    clearImage(image.get(), 200, 60);
    int x = 20, y = 15;
    drawText(image.get(), x, y, "Hello", 0xFFFFFFFF, 12);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 15);
    const TRect ink = inkBox(image.get());
    ASSERT_LT(ink.Left, ink.Right) << "no text drawn";
    EXPECT_GE(ink.Left, 20);
    EXPECT_GE(ink.Top, 15);
    EXPECT_LT(ink.Right, 120);
    EXPECT_LT(ink.Bottom, 45);
}

TEST_F(SkinDrawTest, DrawTextBoxWrapsWithinTheBoxAndGivesTheMeasuredSize) {
    clearImage(image.get(), 200, 200);
    int width = 60, height = 120;
    drawTextBox(image.get(), 30, 20, width, height, "one two three four five six", 0xFF00FF00, 9);
    const TRect ink = inkBox(image.get());
    ASSERT_LT(ink.Left, ink.Right) << "no text drawn";
    EXPECT_GE(ink.Left, 30);
    EXPECT_GE(ink.Top, 20);
    EXPECT_LE(ink.Right, 90);
    EXPECT_LE(ink.Bottom, 140);
    EXPECT_GT(ink.Bottom - ink.Top, 20) << "not wrapped onto several lines";
    EXPECT_EQ(pixel(image.get(), ink.Left, ink.Top).r, 0) << "green text";
    // The measured size replaces the box: within it, and at least as big as the ink.
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 60);
    // Measured from the top of the box at y 20, so the height also covers the gap above the first
    // line.
    EXPECT_GE(height, ink.Bottom - 20);
    EXPECT_LT(height, 120);
}

TEST_F(SkinDrawTest, DrawPngDrawsAtItsSizeAndMovesTheCorner) {
    CreateDirectoryA((programFolder() + "res").c_str(), nullptr);
    const std::string file = (programFolder() + "res\\sd_red.png").str();
    std::vector<uint8_t> red;
    for (int i = 0; i < 5 * 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
    testsupport::writeFile(file, pngfile::encode(5, 4, 6, red));
    clearImage(image.get(), 20, 20);

    int x = 3, y = 2;
    drawPng(image.get(), x, y, "\\sd_red.png");
    // The corner moves by the picture's size on both axes: 3 + 5 = 8 and 2 + 4 = 6.
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(pixel(image.get(), 3, 2), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(pixel(image.get(), 7, 5), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(pixel(image.get(), 8, 5), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(pixel(image.get(), 2, 2), (Bgra{0, 0, 0, 0}));

    drawPng(image.get(), 12, 12, "\\sd_red.png");  // the value form
    EXPECT_EQ(pixel(image.get(), 12, 12), (Bgra{0, 0, 255, 255}));

    // x and y still hold 8 and 6; a missing file must leave them and the pixel there alone.
    drawPng(image.get(), x, y, "\\sd_absent.png");
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(pixel(image.get(), 8, 6), (Bgra{0, 0, 0, 0}));
    DeleteFileA(file.c_str());
}

TEST(ScreenSizeTest, EitherValueMayBeSkipped) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
    // Zeroed again so that values from the first call cannot satisfy the next checks.
    width = height = 0;
    getScreenSize(nullptr, &height);
    EXPECT_EQ(height, 1024);
    getScreenSize(&width, nullptr);
    EXPECT_EQ(width, 1280);
}

}  // namespace
