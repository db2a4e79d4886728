// LEDs and collectors, solid shape LEDs and display cells, the state tables, the glyph
// tables and the factory that builds cells from them.
#include "TessenTest.h"

#include <vessa/Component/LED.h>
#include <vessa/Component/LED/ShapeLED.h>
#include <vessa/Component/Numled.h>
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
using tessentest::withPenAndBrush;
using vessa::StdPainter;
using RectangleLED = vessa::SolidShapeLED<vessa::RectangleFigure<StdPainter>>;

const char* const kLED = "..\\..\\TESSEN\\INCLUDE\\vessa/Component/LED";
const char* const kShapeLED = "..\\..\\TESSEN\\INCLUDE\\VESSA\\COMPONENT\\LED\\SHAPELED";
const char* const kLEDSource = "Tessen\\include\\vessa\\Component\\Source\\LED";

const vessa::Color kDark(0, 0, 255), kLight(255, 0, 0);

// A collector at (3, 0) over a plain composite at (0, 0).
struct PlainCollector : vessa::LED_Collector {
    // The base gets the position (3, 0) while the figure starts at (0, 0), so a test can see when
    // the position is applied.
    PlainCollector() : vessa::LED_Collector(3, 0) {}
    // This hands out the composite as it stands. Figure(), which comes from the base, is the call
    // that moves it to the collector's position.
    vessa::Figure* RawFigure() override { return &figure; }
    vessa::CompositeFigure figure{0, 0, 10, 10};
};

TEST(LEDTest, FigurePlacesTheRawFigureAtThePositionOnce) {
    vessa::Color colours[] = {kDark, kLight};
    // The LED's position (10, 5) and its figure's corner (0, 0) differ on purpose.
    RectangleLED led(10, 5, rectangleFigure(nullptr, 0, 0, 2, 2), colours, 2);
    EXPECT_EQ(led.RawFigure()->Left(), 0);
    // Figure() moves the figure to the LED's position before returning it, and RawFigure() shows
    // the result afterwards.
    EXPECT_EQ(led.Figure()->Left(), 10);
    EXPECT_EQ(led.RawFigure()->Top(), 5);
    // A second call finds the figure already in place and must not add the offset again, which
    // would give 20.
    led.Figure();
    EXPECT_EQ(led.RawFigure()->Left(), 10) << "placed twice";
    // SetX only stores the position. The figure follows at the next call of Figure(), so code that
    // changes X and then draws the raw figure would still see the old place.
    led.SetX(20);
    EXPECT_EQ(led.RawFigure()->Left(), 10) << "SetX moved the figure";
    EXPECT_EQ(led.Figure()->Left(), 20);
    EXPECT_EQ(led.X(), 20);
    EXPECT_EQ(led.Y(), 5);

    PlainCollector collector;
    EXPECT_EQ(collector.Figure()->Left(), 3);
    collector.Figure();
    EXPECT_EQ(collector.figure.Left(), 3);
    EXPECT_EQ(collector.figure.Top(), 0);
}

TEST(LEDTest, ScalableLEDsAnswerTheirUnscaledSize) {
    vessa::CompositeScalableLED cell(0, 0, 18, 22, &vessa::SevenSegDirector);
    EXPECT_EQ(cell.Width(), 18);
    EXPECT_EQ(cell.Height(), 22);
    // Doubling the figure leaves the LED's own Width and Height at the unscaled 18 by 22. The
    // current size has to be read from the figure.
    cell.RawFigure()->SetSize(36, 44);
    EXPECT_EQ(cell.Width(), 18);
    EXPECT_EQ(cell.Height(), 22);
    EXPECT_EQ(cell.RawFigure()->Width(), 36);
    // A new cell has no state yet. -1 lies outside the valid range of 0 to 11, so the first
    // SetState is a change whichever state it picks.
    EXPECT_EQ(cell.State(), -1);
    EXPECT_EQ(cell.StateCount(), 12);
}

TEST(LEDCollectorTest, ListOperations) {
    vessa::Color colours[] = {kDark, kLight};
    RectangleLED a(0, 0, rectangleFigure(nullptr, 0, 0, 1, 1), colours, 2);
    RectangleLED b(0, 0, rectangleFigure(nullptr, 0, 0, 1, 1), colours, 2);
    RectangleLED c(0, 0, rectangleFigure(nullptr, 0, 0, 1, 1), colours, 2);
    PlainCollector collector;
    collector.UpdateAll();  // empty: nothing to do
    collector.Add(&a);
    // The list is now a, b, and the insert at 0 makes it c, a, b.
    collector.Insert(&b, 1);  // the count appends
    collector.Insert(&c, 0);
    EXPECT_EQ(collector.LEDCount(), 3u);
    // The cast names the overload that takes an LED pointer. The overload that takes an index also
    // returns the LED it removed.
    collector.Remove(static_cast<vessa::LED*>(&a));
    collector.Remove(static_cast<vessa::LED*>(&a));  // no longer in the list: nothing
    EXPECT_EQ(collector.LEDCount(), 2u);
    // With a gone the list is c, b, so index 1 is b and index 0 is c.
    EXPECT_EQ(collector.Remove(1u), &b);
    EXPECT_EQ(collector.Remove(0u), &c);
    EXPECT_EQ(collector.LEDCount(), 0u);

    collector.Add(&a);
    EXPECT_EQ(collector.StateCountOf(0), 2);
    collector.SetStateOf(0, 1);
    EXPECT_EQ(a.State(), 1);
    // The LED reads the caller's array instead of a copy, so a changed entry shows after an
    // update. The array must therefore outlive the LED.
    colours[1] = vessa::Color(0, 255, 0);
    collector.UpdateAll();
    EXPECT_EQ(a.RawFigure()->BrushColor().Value(), 0xFF00FF00u);
}

TEST(LEDCollectorDeathTest, IndexesOutOfRangeAbort) {
    vessa::Color colours[] = {kDark, kLight};
    RectangleLED a(0, 0, rectangleFigure(nullptr, 0, 0, 1, 1), colours, 2);
    PlainCollector collector;
    collector.Add(&a);
    // With one LED in the list, 1 would append and 2 is the first index refused.
    EXPECT_DEATH(collector.Insert(&a, 2), assertionPattern("index <= LEDCount()", kLED, 341));
    EXPECT_DEATH(collector.Remove(1u), assertionPattern("index < LEDCount()", kLED, 347));
    EXPECT_DEATH(collector.StateCountOf(1), assertionPattern("indexOfLED < m_LEDs.size()", kLED, 319));
    // -1 turns into the largest unsigned value, so the single upper check catches it too.
    EXPECT_DEATH(collector.SetStateOf(unsigned(-1), 0), assertionPattern("indexOfLED < m_LEDs.size()", kLED, 331));
}

using Collector = vessa::BasicLED_Collector<vessa::ScalableLED_Collector, vessa::CompositeScalableFig>;

// Four digit cells of 18 x 22 at x 0, 18, 36 and 54 in a collector of 72 x 22.
struct DigitRow {
    explicit DigitRow(StdPainter* painter) {
        // The original size comes before the cells, because a composite accepts a child only if it
        // lies inside its rectangle.
        collector.SetOriginalWidth(72);
        collector.SetOriginalHeight(22);
        for (int i = 0; i < 4; ++i) {
            vessa::CompositeScalableLED* cell;
            factory.Create(vessa::DigitGlyph, &vessa::SevenSegDirector, painter, colours, 2, cell);
            // The position is set before Add, so each cell joins the row at its own place. The
            // last one spans 54 to 72 and ends on the collector's right edge.
            cell->SetX(18 * i);
            // The factory hands over a raw pointer, and this vector becomes its owner. The
            // collector only lists the cell.
            cells.emplace_back(cell);
            collector.Add(cell);
        }
    }
    // The cells are taken out while they still exist. Members are then destroyed in reverse order,
    // so the empty collector goes first, the cells next and the colours they read last.
    ~DigitRow() {
        for (auto& cell : cells) collector.Remove(cell.get());
    }

    vessa::Color colours[2] = {kDark, kLight};
    vessa::ShapeLedFatory<StdPainter> factory;
    std::vector<std::unique_ptr<vessa::CompositeScalableLED>> cells;
    Collector collector;
};

TEST(BasicLEDCollectorTest, ARowScaledTwiceKeepsItsOriginalAcrossRemoveAndAdd) {
    DigitRow row(nullptr);
    EXPECT_EQ(row.collector.Width(), 72);
    EXPECT_EQ(row.collector.Height(), 22);
    // This scales the collector's figure by 2 both ways, and the collector's own Width still
    // answers the unscaled 72.
    row.collector.RawFigure()->SetSize(144, 44);
    const auto expectRow = [&](const char* when) {
        for (int i = 0; i < 4; ++i) {
            // A cell's unscaled left edge is 18 * i, so at twice the size it is 36 * i, for
            // example 108 for cell 3.
            EXPECT_EQ(row.cells[i]->RawFigure()->Left(), 36 * i) << when << ", cell " << i;
            EXPECT_EQ(row.cells[i]->RawFigure()->Width(), 36) << when << ", cell " << i;
            EXPECT_EQ(row.cells[i]->RawFigure()->Height(), 44) << when << ", cell " << i;
        }
    };
    expectRow("scaled");
    EXPECT_EQ(row.collector.Figure()->Width(), 144);

    // Removal by pointer gives the cell back at its unscaled place, 18 instead of 36, so it can be
    // added again without being scaled twice.
    row.collector.Remove(static_cast<vessa::LED*>(row.cells[1].get()));
    EXPECT_EQ(row.cells[1]->RawFigure()->Left(), 18) << "a removed cell keeps its original place";
    // The row is still at twice the size, so the returning cell has to be scaled again on entry.
    // It goes to the end of the list, which changes the indexes used below.
    row.collector.Add(row.cells[1].get());
    EXPECT_EQ(row.collector.Width(), 72);
    EXPECT_EQ(row.collector.Height(), 22);
    expectRow("removed and added again");

    // A stranger: the list and the children stay, the stranger's figure goes to its place.
    vessa::CompositeScalableLED stranger(5, 0, 10, 5, &vessa::SingleSegDirector);
    // The stranger's figure begins at x 0 and its LED position is 5, so the call places it
    // although nothing leaves the list.
    row.collector.Remove(static_cast<vessa::LED*>(&stranger));
    EXPECT_EQ(row.collector.LEDCount(), 4u);
    EXPECT_EQ(stranger.RawFigure()->Left(), 5);
    expectRow("stranger removed");

    row.collector.SetStateOf(2, 4);  // the list is now cells 0, 2, 3, 1
    EXPECT_EQ(row.cells[3]->State(), 4);
    EXPECT_EQ(row.cells[2]->State(), -1);
}

TEST(BasicLEDCollectorTest, InsertAndRemoveByIndexWorkAtTheCurrentSize) {
    DigitRow row(nullptr);
    row.collector.RawFigure()->SetSize(144, 44);
    // Removal by index differs from removal by pointer: the row stays at 144, and that size
    // becomes the one the collector reports as its own.
    vessa::CompositeScalableLED* last = static_cast<vessa::CompositeScalableLED*>(row.collector.Remove(3u));
    EXPECT_EQ(last, row.cells[3].get());
    EXPECT_EQ(row.collector.LEDCount(), 3u);
    EXPECT_EQ(row.collector.Width(), 144) << "removed at the current size";
    // Insert also works at the current size, so the collector still reports 144 and not 72.
    row.collector.Insert(last, 0);
    EXPECT_EQ(row.collector.LEDCount(), 4u);
    EXPECT_EQ(row.collector.Width(), 144);
}

TEST(SolidShapeLEDTest, StatesChooseTheColourOfOutlineAndFill) {
    vessa::Color colours[] = {kDark, kLight};
    RectangleLED led(0, 0, rectangleFigure(nullptr, 0, 0, 4, 4), colours, 2);
    // A solid LED starts in state 0 and is coloured at once, unlike a composite cell, which starts
    // at -1.
    EXPECT_EQ(led.State(), 0);
    EXPECT_EQ(led.StateCount(), 2);
    EXPECT_EQ(led.RawFigure()->PenColor().Value(), kDark.Value());
    EXPECT_EQ(led.RawFigure()->BrushColor().Value(), kDark.Value());
    led.SetState(1);
    EXPECT_EQ(led.RawFigure()->PenColor().Value(), kLight.Value());
    EXPECT_EQ(led.RawFigure()->BrushColor().Value(), kLight.Value());

    colours[1] = vessa::Color(0, 255, 0);
    // Setting the state the LED already has does nothing, so the new colour is not picked up until
    // Update reads the array again.
    led.SetState(1);
    EXPECT_EQ(led.RawFigure()->BrushColor().Value(), kLight.Value()) << "the same state recoloured";
    led.Update();
    EXPECT_EQ(led.RawFigure()->BrushColor().Value(), 0xFF00FF00u);
    EXPECT_EQ(led.RawFigure()->PenColor().Value(), 0xFF00FF00u);
}

TEST(SolidShapeLEDDeathTest, StatesOutsideTheColoursAbort) {
    vessa::Color colours[] = {kDark, kLight};
    RectangleLED led(0, 0, rectangleFigure(nullptr, 0, 0, 4, 4), colours, 2);
    // Two colours give the states 0 and 1, so 2 and -1 are the nearest values outside on either
    // side.
    EXPECT_DEATH(led.SetState(2), assertionPattern("state >= 0 && state < StateCount()", kShapeLED, 79));
    EXPECT_DEATH(led.SetState(-1), assertionPattern("state >= 0 && state < StateCount()", kShapeLED, 79));
    vessa::CompositeScalableLED cell(0, 0, 18, 22, &vessa::SevenSegDirector);
    // The composite checks against its director instead, whose 12 states end at 11.
    EXPECT_DEATH(cell.SetState(12), assertionPattern("state >= 0 && state < StateCount()", kLEDSource, 33));
    vessa::ShapeLedFatory<StdPainter> factory;
    // Record kinds run from 0 to 5, so a record that starts with 6 matches no figure.
    const int record[] = {6, 0, 0, 1, 1};
    vessa::ScalableLED* made;
    EXPECT_DEATH(factory.CreateShapeLED(record, nullptr, colours, 2, made), assertionPattern("false", kShapeLED, 262));
}

struct CountedLED : RectangleLED {
    // The figure covers (1, 1) to (3, 3) and the LED position is the same corner, so it fits in
    // the 5 by 5 cell used below.
    CountedLED(int* deleted, vessa::Color* colours)
        : RectangleLED(1, 1, rectangleFigure(nullptr, 1, 1, 3, 3), colours, 2), deleted(deleted) {}
    // The counter belongs to the test and not to the LED, so it can still be read after the LED is
    // gone.
    ~CountedLED() override { ++*deleted; }
    int* deleted;
};

TEST(CompositeScalableLEDTest, ACellOwnsItsSegmentsAndACollectorOwnsNothing) {
    vessa::Color colours[] = {kDark, kLight};
    int deleted = 0;
    {
        vessa::CompositeScalableLED cell(0, 0, 5, 5, &vessa::FourSegDirector);
        // The cell takes over the pointer and deletes the LED in its own destructor, so the test
        // must not delete it.
        cell.Add(new CountedLED(&deleted, colours));
        cell.Add(new CountedLED(&deleted, colours));
        {
            Collector collector;
            // The collector needs the cell's size first, or the cell would lie outside it when
            // added.
            collector.SetOriginalWidth(5);
            collector.SetOriginalHeight(5);
            collector.Add(&cell);
            collector.Remove(static_cast<vessa::LED*>(&cell));
        }
        // The collector is gone by now, and the cell and both segments must still be usable.
        cell.SetState(1);
        EXPECT_EQ(deleted, 0);
    }
    // The cell went out of scope just above and deleted each of its two segments once.
    EXPECT_EQ(deleted, 2);
}

// The seven-segment table, segments a to g.
const int kSevenSegments[12][7] = {
    {0, 0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 0}, {0, 1, 1, 0, 0, 0, 0}, {1, 1, 0, 1, 1, 0, 1},
    {1, 1, 1, 1, 0, 0, 1}, {0, 1, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 1, 1, 1},
    {1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1},
};

TEST(DirectorTest, TablesAsWritten) {
    ASSERT_EQ(vessa::SevenSegDirector.StateCount(), 12);
    // State 0 is blank, and state d + 1 shows the digit d, so 9 is state 10. State 11 lights all
    // seven segments, the same row as state 9.
    for (int s = 0; s < 12; ++s)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(vessa::SevenSegDirector.SegmentState(s, i), kSevenSegments[s][i]) << s << ", " << i;
    // These tables have one row unlit and one row lit. ThirteenSegDirector is read over 16
    // columns, one for each segment of the RPM glyph.
    const std::pair<vessa::LED_Director*, int> binary[] = {
        {&vessa::SingleSegDirector, 1}, {&vessa::FourSegDirector, 4}, {&vessa::ThirteenSegDirector, 16}};
    for (const auto& [director, columns] : binary) {
        ASSERT_EQ(director->StateCount(), 2);
        for (int i = 0; i < columns; ++i) {
            EXPECT_EQ(director->SegmentState(0, i), 0) << columns << " columns, " << i;
            EXPECT_EQ(director->SegmentState(1, i), 1) << columns << " columns, " << i;
        }
    }
}

// The glyphs: box and segment outlines, as the tables give them.
struct Glyph {
    const char* name;
    // The table starts with the number of segments and four box values, and the segment records
    // follow directly.
    const int* table;
    int width, height;
    std::vector<Points> segments;
};

// The drawing tests pick entries by position, from 0 for the digit to 4 for RPM, so a new glyph
// belongs at the end.
const Glyph kGlyphs[] = {
    {"digit",
     vessa::DigitGlyph,
     18,
     22,
     {{{4, 2}, {12, 2}, {12, 3}, {4, 3}},
      {{14, 4}, {15, 4}, {15, 9}, {14, 9}},
      {{14, 12}, {15, 12}, {15, 17}, {14, 17}},
      {{4, 18}, {12, 18}, {12, 19}, {4, 19}},
      {{2, 12}, {3, 12}, {3, 17}, {2, 17}},
      {{2, 4}, {3, 4}, {3, 9}, {2, 9}},
      {{4, 10}, {12, 10}, {12, 11}, {4, 11}}}},
    {"point", vessa::PointGlyph, 6, 27, {{{2, 22}, {4, 22}, {4, 24}, {2, 24}}}},
    {"degree",
     vessa::DegreeGlyph,
     9,
     27,
     {{{2, 2}, {8, 2}, {8, 3}, {2, 3}},
      {{1, 3}, {3, 3}, {3, 9}, {1, 9}},
      {{6, 3}, {8, 3}, {8, 6}, {6, 6}},
      {{6, 7}, {8, 7}, {8, 11}, {2, 11}, {2, 10}, {6, 10}}}},
    {"letter C",
     vessa::LetterCGlyph,
     19,
     27,
     {{{4, 4}, {5, 3}, {17, 3}, {15, 5}, {5, 5}},
      {{2, 5}, {3, 5}, {4, 6}, {4, 12}, {3, 13}, {2, 13}, {1, 12}, {1, 6}},
      {{1, 16}, {2, 15}, {3, 15}, {4, 16}, {4, 21}, {3, 22}, {2, 22}, {1, 21}},
      {{4, 23}, {5, 22}, {15, 22}, {17, 24}, {5, 24}}}},
    {"RPM",
     vessa::RpmGlyph,
     47,
     27,
     {{{2, 12}, {9, 12}, {8, 13}, {3, 13}},
      {{10, 13}, {9, 14}, {9, 17}, {10, 17}},
      {{1, 13}, {2, 14}, {2, 17}, {1, 17}},
      {{1, 19}, {2, 20}, {2, 22}, {1, 23}},
      {{3, 18}, {9, 18}, {9, 19}, {3, 19}},
      {{8, 20}, {10, 23}, {6, 20}},
      {{14, 13}, {15, 14}, {15, 17}, {14, 17}},
      {{15, 12}, {23, 12}, {22, 13}, {16, 13}},
      {{23, 14}, {23, 17}, {24, 17}, {24, 13}},
      {{16, 18}, {23, 18}, {23, 19}, {16, 19}},
      {{14, 19}, {14, 24}, {15, 23}, {15, 19}},
      {{27, 13}, {27, 17}, {28, 16}, {28, 14}},
      {{27, 19}, {27, 24}, {28, 23}, {28, 20}},
      {{28, 12}, {44, 12}, {43, 13}, {37, 13}, {37, 24}, {36, 24}, {36, 13}, {29, 13}},
      {{44, 14}, {44, 16}, {45, 17}, {45, 13}},
      {{44, 20}, {44, 23}, {45, 24}, {45, 19}}}},
};

TEST(ShapeLedFatoryTest, EveryGlyphRecordBuildsASegmentLEDAtItsPoints) {
    vessa::Color colours[] = {kDark, kLight};
    vessa::ShapeLedFatory<StdPainter> factory;
    for (const Glyph& glyph : kGlyphs) {
        // The count is asserted first, because the loop below walks the records by the expected
        // number of segments and would otherwise leave the table.
        ASSERT_EQ(glyph.table[0], int(glyph.segments.size())) << glyph.name;
        EXPECT_EQ((std::vector<int>(glyph.table + 1, glyph.table + 5)),
                  (std::vector<int>{0, 0, glyph.width, glyph.height}))
            << glyph.name;
        // One count and four box values come before the first record.
        const int* record = glyph.table + 5;
        for (size_t i = 0; i < glyph.segments.size(); ++i) {
            vessa::ScalableLED* made;
            // The factory returns a pointer just past the record it read. A polygon takes its
            // kind, its point count and two values per point, so four points use 2 + 8 = 10.
            const int* next = factory.CreateShapeLED(record, nullptr, colours, 2, made);
            std::unique_ptr<vessa::ScalableLED> led(made);
            const Points& points = glyph.segments[i];
            EXPECT_EQ(next - record, 2 + 2 * int(points.size())) << glyph.name << " segment " << i;
            auto* figure = dynamic_cast<vessa::PolygonFigure<StdPainter>*>(led->RawFigure());
            ASSERT_NE(figure, nullptr) << glyph.name << " segment " << i;
            EXPECT_EQ(pointsOf(*figure), points) << glyph.name << " segment " << i;
            // The LED's position is the left top corner of its box, which need not be a point of
            // the polygon. The first segment of the letter C starts at (4, 4) but sits at (4, 3).
            int minX = points[0].first, minY = points[0].second;
            for (const auto& [x, y] : points) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
            }
            EXPECT_EQ(led->X(), minX) << glyph.name << " segment " << i;
            EXPECT_EQ(led->Y(), minY) << glyph.name << " segment " << i;
            EXPECT_EQ(led->State(), 0);
            record = next;
        }
        vessa::CompositeScalableLED* cell;
        // Building the whole cell must stop where the walk over the single records stopped. No
        // state is set, so the same director can serve every glyph here.
        EXPECT_EQ(factory.Create(glyph.table, &vessa::SevenSegDirector, nullptr, colours, 2, cell), record)
            << glyph.name;
        std::unique_ptr<vessa::CompositeScalableLED> owned(cell);
        EXPECT_EQ(cell->Width(), glyph.width);
        EXPECT_EQ(cell->Height(), glyph.height);
        EXPECT_EQ(cell->X(), 0);
    }
    // The digit has seven segments of four points each, so its table is 5 + 7 * 10 = 75 values
    // long.
    EXPECT_EQ(kGlyphs[0].table + 75, [&] {
        vessa::CompositeScalableLED* cell;
        const int* end = factory.Create(vessa::DigitGlyph, &vessa::SevenSegDirector, nullptr, colours, 2, cell);
        delete cell;
        return end;
    }());
}

TEST(ShapeLedFatoryTest, EachRecordKindBuildsItsFigure) {
    vessa::Color colours[] = {kDark, kLight};
    vessa::ShapeLedFatory<StdPainter> factory;
    struct Case {
        const char* name;
        // Kind 0 gives a point count and the points, kinds 1 and 2 two corners, kind 3 two corners
        // and the corner width and height, and kinds 4 and 5 a corner and one side.
        std::vector<int> record;
        Points points;
        // These are the expected position and size of the box. The polygon spans x 2 to 7 and y 1
        // to 6, so it sits at (2, 1) and is 5 by 5.
        int x, y, width, height;
    } cases[] = {
        {"polygon of 5", {0, 5, 3, 1, 6, 1, 7, 4, 5, 6, 2, 4}, {{3, 1}, {6, 1}, {7, 4}, {5, 6}, {2, 4}}, 2, 1, 5, 5},
        {"rectangle", {1, 2, 3, 8, 9}, {{2, 3}, {8, 9}}, 2, 3, 6, 6},
        {"ellipse", {2, 1, 1, 5, 3}, {{1, 1}, {5, 3}}, 1, 1, 4, 2},
        {"round rectangle", {3, 0, 2, 10, 6, 4, 3}, {{0, 2}, {10, 6}}, 0, 2, 10, 4},
        {"circle", {4, 10, 10, 8}, {{10, 10}, {18, 18}}, 10, 10, 8, 8},
        {"square", {5, 1, 2, 3}, {{1, 2}, {4, 5}}, 1, 2, 3, 3},
    };
    for (const Case& c : cases) {
        vessa::ScalableLED* made;
        const int* next = factory.CreateShapeLED(c.record.data(), nullptr, colours, 2, made);
        std::unique_ptr<vessa::ScalableLED> led(made);
        // The records differ in length by kind, so a wrong return value would make the next record
        // in a table start at the wrong place.
        EXPECT_EQ(next, c.record.data() + c.record.size()) << c.name;
        auto* figure = dynamic_cast<vessa::ShapeFigure*>(led->RawFigure());
        ASSERT_NE(figure, nullptr) << c.name;
        EXPECT_EQ(pointsOf(*figure), c.points) << c.name;
        EXPECT_EQ(led->X(), c.x) << c.name;
        EXPECT_EQ(led->Y(), c.y) << c.name;
        EXPECT_EQ(figure->Width(), c.width) << c.name;
        EXPECT_EQ(figure->Height(), c.height) << c.name;
        EXPECT_EQ(figure->BrushColor().Value(), kDark.Value()) << c.name;
    }
    // The corner sizes are not among the control points compared above, so they are read from the
    // shape itself.
    const int round[] = {3, 0, 2, 10, 6, 4, 3};
    vessa::ScalableLED* made;
    factory.CreateShapeLED(round, nullptr, colours, 2, made);
    std::unique_ptr<vessa::ScalableLED> led(made);
    auto* figure = dynamic_cast<vessa::RoundRectFigure<StdPainter>*>(led->RawFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Shape().CornerWidth(), 4);
    EXPECT_EQ(figure->Shape().CornerHeight(), 3);
}

// What a cell must show: each segment's polygon, scaled by `scale`, in its colour.
Grid expectedCell(const Glyph& glyph, const int* states, int scale, int width, int height) {
    return gdiGrid(width, height, [&](HDC dc) {
        for (size_t i = 0; i < glyph.segments.size(); ++i) {
            std::vector<POINT> pts;
            // Scaling starts from (0, 0), so this reference fits cells that stand at the origin.
            for (const auto& [x, y] : glyph.segments[i]) pts.push_back(POINT{x * scale, y * scale});
            const COLORREF colour = states[i] ? RGB(255, 0, 0) : RGB(0, 0, 255);
            // Pen and brush share the colour, as in a solid LED, where the outline is lit together
            // with the fill.
            withPenAndBrush(dc, colour, colour, [&] { Polygon(dc, pts.data(), int(pts.size())); });
        }
    });
}

TEST(DigitCellTest, DigitsZeroToNineDrawnAtOnceAndTwiceTheSize) {
    for (int scale : {1, 2}) {
        LayerFixture f(18 * scale, 22 * scale);
        vessa::Color colours[] = {kDark, kLight};
        vessa::ShapeLedFatory<StdPainter> factory;
        vessa::CompositeScalableLED* made;
        factory.Create(vessa::DigitGlyph, &vessa::SevenSegDirector, f.painter.get(), colours, 2, made);
        // The cell is declared after the layer and the colours, so it is destroyed before the
        // painter and the array it uses.
        std::unique_ptr<vessa::CompositeScalableLED> cell(made);
        // At scale 1 this sets the size the cell already has, so both rounds take the same path
        // with ratios 1 and 2.
        cell->RawFigure()->SetSize(18 * scale, 22 * scale);
        const int unlit[7] = {};
        // The cell is still in state -1, but its segments each start in state 0, so it draws as
        // blank.
        cell->Figure()->Draw();
        EXPECT_TRUE(sameGrid(readGrid(f.surface()), expectedCell(kGlyphs[0], unlit, scale, 18 * scale, 22 * scale)))
            << "a new cell, scale " << scale;
        for (int digit = 0; digit <= 9; ++digit) {
            // Each digit is drawn on an empty surface, so pixels left from the one before cannot
            // hide a missing segment.
            f.layer->Clear();
            // The blank comes first in the table, which shifts the digits by one.
            cell->SetState(digit + 1);
            cell->Figure()->Draw();
            EXPECT_TRUE(sameGrid(readGrid(f.surface()),
                                 expectedCell(kGlyphs[0], kSevenSegments[digit + 1], scale, 18 * scale, 22 * scale)))
                << "digit " << digit << ", scale " << scale;
        }
        f.layer->Clear();
        // This goes from state 10 back to 0, so the segments lit for the 9 have to return to the
        // dark colour.
        cell->SetState(0);
        cell->Figure()->Draw();
        EXPECT_TRUE(sameGrid(readGrid(f.surface()), expectedCell(kGlyphs[0], unlit, scale, 18 * scale, 22 * scale)))
            << "blank again after the digit 9, scale " << scale;
    }
}

TEST(DigitCellTest, OtherCellsLightEverySegment) {
    const std::pair<const Glyph*, vessa::LED_Director*> cells[] = {{&kGlyphs[1], &vessa::SingleSegDirector},
                                                                   {&kGlyphs[2], &vessa::FourSegDirector},
                                                                   {&kGlyphs[3], &vessa::FourSegDirector},
                                                                   {&kGlyphs[4], &vessa::ThirteenSegDirector}};
    // One entry is read per segment, and RPM has the most with 16. The smaller glyphs use the
    // front of the array.
    const int lit[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (const auto& [glyph, director] : cells) {
        LayerFixture f(glyph->width, glyph->height);
        vessa::Color colours[] = {kDark, kLight};
        vessa::ShapeLedFatory<StdPainter> factory;
        vessa::CompositeScalableLED* made;
        factory.Create(glyph->table, director, f.painter.get(), colours, 2, made);
        std::unique_ptr<vessa::CompositeScalableLED> cell(made);
        // In these two-state tables state 1 is the lit row, so every segment should come out in
        // kLight.
        cell->SetState(1);
        cell->Figure()->Draw();
        EXPECT_TRUE(sameGrid(readGrid(f.surface()), expectedCell(*glyph, lit, 1, glyph->width, glyph->height)))
            << glyph->name;
    }
}

}  // namespace
