// Shape figures: geometry kept at its original size and drawn scaled, control points,
// colours, copies; composites that move and scale their children together.
#include "TessenTest.h"

#include <vessa/Graphics/FigureBase.h>
#include <vessa/Graphics/ShapeFigure.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using tessentest::assertionPattern;
using tessentest::gdiGrid;
using tessentest::Grid;
using tessentest::LayerFixture;
using tessentest::Points;
using tessentest::pointsOf;
using tessentest::readGrid;
using tessentest::rectangleFigure;
using tessentest::sameGrid;
using tessentest::withPen;
using tessentest::withPenAndBrush;
using vessa::StdPainter;

const vessa::Color kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 255, 0);
// These fragments go to assertionPattern with an expression and a number. Two checks of the same
// expression in one file, such as the two on CONTROL_POINT_COUNT, differ only in the number.
const char* const kShape = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/Shape";
const char* const kFigureBaseHeader = "..\\..\\TESSEN\\INCLUDE\\VESSA\\GRAPHICS\\FIGUREBASE";
const char* const kFigureBaseSource = "Tessen\\include\\vessa\\Graphics\\Source\\FigureBase";

// A new polygon already has two control points, both at the origin, so its box is empty until one
// of them moves.
TEST(ShapeFigureTest, ANewPolygonFigureCollapsesBeforeItsFirstPointIsSet) {
    vessa::PolygonFigure<StdPainter> figure(nullptr);
    EXPECT_EQ(figure.Width(), 0);
    EXPECT_EQ(figure.Height(), 0);
    EXPECT_EQ(figure.Left(), 0);
    EXPECT_EQ(figure.Top(), 0);
    EXPECT_EQ(figure.OriginalWidth(), 0);
    EXPECT_EQ(figure.OriginalHeight(), 0);
    EXPECT_EQ(pointsOf(figure), (Points{{0, 0}, {0, 0}}));
    EXPECT_EQ(figure.PenColor().Value(), 0xFF000000u);
    EXPECT_EQ(figure.BrushColor().Value(), 0xFFFFFFFFu);

    // Moving point 0 while point 1 stays at the origin stretches the box from (0, 0) to (5, 7).
    figure.SetControlPoint(5, 7, 0);
    EXPECT_EQ(pointsOf(figure.Shape()), (Points{{5, 7}, {0, 0}}));
    EXPECT_EQ(figure.Width(), 5);
    EXPECT_EQ(figure.Height(), 7);

    // Index 2 equals the current count, so the point is appended. The original box grows to x 0 to
    // 20, but the current size stays 5 by 7, which leaves the figure scaled by 5/20 in x.
    figure.InsertControlPoint(vessa::Point(20, 0), 2);
    EXPECT_EQ(figure.Width(), 5) << "inserting changed the size";
    EXPECT_EQ(figure.OriginalWidth(), 20);
    // Resetting writes the scaled points into the shape: x 5 becomes 5 * 5/20 = 1.25, cut to 1,
    // and x 20 becomes 5. The height was 7 both before and after, so y is unchanged.
    figure.ResetOriginalSize();
    EXPECT_EQ(pointsOf(figure.Shape()), (Points{{1, 7}, {0, 0}, {5, 0}}));  // x scaled by 5/20
}

TEST(ShapeFigureTest, SetSizeScalesWhatIsDrawnAndReadButNotTheOriginal) {
    auto figure = rectangleFigure(nullptr, 10, 10, 30, 20);
    // Scaling is measured from the left top corner, which stays at (10, 10). The far corner goes
    // from (30, 20) to (10 + 20 * 2, 10 + 10 * 2) = (50, 30) when read through the figure, while
    // the shape keeps its own points.
    figure.SetSize(40, 20);
    EXPECT_EQ(figure.OriginalWidth(), 20);
    EXPECT_EQ(figure.OriginalHeight(), 10);
    EXPECT_EQ(pointsOf(figure), (Points{{10, 10}, {50, 30}}));
    EXPECT_EQ(pointsOf(figure.Shape()), (Points{{10, 10}, {30, 20}}));
    // After a reset the scaled points are the original ones, so later sizes are taken relative to
    // 40 by 20.
    figure.ResetOriginalSize();
    EXPECT_EQ(pointsOf(figure.Shape()), (Points{{10, 10}, {50, 30}}));
    EXPECT_EQ(figure.OriginalWidth(), 40);

    // A control point set on a scaled figure: the edited scaled geometry is the new original.
    figure.SetSize(20, 10);
    // At 20 by 10 the scaled box is (10, 10) to (30, 20). Moving its far corner to (35, 25) makes
    // it 25 by 15, and current and original size agree again.
    figure.SetControlPoint(35, 25, 1);
    EXPECT_EQ(pointsOf(figure.Shape()), (Points{{10, 10}, {35, 25}}));
    EXPECT_EQ(figure.Width(), 25);
    EXPECT_EQ(figure.OriginalWidth(), 25);

    // Moving shifts the position and leaves both sizes alone. The opposite move then brings the
    // figure back exactly.
    figure.MoveBy(3, 4);
    EXPECT_EQ(figure.Left(), 13);
    EXPECT_EQ(figure.Top(), 14);
    EXPECT_EQ(figure.Width(), 25);
    EXPECT_EQ(figure.Height(), 15);
    EXPECT_EQ(figure.OriginalWidth(), 25);
    figure.MoveBy(-3, -4);
    EXPECT_EQ(figure.Left(), 10);
    EXPECT_EQ(figure.Top(), 10);
}

TEST(ShapeFigureTest, SquareFiguresTakeTheSmallerSide) {
    vessa::PolygonFigure<StdPainter> polygon(nullptr);
    vessa::RoundRectFigure<StdPainter> round(nullptr);
    vessa::EllipseFigure<StdPainter> ellipse(nullptr);
    // Circle and square take left, top and one side length, so they are square from the start.
    vessa::CircleFigure<StdPainter> circle(1, 2, 5, nullptr);
    vessa::SquareFigure<StdPainter> square(3, 4, 6, nullptr);
    auto rectangle = rectangleFigure(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(circle.Width(), 5);
    EXPECT_EQ(square.Height(), 6);
    EXPECT_EQ(square.Left(), 3);
    // The table goes through the common base class, so the loop sees each figure's own IsSquare
    // and SetSize.
    const std::pair<vessa::ShapeFigure*, bool> figures[] = {{&polygon, false}, {&rectangle, false}, {&ellipse, false},
                                                            {&round, false},   {&circle, true},     {&square, true}};
    for (const auto& [figure, isSquare] : figures) {
        EXPECT_EQ(figure->IsSquare(), isSquare);
        // For a square figure 8 by 12 becomes 8 by 8, and the others take both sides as given.
        figure->SetSize(8, 12);
        EXPECT_EQ(figure->Width(), 8);
        EXPECT_EQ(figure->Height(), isSquare ? 8 : 12);
        EXPECT_EQ(figure->ControlPointCount(), 2u);
    }
    // The circle keeps its corner (1, 2) and ends at (1 + 8, 2 + 8) = (9, 10). SetSize did not
    // touch the original side of 5.
    EXPECT_EQ(pointsOf(circle), (Points{{1, 2}, {9, 10}}));
    EXPECT_EQ(circle.OriginalWidth(), 5);
}

TEST(ShapeFigureTest, DrawFillsInTheBrushAndOutlinesInThePenAtTheCurrentSize) {
    LayerFixture f(9, 6);
    auto figure = rectangleFigure(f.painter.get(), 1, 1, 4, 3);
    figure.SetBrushColor(kRed);
    figure.SetPenColor(kBlue);
    // The 3 by 2 rectangle is drawn as (1, 1, 7, 5), that is columns 1 to 6 and rows 1 to 4. The
    // outline is still one pixel wide, so a 4 by 2 inside is left for the brush.
    figure.SetSize(6, 4);
    figure.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()),
                         {"WWWWWWWWW", "WBBBBBBWW", "WBRRRRBWW", "WBRRRRBWW", "WBBBBBBWW", "WWWWWWWWW"}));
}

TEST(ShapeFigureTest, ErasePaintsTheDrawnPixelsInTheBackground) {
    LayerFixture f(12, 10);
    f.layer->SetBackgroundColor(kGreen);
    vessa::EllipseFigure<StdPainter> figure(f.painter.get());
    // Both corners are set before SetSize, so the original box is 5 by 3 and the size that follows
    // scales it. In the other order SetControlPoint would make the edited geometry the new
    // original.
    figure.SetControlPoint(1, 1, 0);
    figure.SetControlPoint(6, 4, 1);
    figure.SetSize(10, 8);  // drawn in (1, 1, 11, 9)
    figure.SetBrushColor(kRed);
    figure.SetPenColor(kBlue);
    figure.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), gdiGrid(12, 10, [](HDC dc) {
                             // The fill uses a pen of the same colour, so red covers the edge
                             // pixels as well, and the blue outline then goes over them.
                             withPenAndBrush(dc, RGB(255, 0, 0), RGB(255, 0, 0), [&] { Ellipse(dc, 1, 1, 11, 9); });
                             withPen(dc, RGB(0, 0, 255), [&] { Ellipse(dc, 1, 1, 11, 9); });
                         })));
    // Erase has to reach both the fill and the outline pixels. One red or blue pixel left behind
    // would differ from the reference, which is a single green ellipse.
    figure.Erase();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), gdiGrid(12, 10, [](HDC dc) {
                             withPenAndBrush(dc, RGB(0, 255, 0), RGB(0, 255, 0), [&] { Ellipse(dc, 1, 1, 11, 9); });
                         })));
    // Erasing goes through the layer's canvas and leaves its pen and brush in the background
    // colour. kGreen and clLime are both (0, 255, 0).
    EXPECT_EQ(f.layer->GetCanvas()->Brush()->Color(), clLime) << "the painter colour is not the background";
    EXPECT_EQ(f.layer->GetCanvas()->Pen()->Color(), clLime);
}

TEST(ShapeFigureTest, RoundCornersDoNotScale) {
    LayerFixture f(14, 10);
    vessa::RoundRectFigure<StdPainter> figure(f.painter.get());
    figure.SetControlPoint(1, 1, 0);
    figure.SetControlPoint(7, 5, 1);
    figure.SetCornerWidth(6);
    figure.SetCornerHeight(6);
    // The box doubles from 6 by 4 to 12 by 8, but the corner stays 6 by 6 as in the reference.
    // Scaled corners would be 12 by 12.
    figure.SetSize(12, 8);
    figure.SetBrushColor(kRed);
    figure.SetPenColor(kRed);
    figure.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), gdiGrid(14, 10, [](HDC dc) {
                             withPenAndBrush(dc, RGB(255, 0, 0), RGB(255, 0, 0),
                                             [&] { RoundRect(dc, 1, 1, 13, 9, 6, 6); });
                         })));
}

TEST(ShapeFigureTest, ACopyDrawsWithTheSamePainterAndChangesAlone) {
    LayerFixture f(8, 4);
    auto original = rectangleFigure(f.painter.get(), 0, 0, 2, 2);
    original.SetBrushColor(kRed);
    original.SetPenColor(kRed);
    // The copy is taken after the colours are set, so it starts red, and the changes below have to
    // leave the original as it is.
    auto copy = original;
    copy.SetBrushColor(kBlue);
    copy.SetPenColor(kBlue);
    copy.SetSize(3, 3);
    copy.MoveBy(4, 0);
    EXPECT_EQ(original.BrushColor().Value(), kRed.Value());
    EXPECT_EQ(original.Width(), 2);
    EXPECT_EQ(original.Left(), 0);
    // Both figures draw through one painter, so each must set its own colours when it draws, or
    // the second would come out in the colours of the first.
    original.Draw();
    copy.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"RRWWBBBW", "RRWWBBBW", "WWWWBBBW", "WWWWWWWW"}));
}

TEST(ShapeFigureDeathTest, ShapeAssertionsFireThroughTheFigures) {
    // No painter is needed, as nothing here is drawn.
    auto rectangle = rectangleFigure(nullptr, 0, 0, 4, 4);
    vessa::CircleFigure<StdPainter> circle(0, 0, 4, nullptr);
    vessa::PolygonFigure<StdPainter> polygon(nullptr);
    int x, y;
    // A rectangle has two control points, 0 and 1, so 2 is the first index refused. EXPECT_DEATH
    // runs the statement in a child process, so the figures here stay unchanged for the checks
    // that follow.
    EXPECT_DEATH(rectangle.SetControlPoint(1, 1, 2), assertionPattern("index < CONTROL_POINT_COUNT", kShape, 141));
    EXPECT_DEATH(rectangle.GetControlPoint(x, y, 5), assertionPattern("index < CONTROL_POINT_COUNT", kShape, 148));
    // Moving the far corner to (5, 6) would make the box 5 wide and 6 high, which breaks the rule
    // that a circle's box is square.
    EXPECT_DEATH(circle.SetControlPoint(5, 6, 1), assertionPattern("m_data.Width() == m_data.Height()", kShape, 388));
    // Inserting accepts an index equal to the count, which appends, so 3 is the first bad index
    // for two points. Reading stops one earlier, at 2.
    EXPECT_DEATH(polygon.InsertControlPoint(vessa::Point(), 3),
                 assertionPattern("index <= m_controlPoints.size()", kShape, 651));
    EXPECT_DEATH(polygon.GetControlPoint(x, y, 2), assertionPattern("index < ControlPointCount()", kShape, 543));
}

TEST(CompositeFigureTest, MovesItsChildrenAndDrawsThemInOrder) {
    LayerFixture f(6, 3);
    auto red = rectangleFigure(f.painter.get(), 0, 0, 3, 2);
    auto blue = rectangleFigure(f.painter.get(), 2, 1, 5, 3);
    red.SetBrushColor(kRed);
    red.SetPenColor(kRed);
    blue.SetBrushColor(kBlue);
    blue.SetPenColor(kBlue);
    // The group is given pointers to figures on the stack, so it must not delete them.
    vessa::CompositeFigure group(0, 0, 6, 3);
    group.Add(&red);
    group.Add(&blue);
    // The rectangles share the pixel in column 2 of row 1. It comes out blue because blue was
    // added last and is drawn last.
    group.Draw();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"RRRWWW", "RRBBBW", "WWBBBW"}));
    group.Erase();
    EXPECT_TRUE(sameGrid(readGrid(f.surface()), {"WWWWWW", "WWWWWW", "WWWWWW"}));

    vessa::CompositeFigure box(10, 10, 110, 60);
    auto child = rectangleFigure(nullptr, 20, 30, 50, 40);
    box.Add(&child);
    // The children move by the same distance as the group, so the child goes from (20, 30) to (25,
    // 35).
    box.MoveBy(5, 5);
    EXPECT_EQ(child.Left(), 25);
    EXPECT_EQ(child.Top(), 35);
    EXPECT_EQ(box.Left(), 15);
    EXPECT_EQ(box.Top(), 15);
    EXPECT_EQ(box.Width(), 100);

    auto stranger = rectangleFigure(nullptr, 20, 20, 21, 21);
    // Remove returns the index the child had, or -1 for a figure that is not in the group, and
    // then the list is unchanged.
    EXPECT_EQ(box.Remove(&stranger), -1);
    EXPECT_EQ(box.Children().size(), 1u);
    EXPECT_EQ(box.Remove(&child), 0);
    EXPECT_TRUE(box.Children().empty());

    // A child exactly touching the right and bottom edges is inside.
    auto edge = rectangleFigure(nullptr, 100, 50, 115, 65);
    // After the move the box spans (15, 15) to (115, 65), so this figure ends exactly on its right
    // and bottom edges.
    box.Add(&edge);
    EXPECT_EQ(box.Children().size(), 1u);
}

TEST(CompositeScalableFigTest, ScalesFromTheOffsetsAndSizesOfTheLastReset) {
    vessa::CompositeScalableFig group(0, 0, 100, 50);
    auto child = rectangleFigure(nullptr, 20, 30, 50, 40);
    group.Add(&child);
    // Both ratios are 1.5, so the offset (20, 30) becomes (30, 45) and the size 30 by 10 becomes
    // 45 by 15.
    group.SetSize(150, 75);
    EXPECT_EQ(child.Left(), 30);
    EXPECT_EQ(child.Top(), 45);
    EXPECT_EQ(child.Width(), 45);
    EXPECT_EQ(child.Height(), 15);
    EXPECT_EQ(group.Width(), 150);
    EXPECT_EQ(group.OriginalWidth(), 100);
    // The values return exactly because each size is worked out from the recorded originals, not
    // from the last result, so rounding does not add up.
    group.SetSize(100, 50);
    EXPECT_EQ(child.Left(), 20);
    EXPECT_EQ(child.Top(), 30);
    EXPECT_EQ(child.Width(), 30);
    EXPECT_EQ(child.Height(), 10);

    // Moving keeps the offsets: scaling starts from the group's new corner.
    group.MoveBy(10, 0);
    // The offset is still 20 while the group's corner is now at x 10, so the left edge is 10 + 20
    // * 2 = 50. The top is 0 + 30 * 2 = 60.
    group.SetSize(200, 100);
    EXPECT_EQ(child.Left(), 50);
    EXPECT_EQ(child.Top(), 60);
}

TEST(CompositeScalableFigTest, RatiosAre32BitFloatsAndProductsAreTruncated) {
    struct Case {
        // The group is square and its corner is (0, 0), so the child's offset is also its left
        // edge and one ratio serves both axes.
        int original, size, offset, width, expectedOffset, expectedWidth;
    } cases[] = {
        {10, 7, 10, 0, 6, 0},        // 0.7f is just below 0.7: 10 x 0.7f is 6.99999988
        {10, 7, 0, 10, 0, 6},        //
        {100, 150, 20, 30, 30, 45},  // ratio 1.5
        {10, 15, 3, 3, 4, 4},        // 4.5 truncated
        {3, 1, 3, 0, 1, 0},          // 1/3 as a float is 0.333333343: 3 x it is just above 1
        {10, 0, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vessa::CompositeScalableFig group(0, 0, c.original, c.original);
        // The child's height equals its width. A child of width 0 at offset 10 lies on the right
        // edge of a group of 10, which still counts as inside.
        auto child = rectangleFigure(nullptr, c.offset, 0, c.offset + c.width, c.width);
        group.Add(&child);
        group.SetSize(c.size, c.size);
        EXPECT_EQ(child.Left(), c.expectedOffset) << c.original << " to " << c.size << ", offset " << c.offset;
        EXPECT_EQ(child.Width(), c.expectedWidth) << c.original << " to " << c.size << ", width " << c.width;
    }
}

TEST(CompositeScalableFigTest, AddAndRemoveResetTheOriginalGeometry) {
    vessa::CompositeScalableFig group(0, 0, 100, 50);
    auto first = rectangleFigure(nullptr, 20, 30, 50, 40);
    group.Add(&first);
    group.SetSize(150, 75);
    auto stranger = rectangleFigure(nullptr, 0, 0, 1, 1);
    // Removing a figure that is not a child still makes the current geometry the original one, so
    // the group's 150 and the child's 30 * 1.5 = 45 are the new starting values.
    group.Remove(&stranger);
    EXPECT_EQ(group.OriginalWidth(), 150) << "Remove of a stranger did not reset";
    EXPECT_EQ(first.OriginalWidth(), 45);

    group.SetSize(100, 50);
    auto second = rectangleFigure(nullptr, 0, 0, 10, 10);
    // The first child is back at left 20 and width 30 here. Add records that along with the new
    // child, and doubling then gives 40, 60 and 20.
    group.Add(&second);
    EXPECT_EQ(group.OriginalWidth(), 100);
    group.SetSize(200, 100);
    EXPECT_EQ(first.Left(), 40);
    EXPECT_EQ(first.Width(), 60);
    EXPECT_EQ(second.Width(), 20);

    // The reset on removal records the group at 200 and the second child at 20, so halving gives
    // 10. The first child is out of the list and stays at 60.
    group.Remove(&first);
    EXPECT_EQ(group.OriginalWidth(), 200);
    group.SetSize(100, 50);
    EXPECT_EQ(second.Width(), 10);
    EXPECT_EQ(first.Width(), 60) << "a removed child was scaled";
}

TEST(CompositeScalableFigTest, ADefaultCompositeGetsItsSizeFromSetOriginalRect) {
    vessa::CompositeScalableFig group;
    EXPECT_EQ(group.OriginalWidth(), 0);
    EXPECT_EQ(group.OriginalHeight(), 0);
    // This sets the original size but not the current one, so the width stays 0 until SetSize is
    // called.
    group.SetOriginalRect(vessa::MakeRect(0, 0, 40, 20));
    EXPECT_EQ(group.OriginalWidth(), 40);
    EXPECT_EQ(group.OriginalHeight(), 20);
    EXPECT_EQ(group.Width(), 0);
    EXPECT_EQ(group.Height(), 0);
    // 40 over 40 and 20 over 20 give a ratio of 1. Without the original rectangle this call would
    // abort, as the death test below shows.
    group.SetSize(40, 20);
    EXPECT_EQ(group.Left(), 0);
    EXPECT_EQ(group.Width(), 40);
    EXPECT_EQ(group.Height(), 20);
}

TEST(CompositeFigureDeathTest, BrokenRectanglesAndChildrenOutsideAbort) {
    // The text must match the asserted expression character for character, and the literals are
    // joined without a break. Both SetRect and SetOriginalRect are expected to end in this check.
    const std::string kChildInside = assertionPattern(
        "(*first)->Left() >= rect.left && (*first)->Top() >= rect.top && (*first)->Width() + "
        "(*first)->Left() <= rect.right && (*first)->Height() + (*first)->Top() <= rect.bottom",
        kFigureBaseSource, 72);
    vessa::CompositeScalableFig empty;
    // A default composite has an original size of 0, which cannot serve as the base of a ratio.
    EXPECT_DEATH(empty.SetSize(10, 10),
                 assertionPattern("m_originalWidth > 0 && m_originalHeight > 0", kFigureBaseSource, 120));
    // The right edge 9 lies left of the left edge 10, which gives a width of -1.
    EXPECT_DEATH(vessa::CompositeFigure(10, 0, 9, 5),
                 assertionPattern("m_width >=0 && m_height >=0", kFigureBaseHeader, 107));
    vessa::CompositeFigure box(10, 10, 110, 60);
    // The right edge 111 is one pixel past the box's 110, while the bottom edge 60 just fits.
    auto wide = rectangleFigure(nullptr, 100, 50, 111, 60);
    EXPECT_DEATH(box.Add(&wide),
                 assertionPattern("figurePtr->Left() >= m_left && figurePtr->Top() >= m_top && figurePtr->Left() + "
                                  "figurePtr->Width() <= m_left + m_width && figurePtr->Top() + figurePtr->Height() "
                                  "<= m_top + m_height",
                                  kFigureBaseHeader, 128));
    // The box has no children yet, as the Add above ran in a child process, so the height of 5 -
    // 10 = -5 is what stops this call.
    EXPECT_DEATH(box.SetRect(vessa::MakeRect(0, 10, 10, 5)),
                 assertionPattern("m_width >=0 && m_height >=0", kFigureBaseSource, 61));
    auto child = rectangleFigure(nullptr, 20, 30, 50, 40);
    box.Add(&child);
    // The new left edge 25 would leave the child, which starts at 20, partly outside.
    EXPECT_DEATH(box.SetRect(vessa::MakeRect(25, 10, 110, 60)), kChildInside);
    // Shrinking the group below a child aborts in the same check.
    vessa::CompositeScalableFig group(0, 0, 10, 10);
    auto inner = rectangleFigure(nullptr, 0, 0, 10, 10);
    group.Add(&inner);
    EXPECT_DEATH(group.SetOriginalRect(vessa::MakeRect(5, 0, 10, 10)), kChildInside);
}

}  // namespace
