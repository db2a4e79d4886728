// Shapes: control points, moves, resizes (the polygon's rounding table included) and
// the assertions of their preconditions.
#include "TessenTest.h"

#include <vessa/Graphics/Shape.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using tessentest::assertionPattern;
using tessentest::Points;
using tessentest::pointsOf;

// The path just as the assertion texts print it, mixed slashes included. assertionPattern does the
// escaping.
const char* const kShape = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/Shape";

// Builds a polygon with exactly these points, provided there are at least two. With a shorter
// list, the points at 0, 0 that a new polygon starts with would remain.
vessa::Polygon polygonOf(const Points& points) {
    vessa::Polygon polygon;
    for (unsigned i = 0; i < points.size(); ++i) {
        // Index i equals the current count from the third point on, so Insert appends.
        if (i < 2)
            polygon.SetControlPoint(points[i].first, points[i].second, i);
        else
            polygon.Insert(vessa::Point(points[i].first, points[i].second), i);
    }
    return polygon;
}

// Each coordinate becomes smallest + floor((coordinate - smallest) x size / extent + 0.5). From -4
// with extent 4 to width 8, x = 0 becomes -4 + 4 x 2 = 4. Where the extent is 0 there is nothing
// to scale, and the first point alone moves by the new size: 0, 0 and 3, 0 resized to 5 x 5 give
// 0, 5 and 5, 0.
TEST(ShapeTest, PolygonResizeScalesAboutTheSmallestXAndYWithHalvesRoundedUp) {
    struct Case {
        const char* name;
        Points before;
        // The new extents, not factors; a negative one mirrors about the smallest coordinate.
        int width, height;
        Points after;
    } cases[] = {
        {"default polygon", {{0, 0}, {0, 0}}, 10, 6, {{10, 6}, {0, 0}}},
        {"grow", {{0, 0}, {3, 0}, {3, 3}}, 4, 4, {{0, 0}, {4, 0}, {4, 4}}},
        {"shrink", {{0, 0}, {3, 0}, {3, 3}}, 2, 2, {{0, 0}, {2, 0}, {2, 2}}},
        {"zero y extent", {{0, 0}, {3, 0}}, 5, 5, {{0, 5}, {5, 0}}},
        {"own extent", {{2, 7}, {9, 1}, {4, 4}}, 7, 6, {{2, 7}, {9, 1}, {4, 4}}},
        {"to width 0", {{1, 1}, {5, 3}, {3, 9}}, 0, 8, {{1, 1}, {1, 3}, {1, 9}}},
        // 1 x 2.5 = 2.5 rounds up to 3, 3 x 2.5 = 7.5 to 8
        {"halves", {{0, 0}, {1, 0}, {2, 0}, {3, 4}, {4, 4}}, 10, 4, {{0, 0}, {3, 0}, {5, 0}, {8, 4}, {10, 4}}},
        // -2.5 rounds up to -2, -7.5 to -7
        {"negative width mirrors", {{0, 0}, {1, 0}, {3, 2}, {4, 2}}, -10, 2, {{0, 0}, {-2, 0}, {-7, 2}, {-10, 2}}},
        {"negative coordinates", {{-4, -2}, {0, 2}}, 8, 2, {{-4, -2}, {4, 0}}},
        // 3 x (1 / 6) + 0.5 is 1.0 in double arithmetic; extended precision (x87) would give 0.999... and 0
        {"extent 6 to 1", {{0, 0}, {3, 0}, {6, 6}}, 1, 1, {{0, 0}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        vessa::Polygon polygon = polygonOf(c.before);
        polygon.Resize(c.width, c.height);
        EXPECT_EQ(pointsOf(polygon), c.after) << c.name;
    }
}

TEST(ShapeTest, PolygonBoundsInsertAndMove) {
    vessa::Polygon polygon;
    int l, t, r, b;
    polygon.Bounds(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(pointsOf(polygon), (Points{{0, 0}, {0, 0}}));

    polygon = polygonOf({{5, 1}, {2, 8}, {9, -3}});
    // The four values come from different points: left and bottom from the second, top and right
    // from the third. Right and bottom are the largest coordinates themselves, not one past them.
    polygon.Bounds(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{2, -3, 9, 8}));
    polygon.Insert(vessa::Point(7, 7), 3);  // the count appends
    // Inserting at 0 pushes the existing points back by one and replaces none.
    polygon.Insert(vessa::Point(0, 0), 0);
    EXPECT_EQ(pointsOf(polygon), (Points{{0, 0}, {5, 1}, {2, 8}, {9, -3}, {7, 7}}));
    polygon.MoveBy(1, -1);
    EXPECT_EQ(pointsOf(polygon), (Points{{1, -1}, {6, 0}, {3, 7}, {10, -4}, {8, 6}}));
    EXPECT_FALSE(polygon.IsSquare());

    vessa::Polygon copy = polygon;
    copy.MoveBy(1, 1);
    // The first point of the original must still be 1, -1 after the copy moved to 2, 0.
    EXPECT_EQ(pointsOf(polygon)[0], std::make_pair(1, -1)) << "a copy shares its points";
}

TEST(ShapeTest, TwoPointShapesResizeFromTheFirstPointAndMove) {
    vessa::Rectangle rect;
    rect.SetControlPoint(10, 10, 0);
    rect.SetControlPoint(20, 30, 1);
    // The first point stays and the second becomes first + size, 10 + 5 = 15 both ways, whatever
    // the old extent of 10 x 20 was.
    rect.Resize(5, 5);
    EXPECT_EQ(pointsOf(rect), (Points{{10, 10}, {15, 15}}));
    rect.MoveBy(-10, 5);
    EXPECT_EQ(pointsOf(rect), (Points{{0, 15}, {5, 20}}));
    EXPECT_EQ(rect.ControlPointCount(), 2u);

    // Negative sizes are kept, so the second point is 10 - 4 = 6 and 10 - 6 = 4. Bounds returns
    // the points in stored order, so right can be less than left, unlike the polygon's sorted
    // bounds.
    const vessa::Rectangle backwards(10, 10, -4, -6);
    EXPECT_EQ(backwards.Width(), -4);
    EXPECT_EQ(backwards.Height(), -6);
    int l, t, r, b;
    backwards.Bounds(l, t, r, b);
    EXPECT_EQ((std::vector<int>{l, t, r, b}), (std::vector<int>{10, 10, 6, 4})) << "points kept as stored";

    // The second point goes from 4, 6 to 11, 12 on resizing and to 12, 13 on moving, while the
    // corner sizes stay 6 and 5.
    vessa::RoundRect round(1, 2, 3, 4);
    round.SetCornerWidth(6);
    round.SetCornerHeight(5);
    round.Resize(10, 10);
    round.MoveBy(1, 1);
    EXPECT_EQ(pointsOf(round), (Points{{2, 3}, {12, 13}}));
    EXPECT_EQ(round.CornerWidth(), 6);
    EXPECT_EQ(round.CornerHeight(), 5);
}

TEST(ShapeTest, SquareAndCircleStaySquare) {
    vessa::Square square(2, 3, 4);
    EXPECT_EQ(pointsOf(square), (Points{{2, 3}, {6, 7}}));
    EXPECT_EQ(square.Size(), 4);
    EXPECT_TRUE(square.IsSquare());
    // Allowed because both sides change alike: 7 - 2 = 5 and 8 - 3 = 5.
    square.SetControlPoint(7, 8, 1);
    EXPECT_EQ(square.Size(), 5);
    square.Resize(3, 3);
    EXPECT_EQ(pointsOf(square), (Points{{2, 3}, {5, 6}}));

    vessa::Circle circle(1, 1, 6);
    circle.MoveBy(2, 0);
    EXPECT_EQ(circle.X(), 3);
    EXPECT_EQ(circle.Y(), 1);
    EXPECT_EQ(circle.Size(), 6);
    EXPECT_TRUE(circle.IsSquare());
}

// Each statement runs in a child process, so the abort leaves the test running. Line numbers are
// part of the match: moving an assertion in the header means changing its number here.
TEST(ShapeDeathTest, BrokenPreconditionsAbortWithTheirTexts) {
    vessa::Rectangle rect;
    vessa::Square square(2, 3, 4);
    vessa::Circle circle(0, 0, 4);
    vessa::Polygon polygon;
    int x, y;
    EXPECT_DEATH(rect.SetControlPoint(0, 0, 2), assertionPattern("index < CONTROL_POINT_COUNT", kShape, 141));
    // As an unsigned number -1 is the largest value, so the one upper check catches negative
    // indexes too.
    EXPECT_DEATH(rect.GetControlPoint(x, y, unsigned(-1)),
                 assertionPattern("index < CONTROL_POINT_COUNT", kShape, 148));
    // From 2, 3 to 7, 7 is 5 wide but only 4 high.
    EXPECT_DEATH(square.SetControlPoint(7, 7, 1), assertionPattern("m_data.Width() == m_data.Height()", kShape, 388));
    EXPECT_DEATH(circle.SetControlPoint(0, 0, 2), assertionPattern("index < CONTROL_POINT_COUNT", kShape, 141));
    EXPECT_DEATH(square.Resize(4, 5), assertionPattern("width == height", kShape, 398));
    EXPECT_DEATH(polygon.SetControlPoint(0, 0, 2), assertionPattern("index < ControlPointCount()", kShape, 536));
    EXPECT_DEATH(polygon.GetControlPoint(x, y, 2), assertionPattern("index < ControlPointCount()", kShape, 543));
    // Insert accepts the count itself, which appends, so with two points 3 is the first index
    // refused, while the setter and getter already refuse 2.
    EXPECT_DEATH(polygon.Insert(vessa::Point(), 3), assertionPattern("index <= m_controlPoints.size()", kShape, 651));
}

}  // namespace
