/*
 * Turns mouse movement over a bar or its indicator image into a scroll position and places the
 * image to match. Events on the image are shifted into bar coordinates and join the bar's own
 * handlers. A left press starts a drag, each move computes a position, offers it to OnScroll and
 * stores it, and a release or lost capture ends the drag. Changes to the origin, picture, kind,
 * length or position all end in LocateIndicator, the one place that sets the image's coordinates.
 */
#include "TyBar.h"

// ---- TyBarOrigin ----

void TyBarOrigin::SetX(int value) {
    FX = value;
    FBar->LocateIndicator();
}

void TyBarOrigin::SetY(int value) {
    FY = value;
    FBar->LocateIndicator();
}

void TyBarOrigin::SetXY(int x, int y) {
    FX = x;
    FY = y;
    FBar->LocateIndicator();
}

// Assigning through SetXY makes the target's own bar move its indicator. A target of another type
// is left to the base class.
void TyBarOrigin::AssignTo(TPersistent* dest) {
    if (auto* other = dynamic_cast<TyBarOrigin*>(dest))
        other->SetXY(FX, FY);
    else
        TPersistent::AssignTo(dest);
}

// ---- TyBar ----

TyBar::TyBar(TComponent* owner) : TyBrick(owner) {
    FIndicator = new TImage(this);
    FIndicator->SetParent(this);
    // The image takes the size of its bitmap, which LocateIndicator halves to centre it.
    FIndicator->SetAutoSize(true);
    FIndicator->BringToFront();
    // The image is a control of its own and receives the mouse events over it, so without these
    // handlers a drag could not start on the indicator.
    FIndicator->OnMouseDown = Bind(this, &TyBar::OnImgMouseDown);
    FIndicator->OnMouseUp = Bind(this, &TyBar::OnImgMouseUp);
    FIndicator->OnMouseMove = Bind(this, &TyBar::OnImgMouseMove);
    // LocateIndicator reads FOrigin, so nothing earlier in the constructor may call it.
    FOrigin = std::make_unique<TyBarOrigin>(this);
}

TyBar::~TyBar() {
    Destroying();  // no scroll events from here on
}

void TyBar::SetIndicator(TBitmap* value) {
    GetIndicator()->Assign(value);
    LocateIndicator();
}

// A position beyond a shorter length stays as it is until the next drag step limits it.
void TyBar::SetLength(int value) {
    FLength = value;
    LocateIndicator();
}

void TyBar::SetScrollPos(int value) {
    FScrollPos = value;
    LocateIndicator();
}

void TyBar::SetKind(TScrollBarKind value) {
    FKind = value;
    LocateIndicator();
}

// With the origin at (6, 8), an image 9 by 5 and a horizontal position of 20, x is 6 - 4 + 20 = 22
// and y is 8 - 2 = 6. OnIndicate may then change x by reference, which moves the image but not
// FScrollPos.
void TyBar::LocateIndicator() {
    int x = FOrigin->X() - FIndicator->Width() / 2;
    int y = FOrigin->Y() - FIndicator->Height() / 2;
    if (FKind == sbHorizontal) {
        x += FScrollPos;
        Indicate(x);
    } else {
        y += FScrollPos;
        Indicate(y);
    }
    FIndicator->SetLeft(x);
    FIndicator->SetTop(y);
}

void TyBar::Repaint() {
    FIndicator->Repaint();
    TyBrick::Repaint();
}

void TyBar::StartScroll() {
    if (OnStartScroll) OnStartScroll(this);
}

void TyBar::Scroll(int& pos, bool direction) {
    if (OnScroll) OnScroll(this, pos, direction);
}

void TyBar::EndScroll() {
    if (OnEndScroll) OnEndScroll(this);
}

void TyBar::Indicate(int& coordinate) {
    if (OnIndicate) OnIndicate(this, coordinate);
}

// A release and a capture change can both arrive for one drag; the flag lets only the first report
// the end. It is cleared before the event, so a handler that leads back here does nothing.
void TyBar::EndDrag() {
    if (!FDragging) return;
    FDragging = false;
    EndScroll();
}

void TyBar::WMCaptureChanged(TMessage& message) {
    EndDrag();
    TyBrick::WMCaptureChanged(message);
}

void TyBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (ContainsPoint(x, y) && button == mbLeft) {
        FLastX = x;
        FLastY = y;
        // Set before StartScroll, so a handler already sees the drag as running.
        FDragging = true;
        StartScroll();
    }
    TyBrick::MouseDown(button, shift, x, y);
}

// The position follows the mouse from where it was last, held within 0 to Length;
// the last point is the mouse's, so moving back moves the position back at once.
void TyBar::MouseMove(TShiftState shift, int x, int y) {
    if (FDragging) {
        // At position 15 with length 20, a move from 40 to 50 gives 25, which is cut to 20.
        int pos = FScrollPos + (FKind == sbHorizontal ? x - FLastX : y - FLastY);
        if (pos > FLength) pos = FLength;
        if (pos < 0) pos = 0;
        // Taken before the handler runs, so it describes the mouse's move and not a correction. It
        // is also true when the position has not changed.
        const bool direction = pos >= FScrollPos;
        Scroll(pos, direction);
        // Stores what the handler left in pos; the limits are not applied again after it.
        FScrollPos = pos;
        LocateIndicator();
        FLastX = x;
        FLastY = y;
    }
    TyBrick::MouseMove(shift, x, y);
}

void TyBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Releasing any button ends the drag, although only the left one starts it.
    EndDrag();
    TyBrick::MouseUp(button, shift, x, y);
}

void TyBar::OnImgMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    MouseDown(button, shift, x + FIndicator->Left(), y + FIndicator->Top());
}

void TyBar::OnImgMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    MouseUp(button, shift, x + FIndicator->Left(), y + FIndicator->Top());
}

// The image moves during a drag, so its own coordinates shift under the mouse. Adding its corner
// gives bar coordinates that compare with FLastX and FLastY: 4 within an image at 30 is 34.
void TyBar::OnImgMouseMove(TObject*, TShiftState shift, int x, int y) {
    MouseMove(shift, x + FIndicator->Left(), y + FIndicator->Top());
}

// ---- Designer: published properties and registration ----

template <>
const TClassInfo* ClassInfoOf<TyBarOrigin>() {
    static const TClassInfo info = TClassBuilder<TyBarOrigin>("TyBarOrigin", nullptr)
                                       .Int("X", &TyBarOrigin::X, &TyBarOrigin::SetX, 0)
                                       .Range(kMinWindowPosition, kMaxWindowPosition)
                                       .Int("Y", &TyBarOrigin::Y, &TyBarOrigin::SetY, 0)
                                       .Range(kMinWindowPosition, kMaxWindowPosition);
    return &info;
}

template <>
const TClassInfo* ClassInfoOf<TyBar>() {
    // Built on the first call and shared afterwards. The numbers given for Length and ScrollPos
    // equal the initial values of their fields, so change them together.
    static const TClassInfo info = TClassBuilder<TyBar>("TyBar", ClassInfoOf<TyBrick>())
                                       .Bitmap("Indicator", &TyBar::GetIndicator, &TyBar::SetIndicator)
                                       .Int("Length", &TyBar::Length, &TyBar::SetLength, 20)
                                       .Range(kMinWindowPosition, kMaxWindowPosition)
                                       .Object("Origin", &TyBar::Origin)
                                       .Int("ScrollPos", &TyBar::ScrollPos, &TyBar::SetScrollPos, 0)
                                       .Range(kMinWindowPosition, kMaxWindowPosition)
                                       .Enum("Kind", &TyBar::Kind, &TyBar::SetKind, ScrollBarKindIdents, sbHorizontal)
                                       .Plain(TPropKind::Event, "OnStartScroll")
                                       .Plain(TPropKind::Event, "OnEndScroll")
                                       .Plain(TPropKind::Event, "OnScroll")
                                       .Plain(TPropKind::Event, "OnIndicate")
                                       .Creatable();
    return &info;
}

namespace Tybar {
void Register() {
    TComponentClass classes[1] = {ClassInfoOf<TyBar>()};
    // The last argument is the highest index in the array, not the count, so one class gives 0.
    RegisterComponents("TyComponents", classes, 0);
}
}  // namespace Tybar
