// Helpers of the graphics library's tests: pixel grids read back from bitmaps, grids
// drawn with plain GDI for comparison, a layer on a form of its own, and the death
// message of the library's assertion.
//
//   EXPECT_TRUE(sameGrid(readGrid(fixture.surface()), {"WWW", "WRW", "WWW"}));
#pragma once

#include <vcl/Forms.h>

#include <vessa/Graphics/Layer.h>
#include <vessa/Graphics/ShapeFigure.h>
#include <vessa/Graphics/SimplePainter.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessentest {

// One character per pixel: W white, K black, R red, G green (0, 255, 0), B blue,
// M magenta, Y yellow, ? any other colour.
using Grid = std::vector<std::string>;

Grid readGrid(HBITMAP bitmap);
Grid readGrid(TBitmap* bitmap);
// A white w x h bitmap that `draw` paints on with plain GDI, read back.
Grid gdiGrid(int w, int h, const std::function<void(HDC)>& draw);
// Fails with both grids printed when they differ.
::testing::AssertionResult sameGrid(const Grid& actual, const Grid& expected);

// A GDI pen and solid brush of one colour selected into `dc` for `draw`.
void withPenAndBrush(HDC dc, COLORREF pen, COLORREF brush, const std::function<void()>& draw);
// The same with the null brush: outline only.
void withPen(HDC dc, COLORREF pen, const std::function<void()>& draw);

// An image layer (white, the given size) on a form of its own, with a painter.
struct LayerFixture {
    LayerFixture(int w, int h);
    // The layer's picture bitmap.
    TBitmap* surface();

    std::unique_ptr<TForm> form;
    std::unique_ptr<vessa::StdLayer> layer;
    std::unique_ptr<vessa::StdPainter> painter;
};

using Points = std::vector<std::pair<int, int>>;

// The control points of a shape or shape figure, in order.
template <class S>
Points pointsOf(S& shape) {
    Points points;
    for (unsigned i = 0; i < shape.ControlPointCount(); ++i) {
        int x, y;
        shape.GetControlPoint(x, y, i);
        points.emplace_back(x, y);
    }
    return points;
}

// A rectangle figure from (x1, y1) to (x2, y2).
vessa::RectangleFigure<vessa::StdPainter> rectangleFigure(vessa::StdPainter* painter, int x1, int y1, int x2, int y2);

// A GoogleTest regular expression matching exactly the library's assertion line.
std::string assertionPattern(const std::string& expression, const std::string& file, int line);

}  // namespace tessentest
