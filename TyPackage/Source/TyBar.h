// TyBar.h - a slider: a TyBrick carrying an indicator picture centred on an origin
// point at scroll position 0, moved along one axis (Kind) by the position. Dragging
// from a point of the bar or the indicator moves the position between 0 and Length,
// reported through OnStartScroll, OnScroll (which may correct the position),
// OnEndScroll; OnIndicate may move the indicator's coordinate on the axis.
//
//   bar->LoadBitmapA(skinDir, "track.bmp", "", "");
//   bar->SetIndicator(&knob);
//   bar->Origin()->SetXY(6, 8);
//   bar->SetLength(100);
#pragma once

#include "TyBrick.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <memory>

class TyBar;

// The point the indicator is centred on at position 0, in bar coordinates.
class TyBarOrigin : public TPersistent {
public:
    explicit TyBarOrigin(TyBar* bar) : FBar(bar) {}
    int X() const { return FX; }
    int Y() const { return FY; }
    void SetX(int value);
    void SetY(int value);
    // Both, with one relocation of the indicator.
    void SetXY(int x, int y);

protected:
    void AssignTo(TPersistent* dest) override;

private:
    TyBar* FBar;
    int FX = 0;
    int FY = 0;
};

using TyBarScrollEvent = TClosure<TObject*, int&, bool>;
using TyBarIndicateEvent = TClosure<TObject*, int&>;

class TyBar : public TyBrick {
public:
    explicit TyBar(TComponent* owner);
    ~TyBar() override;

    // The indicator's picture.
    TBitmap* GetIndicator() { return FIndicator->Picture()->Bitmap(); }
    void SetIndicator(TBitmap* value);
    int Length() const { return FLength; }
    void SetLength(int value);
    TyBarOrigin* Origin() { return FOrigin.get(); }
    void SetOrigin(TyBarOrigin* value) { FOrigin->Assign(value); }
    // Set from code the position is taken as it is, without OnScroll.
    int ScrollPos() const { return FScrollPos; }
    void SetScrollPos(int value);
    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind value);
    bool IsDraging() const { return FDragging; }
    // Places the indicator: centred on the origin, moved by the position on the axis.
    void LocateIndicator();
    void Repaint() override;

    TNotifyEvent OnStartScroll;
    TNotifyEvent OnEndScroll;
    TyBarScrollEvent OnScroll;      // disp: the new position
    TyBarIndicateEvent OnIndicate;  // disp: the indicator's coordinate on the axis

protected:
    virtual void StartScroll();
    virtual void Scroll(int& pos, bool direction);
    virtual void EndScroll();
    virtual void Indicate(int& coordinate);
    // Losing the capture ends a drag.
    void WMCaptureChanged(TMessage& message) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;

private:
    // The indicator's mouse events count as the bar's at the same point.
    void OnImgMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void OnImgMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void OnImgMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void EndDrag();

    TImage* FIndicator;  // a child of the bar, which deletes it
    int FLength = 20;
    int FScrollPos = 0;
    bool FDragging = false;
    int FLastX = 0;
    int FLastY = 0;
    TScrollBarKind FKind = sbHorizontal;
    std::unique_ptr<TyBarOrigin> FOrigin;
};

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyBarOrigin>();
template <>
const TClassInfo* ClassInfoOf<TyBar>();

namespace Tybar {
// Registers TyBar on the palette page "TyComponents".
void Register();
}  // namespace Tybar
