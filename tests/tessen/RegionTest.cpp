// Window regions: the shape of a bitmap without its key-coloured pixels, checked pixel
// by pixel against a mask, copies given to a window, and the region's assertions.
#include "TessenTest.h"

#include <vessa/Graphics/WinRegion.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using tessentest::assertionPattern;

const char* const kHeader = "..\\..\\TESSEN\\INCLUDE\\VESSA\\GRAPHICS\\WINREGION";

struct ChangeCounter : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

// A 24-bit bitmap painted from a mask: M magenta (the key), R red, B blue, m one below
// magenta in its red byte, g in its green byte, b in its blue byte.
void paintMask(TBitmap& bmp, const std::vector<std::string>& mask) {
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(int(mask[0].size()), int(mask.size()));
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            static const std::pair<char, COLORREF> colours[] = {{'M', RGB(255, 0, 255)}, {'R', RGB(255, 0, 0)},
                                                                {'B', RGB(0, 0, 255)},   {'m', RGB(254, 0, 255)},
                                                                {'g', RGB(255, 1, 255)}, {'b', RGB(255, 0, 254)}};
            for (const auto& [c, rgb] : colours)
                if (mask[y][x] == c) bmp.Canvas()->SetPixel(x, y, static_cast<TColor>(rgb));
        }
}

// Every pixel of the mask, and a border one pixel wide around it: inside exactly where
// the mask is not M.
void expectRegionOfMask(const vessa::WinRegion& region, const std::vector<std::string>& mask) {
    const int w = int(mask[0].size()), h = int(mask.size());
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < w && y < h && mask[y][x] != 'M';
            EXPECT_EQ(region.Contains(x, y), inside) << "pixel " << x << ", " << y;
        }
}

TEST(WinRegionTest, SetFromBitmapLeavesOutExactlyTheKeyColouredPixels) {
    const std::vector<std::vector<std::string>> masks = {
        {"MMRBM", "RRRRR", "MRMRM", "BBBBM", "MMMMM", "RMMMB"},
        {"RRRR", "RBBR", "RRRR"},              // no key pixel: the whole rectangle
        {"MMM", "MMM"},                        // only key pixels: nothing
        {"mgbM", "MMmg", "bMMM"},              // one off in one byte is not the key
        {"MRMRMRMR", "RMRMRMRM", "MRMRMRMR"},  // single-pixel runs
    };
    for (const auto& mask : masks) {
        TBitmap bmp;
        paintMask(bmp, mask);
        vessa::WinRegion region;
        region.SetFromBitmap(&bmp, static_cast<TColor>(RGB(255, 0, 255)));
        expectRegionOfMask(region, mask);
    }
}

TEST(WinRegionTest, ABitmapWithoutRowsOrColumnsGivesAnEmptyRegion) {
    for (const auto& [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        TBitmap bmp;
        bmp.SetSize(w, h);
        vessa::WinRegion region;
        region.SetRect(0, 0, 10, 10);
        region.SetFromBitmap(&bmp, clFuchsia);
        EXPECT_FALSE(region.Contains(0, 0)) << w << " x " << h;
        RECT box;
        EXPECT_EQ(GetRgnBox(vcl::unique_hrgn(region.Copy()).get(), &box), NULLREGION) << w << " x " << h;
    }
}

TEST(WinRegionTest, OtherFormatsAreReadAsTheir24BitPixelsAndLeftAsTheyWere) {
    // pf8bit: palette entry i is grey i; the key is grey 0x80.
    TBitmap grey;
    grey.SetPixelFormat(pf8bit);
    grey.SetSize(4, 2);
    const BYTE rows[2][4] = {{0x80, 0x10, 0x80, 0x81}, {0x7F, 0x80, 0x80, 0x00}};
    for (int y = 0; y < 2; ++y) std::memcpy(grey.ScanLine(y), rows[y], 4);
    ChangeCounter counter;
    grey.OnChange = Bind(&counter, &ChangeCounter::Changed);
    vessa::WinRegion region;
    region.SetFromBitmap(&grey, static_cast<TColor>(RGB(0x80, 0x80, 0x80)));
    expectRegionOfMask(region, {"M.M.", ".MM."});
    EXPECT_EQ(grey.PixelFormat(), pf8bit);
    EXPECT_EQ(counter.count, 0);
    for (int y = 0; y < 2; ++y) EXPECT_EQ(std::memcmp(grey.ScanLine(y), rows[y], 4), 0) << "row " << y;

    // pf32bit: the alpha byte is not compared.
    TBitmap argb;
    argb.SetPixelFormat(pf32bit);
    argb.SetSize(3, 1);
    const BYTE pixels[12] = {0xFF, 0, 0xFF, 0x00, 0xFF, 0, 0xFF, 0x7F, 0, 0, 0xFF, 0xFF};
    std::memcpy(argb.ScanLine(0), pixels, 12);
    region.SetFromBitmap(&argb, static_cast<TColor>(RGB(255, 0, 255)));
    expectRegionOfMask(region, {"MM."});
    EXPECT_EQ(argb.PixelFormat(), pf32bit);
}

TEST(WinRegionTest, FindColorRunStopsAtTheKeyAndThenPastIt) {
    // key, key, A, B, key as blue, green, red bytes
    const std::uint8_t row[] = {9, 8, 7, 9, 8, 7, 1, 2, 3, 4, 5, 6, 9, 8, 7};
    const std::uint8_t* cursor = row;
    const std::uint8_t* end = row + sizeof row;
    EXPECT_EQ(vessa::WinRegion::FindColorRun(cursor, end, 7, 8, 9), row);
    EXPECT_EQ(cursor, row + 6);
    EXPECT_EQ(vessa::WinRegion::FindColorRun(cursor, end, 7, 8, 9), row + 12);
    EXPECT_EQ(cursor, end);
    EXPECT_EQ(vessa::WinRegion::FindColorRun(cursor, end, 7, 8, 9), end);
}

TEST(WinRegionTest, CopiesOutliveTheRegionAndTheWindowGetsACopy) {
    vessa::WinRegion region;
    EXPECT_FALSE(region.Contains(0, 0)) << "a new region is empty";
    region.SetRect(2, 3, 12, 8);
    vcl::unique_hrgn copy;
    {
        vessa::WinRegion other;
        other.SetRect(0, 0, 4, 4);
        copy.reset(other.Copy());
        region.Subtract(other);
    }
    RECT box;
    ASSERT_EQ(GetRgnBox(copy.get(), &box), SIMPLEREGION) << "the copy went with its region";
    EXPECT_EQ((std::vector<LONG>{box.left, box.top, box.right, box.bottom}), (std::vector<LONG>{0, 0, 4, 4}));
    EXPECT_FALSE(region.Contains(3, 3));
    EXPECT_TRUE(region.Contains(4, 3));
    EXPECT_TRUE(region.Contains(11, 7));
    EXPECT_FALSE(region.Contains(12, 7));

    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(10, 10, 100, 80);
    HWND window = form->Handle();
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(vessa::SetWindowRegion(window, region, TRUE), 0);
        vcl::unique_hrgn applied(CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(GetWindowRgn(window, applied.get()), ERROR);
        vcl::unique_hrgn own(region.Copy());
        EXPECT_TRUE(EqualRgn(applied.get(), own.get())) << "call " << i;
    }
    EXPECT_TRUE(region.Contains(4, 3)) << "the region changed";
    region.SetEmpty();
    EXPECT_FALSE(region.Contains(0, 0));
    EXPECT_FALSE(region.Contains(4, 3));

    EXPECT_EQ(vessa::SetWindowRegion(nullptr, region, FALSE), 0) << "no window";
}

TEST(WinRegionDeathTest, FailedRegionCallsAbortWithTheirTexts) {
    EXPECT_DEATH(vessa::WinRegion::Combine(nullptr, nullptr, nullptr, RGN_COPY),
                 assertionPattern("combineResult != ERROR", kHeader, 247));
    EXPECT_DEATH(vessa::WinRegion::SetRectRegion(nullptr, 0, 0, 1, 1), assertionPattern("result != 0", kHeader, 257));
}

}  // namespace
