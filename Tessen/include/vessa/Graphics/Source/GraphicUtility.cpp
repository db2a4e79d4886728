/*
 * Draws framed and filled shapes and copies parts of bitmaps on a canvas. One canvas call both
 * strokes the edge and fills the inside, so framing clears the brush and filling gives the pen the
 * brush colour. Both wrappers, outline and fill, put the changed setting back after the call, as
 * CopyBitmapRect does with the copy mode. The two Exchange functions instead leave the new colour
 * in place and return the old one.
 */
#include "vessa/Graphics/GraphicUtility.h"

namespace vessa {
namespace {

// Runs `draw` with a clear brush, the brush style restored after.
template <class Draw>
void outline(TCanvas* canvas, Draw draw) {
    const TBrushStyle style = canvas->Brush()->Style();
    canvas->Brush()->SetStyle(bsClear);
    draw();
    canvas->Brush()->SetStyle(style);
}

// Runs `draw` with the pen in the brush colour, the pen colour restored after.
template <class Draw>
void fill(TCanvas* canvas, Draw draw) {
    // Without this the edge would show in the pen's own colour around the filled area.
    const TColor pen = ExchangePenColor(canvas, canvas->Brush()->Color());
    draw();
    canvas->Pen()->SetColor(pen);
}

}  // namespace

void FrameRectangle(TCanvas* canvas, const TRect& r) {
    outline(canvas, [&] { canvas->Rectangle(r.left, r.top, r.right, r.bottom); });
}

void FrameEllipse(TCanvas* canvas, const TRect& r) {
    outline(canvas, [&] { canvas->Ellipse(r.left, r.top, r.right, r.bottom); });
}

void FramePolygon(TCanvas* canvas, const TPoint* points, int count) {
    outline(canvas, [&] { canvas->Polygon(points, count); });
}

void FillRectangle(TCanvas* canvas, const TRect& r) {
    fill(canvas, [&] { canvas->Rectangle(r.left, r.top, r.right, r.bottom); });
}

void FillEllipse(TCanvas* canvas, const TRect& r) {
    fill(canvas, [&] { canvas->Ellipse(r.left, r.top, r.right, r.bottom); });
}

void FillRoundRect(TCanvas* canvas, const TRect& r, int cornerWidth, int cornerHeight) {
    fill(canvas, [&] { canvas->RoundRect(r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight); });
}

void FillPolygon(TCanvas* canvas, const TPoint* points, int count) {
    fill(canvas, [&] { canvas->Polygon(points, count); });
}

void CopyBitmapRect(TCanvas* canvas, int x, int y, TBitmap* bitmap, const TRect& source) {
    // CopyRect obeys the canvas's copy mode, so a plain copy is forced for the call. The target
    // has the size of the source, so nothing is stretched: a source 20 wide and 8 high drawn at
    // (5, 5) covers 5 to 25 across and 5 to 13 down.
    const DWORD mode = canvas->CopyMode();
    canvas->SetCopyMode(SRCCOPY);
    canvas->CopyRect(MakeRect(x, y, x + RectWidth(source), y + RectHeight(source)), bitmap->Canvas(), source);
    canvas->SetCopyMode(mode);
}

namespace {
// A bitmap that shows the caller's handle and gives it back on every way out.
class BorrowedBitmap {
public:
    explicit BorrowedBitmap(HBITMAP handle) { m_bitmap.SetHandle(handle); }
    // A TBitmap deletes the handle it holds when it is destroyed, so the handle must be detached
    // first or the caller would be left with a dead one.
    ~BorrowedBitmap() { m_bitmap.ReleaseHandle(); }
    // A copy would hold the same handle without owning it, so copying is ruled out.
    BorrowedBitmap(const BorrowedBitmap&) = delete;
    BorrowedBitmap& operator=(const BorrowedBitmap&) = delete;
    TBitmap* get() { return &m_bitmap; }

private:
    TBitmap m_bitmap;
};
}  // namespace

void DrawBitmapHandle(TCanvas* canvas, int x, int y, HBITMAP handle, const TRect& source) {
    BorrowedBitmap bitmap(handle);
    CopyBitmapRect(canvas, x, y, bitmap.get(), source);
}

// The returned colour is what a caller needs to undo the change later.
TColor ExchangeBrushColor(TCanvas* canvas, TColor color) {
    const TColor previous = canvas->Brush()->Color();
    canvas->Brush()->SetColor(color);
    return previous;
}

TColor ExchangePenColor(TCanvas* canvas, TColor color) {
    const TColor previous = canvas->Pen()->Color();
    canvas->Pen()->SetColor(color);
    return previous;
}

}  // namespace vessa
