// SimplePainter.h - one colour and a layer: turns figure requests (fill this shape,
// outline that one, copy a bitmap, erase a rectangle) into canvas calls.
//
//   vessa::StdPainter painter(&layer);
//   painter.SetColor(vessa::Color(255, 0, 0));
//   painter.Fill(vessa::Rectangle(0, 0, 10, 5));    // inside and edge red
//
// After painting the canvas keeps a solid brush, a solid pmCopy pen and the painter
// colour in both. The painter must not outlive its layer.
#pragma once

#include "vessa/Graphics/Assert.h"
#include "vessa/Graphics/Color.h"
#include "vessa/Graphics/GraphicUtility.h"
#include "vessa/Graphics/Layer.h"
#include "vessa/Graphics/Shape.h"

#include <memory>
#include <new>

namespace vessa {

// The checks below pass this fixed text and literal line numbers instead of __FILE__ and __LINE__,
// so what they report stays the same when lines in this header move.
inline constexpr const char* kSimplePainterFile = "..\\..\\TESSEN\\INCLUDE\\vessa/Graphics/SimplePainter";

// Figures go through BeginPaint, a mapping of their coordinates by the layer, one draw function
// and EndPaint. Erase is the exception: it goes straight to the layer and does not use the painter
// colour.
template <class Layer>
class SimplePainter {
public:
    explicit SimplePainter(Layer* layer) : m_layer(layer) {}

    void SetColor(Color c) { m_color = c; }
    Color BackgroundColor() const { return m_layer->BackgroundColor(); }

    // Locks the layer before asking it for the canvas, so each call needs a matching EndPaint.
    // Styles, pen mode and both colours are set again every time, because other code may have
    // changed the canvas since the last figure. The old colours returned by the Exchange functions
    // are dropped, not restored.
    TCanvas* BeginPaint() {
        m_layer->Lock();
        TCanvas* canvas = m_layer->GetCanvas();
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Pen()->SetMode(pmCopy);
        ExchangeBrushColor(canvas, m_color.ToTColor());
        ExchangePenColor(canvas, m_color.ToTColor());
        return canvas;
    }
    void EndPaint(TCanvas*) { m_layer->Unlock(); }

    // Copies `source` of the caller's bitmap to (x, y), unmapped; the handle stays the caller's.
    void DrawBitmap(HBITMAP handle, const TRect& source, int x, int y) {
        TCanvas* canvas = BeginPaint();
        DrawBitmapHandle(canvas, x, y, handle, source);
        EndPaint(canvas);
    }
    // Paints the rectangle in the layer's background, unmapped.
    void Erase(const TRect& rect) { m_layer->FillRect(rect); }

    void Fill(const Square& s) { DrawRect(FillRectangle, SquareRect(s)); }
    void Frame(const Square& s) { DrawRect(FrameRectangle, SquareRect(s)); }
    void Fill(const Circle& s) { DrawRect(FillEllipse, SquareRect(s)); }
    void Frame(const Circle& s) { DrawRect(FrameEllipse, SquareRect(s)); }
    void Fill(const Ellipse& s) { DrawRect(FillEllipse, ShapeRect(s)); }
    void Frame(const Ellipse& s) { DrawRect(FrameEllipse, ShapeRect(s)); }
    void Fill(const Rectangle& s) { DrawRect(FillRectangle, ShapeRect(s)); }
    void Frame(const Rectangle& s) { DrawRect(FrameRectangle, ShapeRect(s)); }
    // The lambda carries the corner sizes to FillRoundRect. Only the rectangle is mapped by the
    // layer; the corner sizes reach the canvas as the shape gives them.
    void Fill(const RoundRect& s) {
        DrawRect([&](TCanvas* c, const TRect& r) { FillRoundRect(c, r, s.CornerWidth(), s.CornerHeight()); },
                 ShapeRect(s));
    }
    void Frame(const RoundRect& s) {
        DrawRect(
            [&](TCanvas* c, const TRect& r) {
                // A clear brush keeps RoundRect from painting the inside. The style is put back so
                // that the canvas still ends with the solid brush that BeginPaint chose.
                const TBrushStyle style = c->Brush()->Style();
                c->Brush()->SetStyle(bsClear);
                c->RoundRect(r.left, r.top, r.right, r.bottom, s.CornerWidth(), s.CornerHeight());
                c->Brush()->SetStyle(style);
            },
            ShapeRect(s));
    }
    // The parameter type in DrawPolygon selects the overload taking TPoint and a count, so this
    // does not call itself.
    void Fill(const Polygon& s) { DrawPolygon(s, 470, &SimplePainter::Fill); }
    void Frame(const Polygon& s) { DrawPolygon(s, 457, &SimplePainter::Frame); }
    void Fill(const TPoint* points, int count) { DrawPoints(FillPolygon, points, count, 442); }
    void Frame(const TPoint* points, int count) { DrawPoints(FramePolygon, points, count, 425); }

private:
    // Right and bottom are the origin plus the extent: X 2 and Width 10 give left 2 and right 12.
    template <class S>
    static TRect ShapeRect(const S& s) {
        return MakeRect(s.X(), s.Y(), s.X() + s.Width(), s.Y() + s.Height());
    }
    template <class S>
    static TRect SquareRect(const S& s) {
        return MakeRect(s.X(), s.Y(), s.X() + s.Size(), s.Y() + s.Size());
    }
    template <class Draw>
    void DrawRect(Draw draw, const TRect& rect) {
        TCanvas* canvas = BeginPaint();
        draw(canvas, m_layer->MapRect(rect));
        EndPaint(canvas);
    }
    // Only collects the control points, unmapped. The Fill or Frame it then calls leads to
    // DrawPoints, which locks and maps; doing either here as well would do it twice.
    void DrawPolygon(const Polygon& s, int line, void (SimplePainter::*draw)(const TPoint*, int)) {
        const unsigned count = s.ControlPointCount();
        // The nothrow form returns null when memory runs out, which lets the Assert below report
        // it instead of an exception leaving the function.
        std::unique_ptr<TPoint[]> pointAry(new (std::nothrow) TPoint[count]);
        Assert(pointAry != nullptr, "pointAry != NULL", kSimplePainterFile, line);
        for (unsigned i = 0; i < count; ++i) s.GetControlPoint(pointAry[i].x, pointAry[i].y, i);
        (this->*draw)(pointAry.get(), int(count));
    }
    // Maps into a temporary array because the caller's points are const and must keep their
    // unmapped values. The array lives until the function returns, so it is valid throughout the
    // draw call.
    void DrawPoints(void (*draw)(TCanvas*, const TPoint*, int), const TPoint* points, int count, int line) {
        TCanvas* canvas = BeginPaint();
        std::unique_ptr<TPoint[]> p(new (std::nothrow) TPoint[count]);
        Assert(p != nullptr, "p != NULL", kSimplePainterFile, line);
        for (int i = 0; i < count; ++i) p[i] = m_layer->MapPoint(points[i]);
        draw(canvas, p.get(), count);
        EndPaint(canvas);
    }

    Layer* m_layer;
    Color m_color = Color(0xFFFFFFFFu);
};

using StdPainter = SimplePainter<StdLayer>;

// Pairs with the explicit instantiation in SimplePainter.cpp, which supplies the compiled members;
// keep the two together.
extern template class SimplePainter<StdLayer>;

}  // namespace vessa
