// Layer.h - drawing layers: a surface with a size and a background colour.
//
//   vessa::StdLayer layer(form, form);      // a 0 x 0 TImage of its own on the form
//   layer.Resize(40, 20);                   // the new area painted in the background
//   TCanvas* canvas = layer.GetCanvas();    // the canvas of the image's bitmap
//
// Figure coordinates are surface coordinates: MapRect and MapPoint change nothing.
#pragma once

#include "vessa/Graphics/Color.h"
#include "vessa/Graphics/GraphicUtility.h"

#include "vcl/ExtCtrls.h"

#include <memory>

namespace vessa {

// The canvas saver policy that saves nothing.
template <class Canvas>
class NullSaver {
public:
    explicit NullSaver(Canvas) {}
    void Save() {}
    void Restore() {}
};

// A background colour and a size over a canvas it does not own.
template <class Saver>
class CanvasLayer {
public:
    CanvasLayer(TCanvas* canvas, int width, int height)
        : m_canvas(canvas), m_width(width), m_height(height), m_saver(canvas) {}

    // Paints the rectangle in the background; the canvas's brush is left as it was.
    void FillRect(const TRect& rect) {
        TBrush* brush = m_canvas->Brush();
        const TBrushStyle style = brush->Style();
        brush->SetStyle(bsSolid);
        const TColor color = ExchangeBrushColor(m_canvas, m_background);
        m_canvas->FillRect(rect);
        brush->SetColor(color);
        brush->SetStyle(style);
    }
    void FillRect(int left, int top, int right, int bottom) { FillRect(MakeRect(left, top, right, bottom)); }
    void Clear() { FillRect(0, 0, m_width, m_height); }
    // Paints only the area that is new: right of the old width, then below the old height.
    void Resize(int w, int h) {
        const int oldWidth = m_width, oldHeight = m_height;
        m_width = w;
        m_height = h;
        if (w > oldWidth) FillRect(oldWidth, 0, w, h);
        if (h > oldHeight) FillRect(0, oldHeight, oldWidth, h);
    }
    void SetBackgroundColor(Color c) { m_background = c.ToTColor(); }
    Color BackgroundColor() const { return Color::FromTColor(m_background); }
    void Lock() { m_saver.Save(); }
    void Unlock() { m_saver.Restore(); }
    TRect MapRect(const TRect& rect) const { return rect; }
    TPoint MapPoint(const TPoint& point) const { return point; }

private:
    TCanvas* m_canvas;
    TColor m_background = clWhite;
    int m_width;
    int m_height;
    Saver m_saver;
};

// A TImage of its own on a parent window, drawn through a CanvasLayer on the canvas of
// the image's picture bitmap. The image also belongs to its VCL owner and lives on its
// parent: when either destroys it first, the layer lets it go (HasImage turns false).
template <class Saver>
class ImageLayer {
public:
    ImageLayer(TComponent* owner, TWinControl* parent) : m_image(new LayerImage(owner, this)) {
        m_image->SetParent(parent);
        TBitmap* bitmap = Bitmap();
        bitmap->SetWidth(0);
        bitmap->SetHeight(0);
        m_image->SetWidth(0);
        m_image->SetHeight(0);
        bitmap->SetPixelFormat(pf24bit);
        m_image->SetLeft(0);
        m_image->SetTop(0);
        bitmap->SetTransparentMode(tmFixed);
        m_canvasLayer = std::make_unique<CanvasLayer<Saver>>(m_image->Canvas(), m_image->Width(), m_image->Height());
        m_image->SetEnabled(false);
    }
    virtual ~ImageLayer() {
        if (!m_image) return;
        m_image->m_layer = nullptr;
        if (!m_image->ComponentState().Contains(csDestroying)) delete m_image;
    }
    ImageLayer(const ImageLayer&) = delete;
    ImageLayer& operator=(const ImageLayer&) = delete;

    // False once the image's owner or parent destroyed it: the layer must not be used then.
    bool HasImage() const { return m_image != nullptr; }
    void SetParent(TWinControl* parent) { m_image->SetParent(parent); }
    void SetVisible(bool visible) { m_image->SetVisible(visible); }
    void Repaint() { m_image->Repaint(); }
    void MoveBy(int dx, int dy) {
        m_image->SetLeft(m_image->Left() + dx);
        m_image->SetTop(m_image->Top() + dy);
    }
    int Left() const { return m_image->Left(); }
    int Top() const { return m_image->Top(); }
    // The size of the picture bitmap, not of the image control.
    int Width() const { return Bitmap()->Width(); }
    int Height() const { return Bitmap()->Height(); }
    void Resize(int w, int h) {
        Bitmap()->SetWidth(w);
        Bitmap()->SetHeight(h);
        m_image->SetWidth(w);
        m_image->SetHeight(h);
        m_canvasLayer->Resize(w, h);
    }
    void Clear() { m_canvasLayer->Clear(); }
    void SetBackgroundColor(Color c) { m_canvasLayer->SetBackgroundColor(c); }
    Color BackgroundColor() const { return m_canvasLayer->BackgroundColor(); }
    void SetTransparentColor(Color c) { Bitmap()->SetTransparentColor(RgbTriple(c).ToTColor()); }
    Color GetTransparentColor() const { return Color::FromTColor(Bitmap()->TransparentColor()); }
    bool GetTransparent() const { return m_image->Transparent(); }
    void SetTransparent(bool value) { m_image->SetTransparent(value); }
    TCanvas* GetCanvas() const { return m_image->Canvas(); }
    void FillRect(const TRect& rect) { m_canvasLayer->FillRect(rect); }
    void Lock() { m_canvasLayer->Lock(); }
    void Unlock() { m_canvasLayer->Unlock(); }
    TRect MapRect(const TRect& rect) const { return m_canvasLayer->MapRect(rect); }
    TPoint MapPoint(const TPoint& point) const { return m_canvasLayer->MapPoint(point); }

private:
    // The image tells its layer when its owner destroys it first.
    struct LayerImage : TImage {
        LayerImage(TComponent* owner, ImageLayer* layer) : TImage(owner), m_layer(layer) {}
        ~LayerImage() override {
            if (m_layer) m_layer->m_image = nullptr;
        }
        ImageLayer* m_layer;
    };

    TBitmap* Bitmap() const { return m_image->Picture()->Bitmap(); }

    LayerImage* m_image;
    std::unique_ptr<CanvasLayer<Saver>> m_canvasLayer;
};

using StdLayer = ImageLayer<NullSaver<TCanvas*>>;

extern template class CanvasLayer<NullSaver<TCanvas*>>;
extern template class ImageLayer<NullSaver<TCanvas*>>;

}  // namespace vessa
