// Controls.h - visual controls: TControl, the windowless TGraphicControl (drawn by its
// parent) and TWinControl, which owns a window.
//
// A TWinControl creates its window on first use of Handle() (creating its parent's
// first; a parent creates the windows of all its children). Messages reach the virtual
// WndProc, then Dispatch, then DefaultHandler (the window class's own procedure).
// Notifications that a child window sends to its parent (WM_COMMAND, WM_NOTIFY,
// WM_xSCROLL, WM_DRAWITEM, WM_CTLCOLORxxx) come back to the child as CN_BASE + message.
// A windowed control passes the mouse messages over its windowless children on to the
// topmost enabled one under the mouse, or to the one that holds the mouse capture.
//
// Mouse, keys and focus reach the virtual MouseDown, MouseUp, MouseMove, KeyDown,
// KeyUp, KeyPress, DoEnter and DoExit, which raise the On... events. By ControlStyle:
// csCaptureMouse captures the mouse while the left button is down (the capture held
// before is released first), csClickEvents makes a left press and release inside the
// control a Click, csDoubleClicks makes a double click DblClick (without it a double
// click counts as a second press).
//
//   class TMyForm : public TForm {
//       void CreateParams(TCreateParams& params) override {
//           TForm::CreateParams(params);
//           params.Style |= WS_POPUP;
//           params.WndParent = other->Handle();
//       }
//   };
#pragma once

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <memory>
#include <vector>

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_RELEASE = CM_BASE + 1;
// A button's click sends it to its topmost parent (Perform): WParam is the button's
// modal result, which a form takes as its own.
constexpr UINT CM_MODALRESULT = CM_BASE + 2;
constexpr UINT CN_BASE = 0xBC00;
constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

enum TControlStyleItem { csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks };
using TControlStyle = Set<TControlStyleItem>;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;
using TMouseEvent = TClosure<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TClosure<TObject*, TShiftState, int, int>;
using TKeyEvent = TClosure<TObject*, WORD&, TShiftState>;
using TKeyPressEvent = TClosure<TObject*, char&>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// Modal results: the dialog box command ids.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT, mrRetry = IDRETRY,
                       mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO;

// What CreateParams fills in for the window's creation.
struct TCreateParams {
    AnsiString Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    AnsiString WinClassName;  // the window class registered for the control: its ClassName()
    AnsiString SubClassOf;    // a system class ("BUTTON") whose procedure does the default handling
    UINT ClassStyle = CS_DBLCLKS;
};

// The tooltip window that shows the windowed controls' hints comes from the function
// that the application installs (Forms does); hints show only while one is installed.
using THintWindowSource = HWND (*)();
void SetHintWindowSource(THintWindowSource source);  // null: none

class TWinControl;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // Sends a message straight to WndProc; returns its result.
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle style) { controlStyle_ = style; }
    // Whether the mouse is captured for this control (for a windowless one, through its
    // parent's window). Capturing releases the capture held before.
    bool MouseCapture() const;
    void SetMouseCapture(bool value);
    // Puts the control above its siblings.
    virtual void BringToFront();

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    virtual void Show() { SetVisible(true); }
    virtual void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are the same value: a window's text, or the control's own.
    virtual AnsiString GetText() const { return text_; }
    virtual void SetText(const AnsiString& text);
    AnsiString Caption() const { return GetText(); }
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    AnsiString Text() const { return GetText(); }

    // The hint shows in a tooltip over a windowed control while ShowHint() holds.
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& hint);
    // Whether the hint shows; follows the parent's until set (ParentShowHint).
    bool ShowHint() const;
    void SetShowHint(bool value);

    // The control's font; follows the parent's font until changed (ParentFont).
    TFont* Font() const { return font_.get(); }
    void SetFont(TFont* font) { font_->Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);

    virtual void Invalidate();
    // Invalidates the control and paints it at once.
    virtual void Repaint();
    // Runs the control's click action: OnClick.
    virtual void Click();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    virtual void WndProc(TMessage& message);
    virtual void Dispatch(TMessage& message);
    // What the control leaves to its window class; a windowless control's does nothing.
    virtual void DefaultHandler(TMessage& message) { message.Result = 0; }
    // Each raises its event.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void DblClick();
    // Asked by SetBounds before a change of bounds: may correct the size, or refuse
    // the change (false).
    virtual bool CanResize(int& width, int& height);
    // The size changed (not while loading); raises OnResize.
    virtual void Resize();

    // The font or its colour changed; redraw.
    virtual void FontChanged() { Invalidate(); }
    // The hint or whether it shows changed.
    virtual void HintChanged() {}
    void SetVisibleField(bool visible) { visible_ = visible; }
    // Repaints the part of the parent's window under this control.
    void InvalidateParentArea();
    void SetBoundsFields(int left, int top, int width, int height);
    // Stores the bounds and calls NotifyResize when the size changed.
    void ApplyBounds(int left, int top, int width, int height);
    // Resize, unless loading.
    void NotifyResize();
    AnsiString text_;

private:
    friend class TWinControl;
    void FontChange(TObject* sender);
    void ParentFontChanged();
    void ButtonDown(TMessage& message);
    void ButtonUp(TMessage& message);

    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    bool clicked_ = false;  // the left button went down with csClickEvents

    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool takingParentFont_ = false;
    TColor color_ = clBtnFace;
};

// A control without a window, drawn by its parent over the parent's window.
class TGraphicControl : public TControl {
public:
    using TControl::TControl;
    void Invalidate() override;
    // Draws the control on `dc`: the origin is the control's top-left corner and the
    // clip region lies within its bounds.
    virtual void PaintControl(HDC dc) = 0;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The control's window, created (with its parent's) on first use.
    HWND Handle();
    bool HandleAllocated() const { return static_cast<bool>(window_); }
    void HandleNeeded() { Handle(); }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    // The place among the parent's windowed children in tab order, -1 without a parent.
    // A value set without a parent takes effect when the parent is set; out-of-range
    // values are clamped.
    int TabOrder() const;
    void SetTabOrder(int value);
    void SetFocus();
    bool Focused() const;
    void BringToFront() override;

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    AnsiString GetText() const override;
    void SetText(const AnsiString& text) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    void Invalidate() override;
    void Repaint() override;
    void SetColor(TColor color) override;
    // A brush of the control's colour, owned by the control.
    HBRUSH BrushHandle();

    // The library's control behind a window, or null.
    static TWinControl* FindControl(HWND window);

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    virtual void CreateParams(TCreateParams& params);
    // Creates the window from CreateParams. Overrides call it, then send the control's
    // initial state to the new window.
    virtual void CreateWnd();
    // Saves what only the window holds, then destroys the window.
    virtual void DestroyWnd();
    void Dispatch(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;
    // Each raises its event; a key or character cleared to 0 is not passed on.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    // The window gained or lost the keyboard focus.
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the key message being handled repeats a key that is held down.
    bool KeyRepeated() const { return keyRepeated_; }
    // Answers WM_ERASEBKGND by filling the client area with the control's colour.
    void EraseBackground(TMessage& message);
    void FontChanged() override;
    void HintChanged() override;
    void DestroyHandle();
    HWND WindowIfAllocated() const { return window_.get(); }

private:
    friend class TControl;
    static LRESULT CALLBACK InitWndProc(HWND, UINT, WPARAM, LPARAM);
    void CreateHandle();
    void Unbind();
    bool Reflect(HWND child, TMessage& message);
    void PaintWithControls(TMessage& message);
    // Passes a mouse message on to a windowless child; false when none takes it.
    bool RouteMouse(TMessage& message);
    void LeaveTabList();
    void KeyMessage(TMessage& message);
    void UpdateBoundsFromWindow();
    void UpdateTool(bool remove);

    vcl::unique_hwnd window_;
    WNDPROC defaultProc_ = DefWindowProcA;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    int pendingTabOrder_ = -1;
    bool keyRepeated_ = false;
    bool hasTool_ = false;
    vcl::unique_hbrush brush_;
};
