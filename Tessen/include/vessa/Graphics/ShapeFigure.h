// ShapeFigure.h - the six shape figures: a shape kept at its original size, drawn
// resized to the figure's current size, filled in the brush colour and outlined in the
// pen colour through a painter it does not own.
//
//   vessa::RectangleFigure<vessa::StdPainter> bar(&painter);
//   bar.SetControlPoint(10, 10, 0);
//   bar.SetControlPoint(30, 20, 1);    // original and current size 20 x 10
//   bar.SetSize(40, 20);               // drawn as (10, 10)-(50, 30)
//   bar.Draw();
//
// Shape figures are copyable values: a copy has its own shape, colours and size and
// draws with the same painter.
#pragma once

#include "vessa/Graphics/Figure.h"
#include "vessa/Graphics/Shape.h"
#include "vessa/Graphics/SimplePainter.h"

namespace vessa {

template <class ShapeType, class Painter>
class ShapeFigureAdapter : public ShapeFigure {
public:
    explicit ShapeFigureAdapter(Painter* painter) : m_painter(painter) {}
    // Takes a copy of the shape; the size is the shape's extent.
    ShapeFigureAdapter(const ShapeType& shape, Painter* painter) : m_shape(shape), m_painter(painter) {
        SetSize(OriginalWidth(), OriginalHeight());
    }

    void Draw() override { Paint(BrushColor(), PenColor()); }
    void Erase() override { Paint(m_painter->BackgroundColor(), m_painter->BackgroundColor()); }
    void MoveBy(int dx, int dy) override { m_shape.MoveBy(dx, dy); }
    int Left() override { return Bound(0); }
    int Top() override { return Bound(1); }
    void ResetOriginalSize() override {
        const int height = Height();
        m_shape.Resize(Width(), height);
    }
    int OriginalWidth() override { return Bound(2) - Bound(0); }
    int OriginalHeight() override { return Bound(3) - Bound(1); }
    unsigned ControlPointCount() override { return m_shape.ControlPointCount(); }
    void SetControlPoint(int x, int y, unsigned index) override {
        ShapeType edited = ScaledShape();
        edited.SetControlPoint(x, y, index);
        int left, top, right, bottom;
        edited.Bounds(left, top, right, bottom);
        SetSize(right - left, bottom - top);
        m_shape = edited;
    }
    void GetControlPoint(int& x, int& y, unsigned index) override { ScaledShape().GetControlPoint(x, y, index); }
    bool IsSquare() override { return m_shape.IsSquare(); }

    ShapeType& Shape() { return m_shape; }
    // A copy of the shape resized to the current size.
    ShapeType ScaledShape() {
        ShapeType scaled = m_shape;
        const int height = Height();
        scaled.Resize(Width(), height);
        return scaled;
    }

private:
    void Paint(Color fill, Color outline) {
        const ShapeType scaled = ScaledShape();
        m_painter->SetColor(fill);
        m_painter->Fill(scaled);
        m_painter->SetColor(outline);
        m_painter->Frame(scaled);
    }
    // Edge `which` of the shape's bounds: 0 left, 1 top, 2 right, 3 bottom.
    int Bound(int which) const {
        int edges[4];
        m_shape.Bounds(edges[0], edges[1], edges[2], edges[3]);
        return edges[which];
    }

    ShapeType m_shape;
    Painter* m_painter;
};

template <class Painter>
class PolygonFigure : public ShapeFigureAdapter<Polygon, Painter> {
public:
    explicit PolygonFigure(Painter* painter) : ShapeFigureAdapter<Polygon, Painter>(painter) {}
    // Inserts into the original geometry as given; the size stays.
    void InsertControlPoint(const Point& point, unsigned index) { this->Shape().Insert(point, index); }
};

template <class Painter>
class RectangleFigure : public ShapeFigureAdapter<Rectangle, Painter> {
public:
    explicit RectangleFigure(Painter* painter) : ShapeFigureAdapter<Rectangle, Painter>(painter) {}
};

template <class Painter>
class EllipseFigure : public ShapeFigureAdapter<Ellipse, Painter> {
public:
    explicit EllipseFigure(Painter* painter) : ShapeFigureAdapter<Ellipse, Painter>(painter) {}
};

// The corner sizes are drawn as stored: they do not scale with the figure.
template <class Painter>
class RoundRectFigure : public ShapeFigureAdapter<RoundRect, Painter> {
public:
    explicit RoundRectFigure(Painter* painter) : ShapeFigureAdapter<RoundRect, Painter>(painter) {}
    void SetCornerWidth(int width) { this->Shape().SetCornerWidth(width); }
    void SetCornerHeight(int height) { this->Shape().SetCornerHeight(height); }
};

template <class Painter>
class CircleFigure : public ShapeFigureAdapter<Circle, Painter> {
public:
    CircleFigure(int x, int y, int diameter, Painter* painter)
        : ShapeFigureAdapter<Circle, Painter>(Circle(x, y, diameter), painter) {}
};

template <class Painter>
class SquareFigure : public ShapeFigureAdapter<Square, Painter> {
public:
    SquareFigure(int x, int y, int size, Painter* painter)
        : ShapeFigureAdapter<Square, Painter>(Square(x, y, size), painter) {}
};

extern template class PolygonFigure<StdPainter>;
extern template class RectangleFigure<StdPainter>;
extern template class EllipseFigure<StdPainter>;
extern template class RoundRectFigure<StdPainter>;
extern template class CircleFigure<StdPainter>;
extern template class SquareFigure<StdPainter>;

}  // namespace vessa
