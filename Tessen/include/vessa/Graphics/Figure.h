// Figure.h - what every figure of the library can do.
//
//   Figure: drawn, erased and moved; asked for its corner and extent.
//   ScalableFigure: also set to any size, drawing its original geometry scaled.
//   ShapeFigure: a scalable figure made of one shape, with control points and the
//   colours of its outline (pen) and fill (brush).
//
// Coordinates are layer pixels, x to the right and y down. A figure never owns the
// painter it draws with. Draw paints without erasing first; only Draw and Erase paint.
#pragma once

#include "vessa/Graphics/Color.h"

namespace vessa {

class Figure {
public:
    virtual ~Figure() = default;
    virtual void Draw() = 0;
    // Paints what Draw painted in the background colour of the painter's layer.
    virtual void Erase() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual int Left() = 0;
    virtual int Top() = 0;
    virtual int Width() = 0;
    virtual int Height() = 0;
};

class ScalableFigure : public Figure {
public:
    // Left and Top stay; the original geometry is drawn scaled to the new extent.
    virtual void SetSize(int width, int height) = 0;
    // Makes the geometry at the current size the original one.
    virtual void ResetOriginalSize() = 0;
    virtual int OriginalWidth() = 0;
    virtual int OriginalHeight() = 0;
};

// The colours and the current size of a shape figure; the shape comes with
// ShapeFigureAdapter. A square figure (circle, square) takes the smaller of a width
// and a height for both.
class ShapeFigure : public ScalableFigure {
public:
    virtual unsigned ControlPointCount() = 0;
    // Moves control point `index` of the geometry at the current size; the edited
    // geometry becomes the original one. REQUIRES: index < ControlPointCount().
    virtual void SetControlPoint(int x, int y, unsigned index) = 0;
    // Control point `index` of the geometry at the current size.
    virtual void GetControlPoint(int& x, int& y, unsigned index) = 0;
    virtual bool IsSquare() = 0;

    int Width() override { return m_width; }
    int Height() override { return m_height; }
    void SetSize(int width, int height) override {
        if (IsSquare()) width = height = width < height ? width : height;
        m_width = width;
        m_height = height;
    }

    Color PenColor() const { return m_penColor; }
    Color BrushColor() const { return m_brushColor; }
    void SetPenColor(Color c) { m_penColor = c; }
    void SetBrushColor(Color c) { m_brushColor = c; }

private:
    Color m_penColor;
    Color m_brushColor = Color(0xFFFFFFFFu);
    int m_width = 0;
    int m_height = 0;
};

}  // namespace vessa
