// Image layers and the painter: sizes, background strips, every shape filled and
// outlined (pixels read back and compared with grids made by hand or by plain GDI),
// erasing and bitmap copies.
#include "TessenTest.h"

#include <vessa/Graphics/Layer.h>
#include <vessa/Graphics/Shape.h>
#include <vessa/Graphics/SimplePainter.h>

#include <vcl/ExtCtrls.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

using tessentest::gdiGrid;
using tessentest::Grid;
using tessentest::LayerFixture;
using tessentest::readGrid;
using tessentest::sameGrid;
using tessentest::withPen;
using tessentest::withPenAndBrush;

// The drawings under test take a vessa::Color, while the expected pictures drawn by plain GDI take
// a COLORREF, so red and black are needed in both forms.
const vessa::Color kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);
constexpr COLORREF kGdiRed = RGB(255, 0, 0), kGdiBlack = RGB(0, 0, 0);

// The layer puts one TImage on the form it is given, and the checks read each property both
// through the layer and from that image.
TEST(ImageLayerTest, ANewLayerIsAnEmptyWhiteFixedTransparentImage) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    vessa::StdLayer layer(form.get(), form.get());
    ASSERT_EQ(form->ControlCount(), 1);
    auto* image = dynamic_cast<TImage*>(form->Controls(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Owner(), form.get());
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->Picture()->Bitmap()->PixelFormat(), pf24bit);
    EXPECT_EQ(image->Picture()->Bitmap()->TransparentMode(), tmFixed);
    EXPECT_EQ(layer.Width(), 0);
    EXPECT_EQ(layer.Height(), 0);
    EXPECT_EQ(layer.BackgroundColor().Value(), 0xFFFFFFFFu);
    EXPECT_EQ(layer.GetCanvas(), image->Canvas());

    // The colour goes in with alpha 0, so reading back 0xFF123456 shows that the stored alpha does
    // not come from the argument.
    layer.SetBackgroundColor(vessa::Color(0x00123456u));
    EXPECT_EQ(layer.BackgroundColor().Value(), 0xFF123456u) << "alpha reads back as 255";
    layer.SetTransparentColor(vessa::Color(0x00FF00FFu));
    EXPECT_EQ(image->Picture()->Bitmap()->TransparentColor(), clFuchsia);
    EXPECT_EQ(layer.GetTransparentColor().Value(), 0xFFFF00FFu);
    layer.SetTransparent(true);
    EXPECT_TRUE(image->Transparent());
    EXPECT_TRUE(layer.GetTransparent());

    // Moves add up and work while the layer is still 0 x 0: 10 + 3 gives left 13, and 10 - 2 gives
    // top 8. The resize between them must not shift the position.
    layer.MoveBy(10, 10);
    layer.Resize(7, 3);
    layer.MoveBy(3, -2);
    EXPECT_EQ(image->Left(), 13);
    EXPECT_EQ(image->Top(), 8);
    EXPECT_EQ(layer.Left(), 13);
    EXPECT_EQ(layer.Width(), 7);
    EXPECT_EQ(image->Width(), 7);
    EXPECT_EQ(image->Height(), 3);
}

// The background changes before each resize, so a pixel's colour tells which call painted it.
// Going from 10 x 5 to 12 x 8 may paint green only in columns 10 and 11 and rows 5 to 7.
TEST(ImageLayerTest, ResizePaintsOnlyTheNewArea) {
    LayerFixture f(0, 0);
    f.layer->SetBackgroundColor(kRed);
    f.layer->Resize(10, 5);
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), Grid(5, std::string(10, 'R'))));

    f.layer->SetBackgroundColor(kGreen);
    f.layer->Resize(12, 8);
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"RRRRRRRRRRGG", "RRRRRRRRRRGG", "RRRRRRRRRRGG", "RRRRRRRRRRGG",
                                                 "RRRRRRRRRRGG", "GGGGGGGGGGGG", "GGGGGGGGGGGG", "GGGGGGGGGGGG"}));

    // Blue would give away any painting done while shrinking. The 6 x 4 that remains lies inside
    // the first red area, so it must stay red until Clear fills it all with the current
    // background.
    f.layer->SetBackgroundColor(kBlue);
    f.layer->Resize(6, 4);
    EXPECT_EQ(f.layer->Width(), 6);
    EXPECT_EQ(f.layer->Height(), 4);
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), Grid(4, std::string(6, 'R')))) << "shrinking painted";
    f.layer->Clear();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), Grid(4, std::string(6, 'B'))));
}

// One drawing through the painter and what it must give on a white 12 x 10 layer.
struct PaintCase {
    const char* name;
    // Runs with the painter's colour already set to red.
    std::function<void(vessa::StdPainter&)> paint;
    // Rows from top to bottom, one letter a pixel. The GDI pictures among them are drawn while the
    // table is being built, before the first layer exists.
    Grid expected;
};

// The last two arguments are width and height, so the right and bottom edges lie at 1 + 10 = 11
// and 1 + 8 = 9, the numbers passed to GDI's RoundRect below.
vessa::RoundRect roundRect() {
    vessa::RoundRect r(1, 1, 10, 8);
    r.SetCornerWidth(6);
    r.SetCornerHeight(4);
    return r;
}

// A new polygon already has two points, so indexes 0 and 1 are overwritten and only the third
// corner is inserted, at index 2.
vessa::Polygon slanted() {
    vessa::Polygon p;
    p.SetControlPoint(1, 1, 0);
    p.SetControlPoint(10, 3, 1);
    p.Insert(vessa::Point(4, 9), 2);
    return p;
}

// The corners of slanted() again, for the overloads that take a pointer and a count.
const TPoint kSlantedPoints[] = {{1, 1}, {10, 3}, {4, 9}};

// The size must equal that of the layer in the test loop, because sameGrid compares whole grids
// and a different size alone would fail.
Grid gdi(const std::function<void(HDC)>& draw) {
    return gdiGrid(12, 10, draw);
}

TEST(SimplePainterTest, FillAndFrameDrawEveryShapeInThePainterColour) {
    // Shapes take a width and height, while GDI takes right and bottom edges that it leaves out:
    // an ellipse at 1, 1 of 10 x 7 becomes Ellipse(1, 1, 11, 8). Frames stay inside the same area
    // as fills, so the 5 x 4 frame at 2, 1 ends in column 6 and row 4.
    const PaintCase cases[] = {
        {"fill rectangle",
         [](vessa::StdPainter& p) { p.Fill(vessa::Rectangle(1, 2, 4, 3)); },
         {"WWWWWWWWWWWW", "WWWWWWWWWWWW", "WRRRRWWWWWWW", "WRRRRWWWWWWW", "WRRRRWWWWWWW", "WWWWWWWWWWWW",
          "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW"}},
        {"frame rectangle",
         [](vessa::StdPainter& p) { p.Frame(vessa::Rectangle(2, 1, 5, 4)); },
         {"WWWWWWWWWWWW", "WWRRRRRWWWWW", "WWRWWWRWWWWW", "WWRWWWRWWWWW", "WWRRRRRWWWWW", "WWWWWWWWWWWW",
          "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW"}},
        {"fill square",
         [](vessa::StdPainter& p) { p.Fill(vessa::Square(8, 6, 3)); },
         {"WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW",
          "WWWWWWWWRRRW", "WWWWWWWWRRRW", "WWWWWWWWRRRW", "WWWWWWWWWWWW"}},
        {"frame square",
         [](vessa::StdPainter& p) { p.Frame(vessa::Square(0, 0, 4)); },
         {"RRRRWWWWWWWW", "RWWRWWWWWWWW", "RWWRWWWWWWWW", "RRRRWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW",
          "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW", "WWWWWWWWWWWW"}},
        {"fill ellipse", [](vessa::StdPainter& p) { p.Fill(vessa::Ellipse(1, 1, 10, 7)); },
         gdi([](HDC dc) { withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { Ellipse(dc, 1, 1, 11, 8); }); })},
        {"frame ellipse", [](vessa::StdPainter& p) { p.Frame(vessa::Ellipse(1, 1, 10, 7)); },
         gdi([](HDC dc) { withPen(dc, kGdiRed, [&] { Ellipse(dc, 1, 1, 11, 8); }); })},
        {"fill circle", [](vessa::StdPainter& p) { p.Fill(vessa::Circle(2, 1, 8)); },
         gdi([](HDC dc) { withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { Ellipse(dc, 2, 1, 10, 9); }); })},
        {"frame circle", [](vessa::StdPainter& p) { p.Frame(vessa::Circle(2, 1, 8)); },
         gdi([](HDC dc) { withPen(dc, kGdiRed, [&] { Ellipse(dc, 2, 1, 10, 9); }); })},
        {"fill round rectangle", [](vessa::StdPainter& p) { p.Fill(roundRect()); },
         gdi([](HDC dc) { withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { RoundRect(dc, 1, 1, 11, 9, 6, 4); }); })},
        {"frame round rectangle", [](vessa::StdPainter& p) { p.Frame(roundRect()); },
         gdi([](HDC dc) { withPen(dc, kGdiRed, [&] { RoundRect(dc, 1, 1, 11, 9, 6, 4); }); })},
        {"fill polygon", [](vessa::StdPainter& p) { p.Fill(slanted()); }, gdi([](HDC dc) {
             // Corners are passed unchanged, without the extra 1 that the edges of an ellipse
             // need, since a polygon's points are themselves on the outline.
             const POINT pts[] = {{1, 1}, {10, 3}, {4, 9}};
             withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { Polygon(dc, pts, 3); });
         })},
        {"frame polygon", [](vessa::StdPainter& p) { p.Frame(slanted()); }, gdi([](HDC dc) {
             const POINT pts[] = {{1, 1}, {10, 3}, {4, 9}};
             withPen(dc, kGdiRed, [&] { Polygon(dc, pts, 3); });
         })},
        {"frame points", [](vessa::StdPainter& p) { p.Frame(kSlantedPoints, 3); }, gdi([](HDC dc) {
             // Polygon joins the last point to the first, so framing three loose points must also
             // give a closed outline.
             const POINT pts[] = {{1, 1}, {10, 3}, {4, 9}};
             withPen(dc, kGdiRed, [&] { Polygon(dc, pts, 3); });
         })},
        {"fill points, the first two only", [](vessa::StdPainter& p) { p.Fill(kSlantedPoints, 2); }, gdi([](HDC dc) {
             // The count decides, not the length of the array: the third corner at 4, 9 must leave
             // no mark.
             const POINT pts[] = {{1, 1}, {10, 3}};
             withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { Polygon(dc, pts, 2); });
         })},
    };
    for (const PaintCase& c : cases) {
        // A fresh layer for each case, so that neither pixels nor canvas settings carry over from
        // the one before.
        LayerFixture f(12, 10);
        TCanvas* canvas = f.layer->GetCanvas();
        // Settings that would spoil the drawing if the painter relied on what it finds. A red pen
        // in xor mode on white, for example, gives cyan, which reads back as '?'.
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetStyle(psDot);
        canvas->Pen()->SetMode(pmXor);
        f.painter->SetColor(kRed);
        c.paint(*f.painter);
        EXPECT_TRUE(sameGrid(readGrid(f.surface()), c.expected)) << c.name;
        // The painter leaves its own settings on the canvas. This holds for the frame cases too:
        // their inside stays unpainted, yet the brush must end up solid and red, not clear.
        EXPECT_EQ(canvas->Brush()->Style(), bsSolid) << c.name;
        EXPECT_EQ(canvas->Brush()->Color(), clRed) << c.name;
        EXPECT_EQ(canvas->Pen()->Color(), clRed) << c.name;
        EXPECT_EQ(canvas->Pen()->Style(), psSolid) << c.name;
        EXPECT_EQ(canvas->Pen()->Mode(), pmCopy) << c.name;
    }
}

// Changing the colour between two calls affects only the later one, and the background colour
// stays white throughout.
TEST(SimplePainterTest, RoundRectFilledRedAndFramedBlack) {
    LayerFixture f(12, 10);
    f.painter->SetColor(kRed);
    f.painter->Fill(roundRect());
    f.painter->SetColor(kBlack);
    f.painter->Frame(roundRect());
    // Both calls use the same edges, so the black outline falls exactly on the rim of the red
    // fill. The fill has to come first, or its red pen would cover the outline.
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), gdi([](HDC dc) {
                             withPenAndBrush(dc, kGdiRed, kGdiRed, [&] { RoundRect(dc, 1, 1, 11, 9, 6, 4); });
                             withPen(dc, kGdiBlack, [&] { RoundRect(dc, 1, 1, 11, 9, 6, 4); });
                         })));
    EXPECT_EQ(f.painter->BackgroundColor().Value(), 0xFFFFFFFFu);
}

TEST(SimplePainterTest, EraseUsesTheBackgroundAndLeavesTheCanvasAsItWas) {
    LayerFixture f(6, 5);
    f.painter->SetColor(kRed);
    // Everything is red first, so the erased pixels stand out. The new background set next
    // repaints nothing by itself: column 4, column 5 and row 4 are still red at the end.
    f.painter->Fill(vessa::Rectangle(0, 0, 6, 5));
    f.layer->SetBackgroundColor(kGreen);
    TCanvas* canvas = f.layer->GetCanvas();
    // A clear brush would paint nothing and a yellow one the wrong colour, so the green square
    // shows that Erase used neither. Both settings must be back afterwards.
    canvas->Brush()->SetStyle(bsClear);
    canvas->Brush()->SetColor(clYellow);
    f.painter->Erase(vessa::MakeRect(0, 0, 4, 4));
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"GGGGRR", "GGGGRR", "GGGGRR", "GGGGRR", "RRRRRR"}));
    EXPECT_EQ(canvas->Brush()->Style(), bsClear);
    EXPECT_EQ(canvas->Brush()->Color(), clYellow);
    // A 2 x 2 frame has no inside and lies on pixels that are already red. The grid stays the same
    // only if the painter still draws in red and not in the green used for erasing.
    f.painter->Frame(vessa::Rectangle(4, 0, 2, 2));
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"GGGGRR", "GGGGRR", "GGGGRR", "GGGGRR", "RRRRRR"}))
        << "the painter colour changed";
}

TEST(SimplePainterTest, DrawBitmapCopiesAndLeavesTheHandleTheCallers) {
    LayerFixture f(6, 4);
    TBitmap picture;
    picture.SetSize(3, 2);
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect(Rect(0, 0, 3, 2));
    // One red pixel in the corner makes a shifted or mirrored copy visible.
    picture.Canvas()->SetPixel(2, 1, clRed);
    HBITMAP handle = picture.Handle();
    // The rectangle gives edges in the source, right and bottom left out: columns 1 and 2, rows 0
    // and 1. They land at 3, 1, so the red pixel at 2, 1 moves to 3 + (2 - 1) = 4 and 1 + (1 - 0)
    // = 2.
    f.painter->DrawBitmap(handle, vessa::MakeRect(1, 0, 3, 2), 3, 1);
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WWWWWW", "WWWBBW", "WWWBRW", "WWWWWW"}));
    // An equal handle alone would not show that the bitmap still exists, so a pixel is read
    // through it as well.
    EXPECT_EQ(picture.Handle(), handle);
    EXPECT_EQ(picture.Canvas()->Pixel(2, 1), clRed) << "the caller's bitmap no longer works";

    // A handle the temporary bitmap cannot take: the error comes back, the handle stays.
    vcl::unique_hbitmap device(CreateBitmap(2, 2, 1, 1, nullptr));
    EXPECT_THROW(f.painter->DrawBitmap(device.get(), vessa::MakeRect(0, 0, 2, 2), 0, 0), Exception);
    BITMAP info{};
    // GetObject returns the size of the structure for a living bitmap and 0 for a deleted handle,
    // so this shows that the failed call did not delete it.
    EXPECT_EQ(GetObject(device.get(), sizeof info, &info), static_cast<int>(sizeof info));
}

}  // namespace
