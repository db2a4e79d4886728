// TBmpLEDCtrl.h - a control that shows one of N state pictures in a TImage of its own
// on a parent window.
//
//   vessa::TBmpLEDCtrl face(form, form, 2);
//   face.SetBitmap(&raised, 0);
//   face.SetBitmap(&sunken, 1);
//   face.Resize(raised.Width(), raised.Height());
//   face.SetState(1);          // draws the sunken picture at (0, 0)
#pragma once

#include "vessa/Component/LED/BmpLED.h"
#include "vessa/Graphics/Layer.h"
#include "vessa/Graphics/SimplePainter.h"
#include "vessa/Graphics/WinRegion.h"

#include "vcl/Controls.h"

#include <memory>

namespace vessa {

class LEDCtrl {
public:
    virtual ~LEDCtrl() = default;
    virtual int StateCount() = 0;
    virtual int State() = 0;
    virtual void SetState(int state) = 0;
    virtual void Update() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    virtual int Left() = 0;
    virtual int Top() = 0;
    virtual int Width() = 0;
    virtual int Height() = 0;
};

// Owns its image layer, painter and bitmap LED. A change of the shown state's picture
// (through SetBitmap, or in place followed by its OnChange) redraws it.
class TBmpLEDCtrl : public LEDCtrl {
public:
    // REQUIRES: stateCount > 0.
    TBmpLEDCtrl(TComponent* owner, TWinControl* parent, int stateCount);
    ~TBmpLEDCtrl() override;
    TBmpLEDCtrl(const TBmpLEDCtrl&) = delete;
    TBmpLEDCtrl& operator=(const TBmpLEDCtrl&) = delete;

    int StateCount() override { return m_LED->StateCount(); }
    int State() override { return m_LED->State(); }
    // Draws the state's picture at (0, 0) of the surface unless it is already shown.
    void SetState(int state) override;
    // Redraws the shown picture and repaints the image.
    void Update() override;
    void MoveBy(int dx, int dy) override { m_layer->MoveBy(dx, dy); }
    int Left() override { return m_layer->Left(); }
    int Top() override { return m_layer->Top(); }
    int Width() override { return m_layer->Width(); }
    int Height() override { return m_layer->Height(); }

    // The OnChange handler of the state pictures.
    void BitmapChanged(TObject* sender);
    // The control's own copy of a state's picture. REQUIRES: 0 <= state < StateCount().
    TBitmap* GetBitmap(int state) { return m_LED->Bitmap(state); }
    void SetBitmap(TBitmap* bitmap, int state) { GetBitmap(state)->Assign(bitmap); }
    void SetTransparentColor(TColor c) { m_layer->SetTransparentColor(Color::FromTColor(c)); }
    // The RGB value of the picture bitmap's transparent colour.
    TColor GetTransparentColor() { return m_layer->GetTransparentColor().ToTColor(); }
    bool GetTransparent() { return m_layer->GetTransparent(); }
    void SetTransparent(bool value) { m_layer->SetTransparent(value); }
    // The state's picture minus its pixels of the transparent colour.
    void GetRegion(WinRegion& region, int state) { region.SetFromBitmap(GetBitmap(state), GetTransparentColor()); }
    void Resize(int w, int h) { m_layer->Resize(w, h); }
    TCanvas* GetCanvas() { return m_layer->GetCanvas(); }

private:
    std::unique_ptr<StdLayer> m_layer;
    std::unique_ptr<StdPainter> m_painter;
    std::unique_ptr<TBitmapLED<StdPainter>> m_LED;
};

}  // namespace vessa
