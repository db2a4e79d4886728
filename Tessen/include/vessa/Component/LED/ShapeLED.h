// ShapeLED.h - solid shape LEDs, one colour per state from a shared colour array, and
// the factory that builds a display cell from a glyph table.
//
//   vessa::Color colours[] = {dark, light};
//   vessa::ShapeLedFatory<vessa::StdPainter> factory;
//   vessa::CompositeScalableLED* cell;
//   factory.Create(vessa::DigitGlyph, &vessa::SevenSegDirector, &painter, colours, 2, cell);
//   cell->SetState(3 + 1);     // the digit 3
//   cell->Figure()->Draw();
//
// A glyph table is: the record count; the box left, top, right, bottom; then one record
// per segment, a kind word and its data (0 polygon: n, n points; 1 rectangle, 2 ellipse:
// x1, y1, x2, y2; 3 round rectangle: x1, y1, x2, y2, corner width, corner height;
// 4 circle: x, y, diameter; 5 square: x, y, size), in the cell's own frame.
#pragma once

#include "vessa/Component/LED.h"
#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Color.h"
#include "vessa/Graphics/ShapeFigure.h"

#include <memory>

namespace vessa {

inline constexpr const char* kShapeLEDHeader = "..\\..\\TESSEN\\INCLUDE\\VESSA\\COMPONENT\\LED\\SHAPELED";

// One segment: a copy of a shape figure whose outline and fill take the colour of the
// current state from the array. The array is read at every Update, not copied, so its
// owner can recolour every segment that shares it.
template <class Fig>
class SolidShapeLED : public ScalableLED {
public:
    // REQUIRES: `colours` holds at least colourCount entries and outlives the LED.
    SolidShapeLED(int x, int y, const Fig& figure, Color* colours, int colourCount)
        : ScalableLED(x, y), m_colors(colours), m_colorCount(colourCount), m_figure(figure) {
        SetState(0);
    }

    int StateCount() override { return m_colorCount; }
    int State() override { return m_state; }
    // REQUIRES: 0 <= state < StateCount().
    void SetState(int state) override {
        Assert(state >= 0 && state < StateCount(), "state >= 0 && state < StateCount()", kShapeLEDHeader, 79);
        if (state == m_state) return;
        m_state = state;
        Update();
    }
    void Update() override {
        m_figure.SetPenColor(m_colors[m_state]);
        m_figure.SetBrushColor(m_colors[m_state]);
    }
    Fig* RawFigure() override { return &m_figure; }

private:
    Color* m_colors;
    int m_colorCount;
    int m_state = -1;
    Fig m_figure;
};

template <class Painter>
class ShapeLedFatory {
public:
    virtual ~ShapeLedFatory() = default;

    // Builds the cell of the glyph table into `cell` (the caller owns it); returns the
    // address past the table's last record. The director, painter and colours are
    // only referred to.
    const int* Create(const int* table, LED_Director* director, Painter* painter, Color* colours, int colourCount,
                      CompositeScalableLED*& cell) {
        const int count = table[0];
        auto made = std::make_unique<CompositeScalableLED>(table[1], table[2], table[3], table[4], director);
        const int* record = table + 5;
        for (int i = 0; i < count; ++i) {
            ScalableLED* segment;
            record = CreateShapeLED(record, painter, colours, colourCount, segment);
            made->Add(segment);
        }
        cell = made.release();
        return record;
    }

    // Builds the segment LED of one record into `led` (the caller owns it); returns the
    // address past the record.
    const int* CreateShapeLED(const int* record, Painter* painter, Color* colours, int colourCount, ScalableLED*& led) {
        const int* data = record + 1;
        switch (record[0]) {
            case 0: {
                PolygonFigure<Painter> figure(painter);
                const int n = data[0];
                for (int i = 0; i < n; ++i) {
                    const int x = data[1 + 2 * i], y = data[2 + 2 * i];
                    if (unsigned(i) < figure.ControlPointCount())
                        figure.SetControlPoint(x, y, unsigned(i));
                    else
                        figure.InsertControlPoint(Point(x, y), unsigned(i));
                }
                led = MakeLED(figure, colours, colourCount);
                return data + 1 + 2 * n;
            }
            case 1:
                return MakeTwoPointLED(RectangleFigure<Painter>(painter), data, colours, colourCount, led);
            case 2:
                return MakeTwoPointLED(EllipseFigure<Painter>(painter), data, colours, colourCount, led);
            case 3: {
                RoundRectFigure<Painter> figure(painter);
                SetTwoPoints(figure, data);
                figure.SetCornerWidth(data[4]);
                figure.SetCornerHeight(data[5]);
                led = MakeLED(figure, colours, colourCount);
                return data + 6;
            }
            case 4:
                led = MakeLED(CircleFigure<Painter>(data[0], data[1], data[2], painter), colours, colourCount);
                return data + 3;
            case 5:
                led = MakeLED(SquareFigure<Painter>(data[0], data[1], data[2], painter), colours, colourCount);
                return data + 3;
            default:
                AssertionFailed("false", kShapeLEDHeader, 262);
        }
    }

private:
    // The figure drawn at the extent of its geometry, copied into a new LED that
    // stands where the segment is.
    template <class Fig>
    static ScalableLED* MakeLED(Fig figure, Color* colours, int colourCount) {
        figure.SetSize(figure.OriginalWidth(), figure.OriginalHeight());
        auto* led = new SolidShapeLED<Fig>(0, 0, figure, colours, colourCount);
        led->SetX(figure.Left());
        led->SetY(figure.Top());
        return led;
    }
    template <class Fig>
    static void SetTwoPoints(Fig& figure, const int* data) {
        figure.SetControlPoint(data[0], data[1], 0);
        figure.SetControlPoint(data[2], data[3], 1);
    }
    template <class Fig>
    static const int* MakeTwoPointLED(Fig figure, const int* data, Color* colours, int colourCount, ScalableLED*& led) {
        SetTwoPoints(figure, data);
        led = MakeLED(figure, colours, colourCount);
        return data + 4;
    }
};

extern template class SolidShapeLED<PolygonFigure<StdPainter>>;
extern template class SolidShapeLED<RectangleFigure<StdPainter>>;
extern template class SolidShapeLED<EllipseFigure<StdPainter>>;
extern template class SolidShapeLED<RoundRectFigure<StdPainter>>;
extern template class SolidShapeLED<CircleFigure<StdPainter>>;
extern template class SolidShapeLED<SquareFigure<StdPainter>>;
extern template class ShapeLedFatory<StdPainter>;

}  // namespace vessa
