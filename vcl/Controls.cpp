/*
 * Implements the behaviour shared by windowless and windowed controls: mouse, keyboard, fonts,
 * bounds, hints and parenthood. A window message enters InitWndProc, which finds the object in the
 * window's user data and calls WndProc and then Dispatch; what is left goes through DefaultHandler
 * to the system class's procedure. A parent reflects its children's notifications to them with
 * CN_BASE added, passes mouse messages to windowless children and paints graphic ones over itself.
 * The order of controls_ is also the stacking order, last on top. Windows are created on demand,
 * parent first, and the fields carry the state while there is none.
 */
#include "vcl/Controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<THintWindowSource> hintWindowSource{nullptr};

// The control that took the mouse capture through SetMouseCapture; a windowless one
// holds it through its parent's window.
TControl* captureControl = nullptr;

// The control the mouse is captured for: the capture window's control, or its
// windowless child that took the capture.
TControl* getCaptureControl() {
    TControl* control = TWinControl::FindControl(GetCapture());
    // The remembered child counts only while its parent's window really holds the capture;
    // otherwise the pointer may be out of date.
    if (control && captureControl && captureControl->Parent() == control) return captureControl;
    return control;
}

// Releases the capture held, then captures the mouse for `control` (null: none).
void setCaptureControl(TControl* control) {
    captureControl = nullptr;
    ReleaseCapture();
    if (!control) return;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        SetCapture(windowed->Handle());
    else if (control->Parent())
        SetCapture(control->Parent()->Handle());
    // Set after ReleaseCapture, whose WM_CAPTURECHANGED reaches the parent's WndProc and would
    // clear it again when the capture moves between two children of one parent.
    captureControl = control;
}

TShiftState mouseShift(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT) shift << ssShift;
    if (keys & MK_CONTROL) shift << ssCtrl;
    if (keys & MK_LBUTTON) shift << ssLeft;
    if (keys & MK_RBUTTON) shift << ssRight;
    if (keys & MK_MBUTTON) shift << ssMiddle;
    // The message's key flags have no bit for Alt, so its state is asked for separately; a
    // negative value means the key is down.
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TShiftState keyShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
    return shift;
}

TMouseButton buttonOf(UINT msg) {
    // Relies on the numeric order of the messages, left then right then middle: WM_RBUTTONUP
    // (0x205) lies above WM_LBUTTONDBLCLK (0x203) and not above WM_RBUTTONDBLCLK (0x206), so it
    // gives mbRight.
    if (msg <= WM_LBUTTONDBLCLK) return mbLeft;
    return msg <= WM_RBUTTONDBLCLK ? mbRight : mbMiddle;
}

HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

// Registers the window class of `params` once; returns the procedure that handles
// what the control leaves to its class (the system class's, or DefWindowProc).
WNDPROC registerClass(const TCreateParams& params, WNDPROC initProc) {
    WNDCLASSA wc{};
    WNDPROC original = DefWindowProcA;
    if (!params.SubClassOf.IsEmpty()) {
        // The system class's description is also the template for the new class, which keeps its
        // extra window bytes; the system procedure may store its data there.
        if (!GetClassInfoA(nullptr, params.SubClassOf.c_str(), &wc))
            throw Exception("Unknown window class " + params.SubClassOf);
        original = wc.lpfnWndProc;
    }
    WNDCLASSA existing{};
    // The original procedure is found before this test because every window needs it, also when an
    // earlier control registered the class. The class keeps the settings of its first
    // registration.
    if (GetClassInfoA(instance(), params.WinClassName.c_str(), &existing)) return original;
    if (params.SubClassOf.IsEmpty()) {
        wc.style = params.ClassStyle;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    } else {
        // The copy belongs to this module, so it must not be registered as a global class.
        wc.style &= ~CS_GLOBALCLASS;
    }
    wc.lpfnWndProc = initProc;
    wc.hInstance = instance();
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassA(&wc))
        throw Exception(
            AnsiString().sprintf("Cannot register window class %s (%lu)", params.WinClassName.c_str(), GetLastError()));
    return original;
}

}  // namespace

void SetHintWindowSource(THintWindowSource source) {
    hintWindowSource = source;
}

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // Changes made directly to the font object arrive in FontChange too, not just those made
    // through the control.
    font_->OnChange = Bind(this, &TControl::FontChange);
}

TControl::~TControl() {
    Destroying();
    if (captureControl == this) {
        // The capture may have gone elsewhere since it was recorded, so it is released only if
        // this control still has it.
        if (MouseCapture()) ReleaseCapture();
        captureControl = nullptr;
    }
    // In a destructor this runs TControl's own SetParent, not an override; a windowed control must
    // therefore have left the tab list and given up its window in ~TWinControl.
    SetParent(nullptr);
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Calls WndProc directly without going through a window, which is how windowless controls
    // receive messages and how reflected ones are delivered.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    // A windowless child's capture ends with its parent window's.
    if (message.Msg == WM_CAPTURECHANGED && captureControl && captureControl->Parent() == this)
        captureControl = nullptr;
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            ButtonDown(message);
            return;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            ButtonUp(message);
            return;
        case WM_MOUSEMOVE:
            DefaultHandler(message);
            MouseMove(mouseShift(message.WParam), GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
            return;
        default:
            DefaultHandler(message);
    }
}

void TControl::ButtonDown(TMessage& message) {
    const TMouseButton button = buttonOf(message.Msg);
    const bool doubleClick =
        message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK || message.Msg == WM_MBUTTONDBLCLK;
    const bool asDouble = doubleClick && controlStyle_.Contains(csDoubleClicks);
    // The distance is 2 for each button, so one subtraction serves all three: WM_RBUTTONDBLCLK
    // (0x206) becomes WM_RBUTTONDOWN (0x204).
    if (doubleClick && !asDouble) message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;  // a second press
    DefaultHandler(message);
    if (button == mbLeft) {
        if (controlStyle_.Contains(csCaptureMouse)) setCaptureControl(this);
        // A plain press arms clicked_ for ButtonUp. A true double click raises DblClick at once
        // and does not arm it, so its release brings no extra Click.
        if (!asDouble)
            clicked_ = controlStyle_.Contains(csClickEvents);
        else if (controlStyle_.Contains(csClickEvents))
            DblClick();
    }
    TShiftState shift = mouseShift(message.WParam);
    if (asDouble) shift << ssDouble;
    MouseDown(button, shift, GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
}

void TControl::ButtonUp(TMessage& message) {
    const TMouseButton button = buttonOf(message.Msg);
    const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
    DefaultHandler(message);
    if (button == mbLeft) {
        if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
        if (clicked_) {
            // Cleared before Click runs, so that a release handled while the click handler is
            // still busy does not click again.
            clicked_ = false;
            // With the mouse captured, the release can come from outside, even with negative
            // coordinates, and then does not click. At a client width of 75, x = 74 still clicks
            // and x = 75 does not.
            if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight()) Click();
        }
    }
    MouseUp(button, mouseShift(message.WParam), x, y);
}

bool TControl::MouseCapture() const {
    return getCaptureControl() == this;
}

void TControl::SetMouseCapture(bool value) {
    // The comparison keeps a control that lacks the capture from releasing another control's.
    if (value != MouseCapture()) setCaptureControl(value ? this : nullptr);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// The size is passed by reference, so an override can adjust it as well as refuse it; SetBounds
// goes on with the adjusted values.
bool TControl::CanResize(int&, int&) {
    return true;
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::BringToFront() {
    if (parent_) {
        // Last in the list means on top: PaintWithControls paints it last and RouteMouse tries it
        // first.
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        list.push_back(this);
    }
    Invalidate();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        // Must come before parent_ changes, since the area to repaint lies on the old parent.
        InvalidateParentArea();
        auto& list = parent_->controls_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (!parent_) return;
    parent_->controls_.push_back(this);
    // A control that follows its parent's font takes the new parent's font here.
    ParentFontChanged();
    InvalidateParentArea();
}

void TControl::InvalidateParentArea() {
    // HandleAllocated is asked first because Handle() would create the window just to repaint it.
    if (parent_ && parent_->HandleAllocated() && !parent_->ComponentState().Contains(csDestroying)) {
        RECT r = BoundsRect();
        InvalidateRect(parent_->Handle(), &r, TRUE);
    }
}

void TControl::SetBoundsFields(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void TControl::ApplyBounds(int left, int top, int width, int height) {
    // Compared before the fields are overwritten, so that a mere move raises no resize event.
    const bool resized = width != width_ || height != height_;
    SetBoundsFields(left, top, width, height);
    if (resized) NotifyResize();
}

void TControl::NotifyResize() {
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (!CanResize(width, height)) return;
    // Called on both sides of the change, so that the area left behind and the area now covered
    // are both repainted.
    Invalidate();
    ApplyBounds(left, top, width, height);
    Invalidate();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Goes to the parent directly because TGraphicControl::Invalidate does nothing for a hidden
    // control, and the area it uncovers still has to be repainted.
    InvalidateParentArea();
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Invalidate();
}

void TControl::SetText(const AnsiString& text) {
    if (text == text_) return;
    text_ = text;
    Invalidate();
}

bool TControl::ShowHint() const {
    // Climbs the parents until it meets one that has its own setting or has no parent. SetShowHint
    // ends the inheritance for its control.
    if (parentShowHint_ && parent_) return parent_->ShowHint();
    return showHint_;
}

void TControl::SetShowHint(bool value) {
    showHint_ = value;
    parentShowHint_ = false;
    HintChanged();
}

void TControl::SetHint(const AnsiString& hint) {
    hint_ = hint;
    HintChanged();
}

void TControl::SetParentFont(bool value) {
    parentFont_ = value;
    ParentFontChanged();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    Invalidate();
}

// The base has nothing to repaint; graphic controls invalidate their area on the parent, windowed
// ones their own window.
void TControl::Invalidate() {}

void TControl::Repaint() {
    Invalidate();
    if (parent_ && parent_->HandleAllocated() && !parent_->ComponentState().Contains(csDestroying))
        UpdateWindow(parent_->Handle());
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::FontChange(TObject*) {
    // A font change from outside ends the following of the parent's font; one made by
    // ParentFontChanged does not.
    if (!takingParentFont_) parentFont_ = false;
    FontChanged();
    // Children that still follow take the new font, and their own FontChange carries it one level
    // further down.
    if (auto* self = dynamic_cast<TWinControl*>(this))
        for (TControl* child : self->controls_) child->ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || !parent_) return;
    // Marks the change as inherited while Assign runs, so that a FontChange it raises leaves
    // parentFont_ set.
    takingParentFont_ = true;
    font_->Assign(parent_->Font());
    takingParentFont_ = false;
}

// ---- TGraphicControl ----

void TGraphicControl::Invalidate() {
    // Has no window of its own, so its area on the parent's window is marked for repainting.
    if (Visible()) InvalidateParentArea();
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    Destroying();
    // Children first, the last one first; each leaves the list as it goes.
    while (!controls_.empty()) delete controls_.back();
    // Done here because the base destructor removes the control from controls_ but knows nothing
    // of the tab list.
    if (Parent()) LeaveTabList();
    if (window_) {
        Unbind();
        window_.reset();
    }
}

HWND TWinControl::Handle() {
    // Asking for the handle creates the window, and the parent's if need be. Code that must not
    // cause this tests window_ or HandleAllocated().
    if (!window_) CreateHandle();
    return window_.get();
}

void TWinControl::CreateHandle() {
    if (TWinControl* parent = Parent(); parent && !parent->HandleAllocated()) {
        // The parent's CreateHandle runs through its children at the end, hence the test
        // afterwards, which prevents a second window.
        parent->HandleNeeded();  // creates this window too
        if (window_) return;
    }
    CreateWnd();
    UpdateTool(false);
    // Loops over a copy, since creating a child's window may change controls_.
    for (TControl* child : std::vector<TControl*>(controls_))
        if (auto* win = dynamic_cast<TWinControl*>(child)) win->HandleNeeded();
}

// Registers the window as a tool of the hint window while its hint shows; `remove`
// takes it off before the window goes.
void TWinControl::UpdateTool(bool remove) {
    // A tool needs a window, hints switched on and a text. If it is neither wanted nor registered,
    // there is nothing to do.
    const bool wanted = !remove && window_ && ShowHint() && !Hint().IsEmpty();
    if (!wanted && !hasTool_) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_.get();
    tool.uId = reinterpret_cast<UINT_PTR>(window_.get());
    tool.lpszText = const_cast<char*>(Hint().c_str());
    const THintWindowSource source = hintWindowSource;
    HWND hints = source ? source() : nullptr;  // messages to no window do nothing
    // An existing tool is removed and added again, which is how a changed hint text reaches the
    // hint window.
    if (hasTool_) SendMessageA(hints, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    // Without a hint window the message returns 0 and hasTool_ stays false, so the next change to
    // the hint tries again.
    hasTool_ = wanted && SendMessageA(hints, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void TWinControl::HintChanged() {
    UpdateTool(false);
    // Children may inherit ShowHint from this control, so their tools are brought up to date as
    // well.
    for (TControl* child : controls_) child->HintChanged();
}

void TWinControl::CreateParams(TCreateParams& params) {
    if (!Parent()) throw Exception("Control '" + Name() + "' has no parent window");
    // Taken from the field, where DestroyWnd saved the last text, so a window created again shows
    // what the old one did.
    params.Caption = text_;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (tabStop_) params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    params.WndParent = Parent()->Handle();
    params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    // Stored before the window is created, because messages sent during CreateWindowExA already
    // reach DefaultHandler, which calls this procedure.
    defaultProc_ = registerClass(params, InitWndProc);
    // The window binds itself to this object in WM_NCCREATE (see InitWndProc).
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style, params.X,
                        params.Y, params.Width, params.Height, params.WndParent, nullptr, instance(), this);
    if (!window)
        throw Exception(
            AnsiString().sprintf("Error creating window %s (%lu)", params.WinClassName.c_str(), GetLastError()));
    // A new window starts without the control's font; FALSE because no immediate redraw is needed.
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
}

void TWinControl::DestroyWnd() {
    // The user may have edited the text in the window, so it is fetched before the window goes.
    text_ = GetText();
    DestroyHandle();
}

void TWinControl::DestroyHandle() {
    // Windowed children go first and through DestroyWnd, so that each saves its state; destroying
    // the parent's window first would take theirs along unsaved.
    for (TControl* child : controls_)
        if (auto* win = dynamic_cast<TWinControl*>(child); win && win->HandleAllocated()) win->DestroyWnd();
    if (!window_) return;
    Unbind();
    window_.reset();
}

// Gives the window back to its class's procedure, so that no message reaches this
// object while it is taken apart.
void TWinControl::Unbind() {
    // Comes first, since removing the tool needs the window handle that identifies it.
    UpdateTool(true);
    SetWindowLongPtrA(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defaultProc_));
    SetWindowLongPtrA(window_.get(), GWLP_USERDATA, 0);
}

TWinControl* TWinControl::FindControl(HWND window) {
    // The class procedure shows whether the window belongs to a control. The user data of other
    // windows may hold something else and must not be read as an object pointer.
    if (!window || GetClassLongPtrA(window, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&InitWndProc)) return nullptr;
    return reinterpret_cast<TWinControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TWinControl::InitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TWinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE find no object and get the default treatment below.
    if (!self && msg == WM_NCCREATE) {
        self = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        // Set this early so that handlers running during creation already find window_ filled.
        self->window_.reset(hwnd);
    }
    if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    // An exception must not leave the window procedure, since its caller is the system; it is
    // reported here and the message ends with the result it has so far.
    try {
        self->WndProc(message);
    } catch (...) {
        HandleException(self);
    }
    if (msg == WM_NCDESTROY) {
        // Destroyed from outside (with its parent or owner window): forget the window.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        // release() and not reset(): the system is already destroying the window, so it must not
        // be destroyed a second time.
        self->window_.release();
        self->hasTool_ = false;
    }
    return message.Result;
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // The sender's handle is in LParam. A command from a menu has 0 there, finds no
            // control and goes on to the normal handling.
            if (Reflect(reinterpret_cast<HWND>(message.LParam), message)) return;
            break;
        case WM_NOTIFY:
            if (Reflect(reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom, message)) return;
            break;
        case WM_DRAWITEM:
            if (Reflect(reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->hwndItem, message)) return;
            break;
        case WM_PAINT:
            PaintWithControls(message);
            return;
        case WM_WINDOWPOSCHANGED:
            DefaultHandler(message);
            // Keeps the fields in step when the window is moved or sized by something other than
            // SetBounds.
            UpdateBoundsFromWindow();
            return;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            if (RouteMouse(message)) return;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
            KeyMessage(message);
            return;
        case WM_SETFOCUS:
            DefaultHandler(message);
            DoEnter();
            return;
        case WM_KILLFOCUS:
            DefaultHandler(message);
            DoExit();
            return;
        default:
            break;
    }
    TControl::Dispatch(message);
}

// The windowless child that holds the capture through this window, or else the
// topmost visible and enabled one under the mouse, gets the message in its own
// coordinates.
bool TWinControl::RouteMouse(TMessage& message) {
    const int x = GET_X_LPARAM(message.LParam), y = GET_Y_LPARAM(message.LParam);
    TControl* target = nullptr;
    // While this window has the capture, position does not matter: the message goes to the child
    // holding it, or stays with this control.
    if (GetCapture() == window_.get()) {
        if (captureControl && captureControl != this && captureControl->Parent() == this) target = captureControl;
    } else {
        // Runs backwards, from the topmost child down. Windowed children are passed over because
        // the system sends them their mouse messages directly.
        for (auto it = controls_.rbegin(); it != controls_.rend() && !target; ++it) {
            TControl* c = *it;
            const RECT r = c->BoundsRect();
            if (!dynamic_cast<TWinControl*>(c) && c->Visible() && c->Enabled() && PtInRect(&r, POINT{x, y})) target = c;
        }
    }
    if (!target) return false;
    // Moves the point into the child's coordinates: (30, 40) over a child at (20, 25) arrives as
    // (10, 15).
    message.Result = target->Perform(message.Msg, message.WParam, MAKELPARAM(x - target->Left(), y - target->Top()));
    return true;
}

void TWinControl::KeyMessage(TMessage& message) {
    // Bit 30 tells whether the key was already down before this message, which for a key press
    // means auto-repeat.
    keyRepeated_ = (message.LParam >> 30) & 1;
    if (message.Msg == WM_CHAR) {
        char key = static_cast<char>(message.WParam);
        KeyPress(key);
        // A handler swallows the key by setting it to 0; any other value, changed or not, is
        // passed on to the window.
        if (key == 0) return;
        // Through unsigned char, so that a character such as 0xE9 is not sign-extended when char
        // is signed.
        message.WParam = static_cast<unsigned char>(key);
    } else {
        WORD key = static_cast<WORD>(message.WParam);
        if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN)
            KeyDown(key, keyShift());
        else
            KeyUp(key, keyShift());
        if (key == 0) return;
        message.WParam = key;
    }
    DefaultHandler(message);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::DefaultHandler(TMessage& message) {
    // A child asks its parent for its colours, and the parent reflects the question here. The text
    // and background colours are set in the child's DC, and the returned brush fills the
    // background.
    if (message.Msg >= CN_CTLCOLORMSGBOX && message.Msg <= CN_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        message.Result = reinterpret_cast<LRESULT>(BrushHandle());
        return;
    }
    // Reflected messages mean nothing to the system class's procedure, and without a window there
    // is none to call, so both end with 0.
    if (message.Msg >= CN_BASE || !window_) {
        message.Result = 0;
        return;
    }
    message.Result = CallWindowProcA(defaultProc_, window_.get(), message.Msg, message.WParam, message.LParam);
}

bool TWinControl::Reflect(HWND child, TMessage& message) {
    TWinControl* control = FindControl(child);
    // A child found here takes the message for good: the parent's own handling is skipped even if
    // the child ignores it. A WM_NOTIFY from an up-down thus reaches TUpDown::Dispatch as
    // CN_NOTIFY.
    if (!control || control == this) return false;
    message.Result = control->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return true;
}

// The window paints itself, then the graphic controls on it paint over it.
void TWinControl::PaintWithControls(TMessage& message) {
    auto graphic = [](TControl* c) { return c->Visible() && dynamic_cast<TGraphicControl*>(c); };
    if (std::none_of(controls_.begin(), controls_.end(), graphic)) {
        DefaultHandler(message);
        return;
    }
    vcl::unique_hrgn update(CreateRectRgn(0, 0, 0, 0));
    // Copied before DefaultHandler paints, because painting validates the window and empties its
    // update region.
    GetUpdateRgn(window_.get(), update.get(), FALSE);
    DefaultHandler(message);
    vcl::unique_hdc_window dc(window_.get());
    for (TControl* control : controls_) {
        if (!graphic(control)) continue;
        RECT r = control->BoundsRect();
        if (!RectInRegion(update.get(), &r)) continue;
        const int saved = SaveDC(dc.get());
        SelectClipRgn(dc.get(), update.get());
        // Clipping comes before the origin moves, since these coordinates are still the parent's.
        // Afterwards the control paints from (0, 0), and RestoreDC undoes both for the next one.
        IntersectClipRect(dc.get(), r.left, r.top, r.right, r.bottom);
        SetViewportOrgEx(dc.get(), r.left, r.top, nullptr);
        static_cast<TGraphicControl*>(control)->PaintControl(dc.get());
        RestoreDC(dc.get(), saved);
    }
}

void TWinControl::UpdateBoundsFromWindow() {
    RECT r;
    GetWindowRect(window_.get(), &r);
    // A child's position is relative to its parent's client area: if that starts at screen point
    // (100, 200), a window at (110, 220) gets Left 10 and Top 20. Other windows keep screen
    // coordinates.
    if (GetWindowLongPtrA(window_.get(), GWL_STYLE) & WS_CHILD)
        MapWindowPoints(HWND_DESKTOP, GetParent(window_.get()), reinterpret_cast<POINT*>(&r), 2);
    // ApplyBounds and not SetBounds, which would move the window again.
    ApplyBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent()) return;
    // An existing window moves along to a parent that has one. Otherwise it is destroyed with its
    // state saved, to be created again when needed.
    if (window_) {
        if (parent && parent->HandleAllocated())
            ::SetParent(window_.get(), parent->Handle());
        else
            DestroyWnd();
    }
    // Must run while Parent() is still the old parent, whose list it changes.
    if (Parent()) LeaveTabList();
    TControl::SetParent(parent);
    if (parent) {
        parent->tabList_.push_back(this);
        // Applies an order set while there was no parent; -1 means that none is waiting.
        if (pendingTabOrder_ >= 0) SetTabOrder(pendingTabOrder_);
        pendingTabOrder_ = -1;
    }
    if (parent && parent->HandleAllocated()) HandleNeeded();
}

void TWinControl::LeaveTabList() {
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!Parent()) {
        pendingTabOrder_ = value;
        return;
    }
    // Taken out first, so that the position counts among the others: in A, B, C, moving A to 5 is
    // limited to 2 and gives B, C, A.
    LeaveTabList();
    auto& list = Parent()->tabList_;
    list.insert(list.begin() + std::clamp(value, 0, static_cast<int>(list.size())), this);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (!CanResize(width, height)) return;
    const bool resized = width != Width() || height != Height();
    // The fields are set before the window moves. The WM_WINDOWPOSCHANGED that follows then finds
    // the same size, and the resize event is not raised twice.
    SetBoundsFields(left, top, width, height);
    if (window_) SetWindowPos(window_.get(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    if (resized) NotifyResize();
}

void TWinControl::SetVisible(bool visible) {
    SetVisibleField(visible);
    // SW_SHOWNA shows the window without activating it.
    if (window_) ShowWindow(window_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (window_) EnableWindow(window_.get(), enabled);
}

AnsiString TWinControl::GetText() const {
    if (!window_) return text_;
    // One more than the length, for the terminating zero: "abc" needs 4 bytes, and the copied
    // count of 3 then cuts the string back.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(window_.get())) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window_.get(), text.data(), static_cast<int>(text.size()))));
    return AnsiString(std::move(text));
}

void TWinControl::SetText(const AnsiString& text) {
    text_ = text;
    if (window_) SetWindowTextA(window_.get(), text.c_str());
}

int TWinControl::ClientWidth() const {
    // Without a window there are no borders to measure, so the full width stands in.
    if (!window_) return Width();
    RECT r;
    GetClientRect(window_.get(), &r);
    return r.right;
}

int TWinControl::ClientHeight() const {
    if (!window_) return Height();
    RECT r;
    GetClientRect(window_.get(), &r);
    return r.bottom;
}

void TWinControl::Invalidate() {
    if (window_) InvalidateRect(window_.get(), nullptr, TRUE);
}

void TWinControl::Repaint() {
    Invalidate();
    if (window_) UpdateWindow(window_.get());
}

void TWinControl::SetColor(TColor color) {
    // Drops the brush of the old colour; BrushHandle makes a new one at the next use.
    brush_.reset();
    TControl::SetColor(color);
}

void TWinControl::EraseBackground(TMessage& message) {
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(reinterpret_cast<HDC>(message.WParam), &r, BrushHandle());
    // A nonzero result tells the system that the background has been erased.
    message.Result = 1;
}

HBRUSH TWinControl::BrushHandle() {
    if (!brush_) brush_.reset(CreateSolidBrush(ColorToRGB(Color())));
    return brush_.get();
}

void TWinControl::SetTabStop(bool value) {
    tabStop_ = value;
    // Without a window the field is enough, since CreateParams reads it; an existing window has
    // its style bit changed in place.
    if (!window_) return;
    LONG_PTR style = GetWindowLongPtrA(window_.get(), GWL_STYLE);
    SetWindowLongPtrA(window_.get(), GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

void TWinControl::SetFocus() {
    ::SetFocus(Handle());
}

bool TWinControl::Focused() const {
    return window_ && GetFocus() == window_.get();
}

void TWinControl::FontChanged() {
    if (window_) SendMessageA(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

void TWinControl::BringToFront() {
    // Moves the control in the parent's list as well as the window in the system's stacking order,
    // so that the two agree.
    TControl::BringToFront();
    if (window_) SetWindowPos(window_.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
