/*
 * Runs forms and the application around them. Run and ShowModal both loop over
 * TApplication::HandleMessage, which hands window messages on and so reaches TForm::Dispatch; both
 * loops end on the terminated_ flag, and a modal one also on modalResult_. Close does not end a
 * modal form directly but leaves a result that the modal loop puts to OnClose. Exceptions from
 * events and from the main loop go to TApplication::HandleException. Forms reach back into the
 * global Application for their owner window and the main form, so it has to outlive them.
 */
#include "vcl/Forms.h"

#include "vcl/SysUtils.h"

#include <commctrl.h>

#include <vector>

namespace {

HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

// Records just the windows that it disables itself. With nested modal forms, those that an outer
// one disabled are skipped here and stay disabled when the inner one closes.
BOOL CALLBACK disableWindow(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

}  // namespace

// ---- TForm ----

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    SetVisibleField(false);
    SetBoundsFields(0, 0, 320, 240);
}

TForm::~TForm() {
    Destroying();
    // Application would otherwise keep a pointer to a deleted form.
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

void TForm::AfterConstruction() {
    CallEvent(OnCreate);
}

// An exception in the event is reported and not passed on, so the caller finishes its work: a form
// whose OnShow fails is still shown.
void TForm::CallEvent(const TNotifyEvent& event) {
    if (!event) return;
    try {
        event(this);
    } catch (...) {
        Application->HandleException(this);
    }
}

// Used by both CreateParams and FrameSize, so the frame computed before the window exists matches
// the one it gets.
void TForm::FrameStyle(DWORD& style, DWORD& exStyle) const {
    style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    exStyle = 0;
    switch (borderStyle_) {
        case bsNone:
            style |= WS_POPUP;
            break;
        case bsSingle:
        case bsToolWindow:
            style |= WS_CAPTION | WS_BORDER;
            break;
        case bsSizeable:
        case bsSizeToolWin:
            style |= WS_CAPTION | WS_THICKFRAME;
            break;
        case bsDialog:
            style |= WS_POPUP | WS_CAPTION;
            exStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            break;
    }
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) exStyle |= WS_EX_TOOLWINDOW;
    // The minimize and maximize boxes depend on the system menu, and dialogs get neither:
    // bsSizeable with biSystemMenu and biMinimize adds WS_SYSMENU and WS_MINIMIZEBOX, bsDialog
    // with the same icons just WS_SYSMENU.
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        style |= WS_SYSMENU;
        if (borderStyle_ != bsDialog && borderIcons_.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
        if (borderStyle_ != bsDialog && borderIcons_.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
    }
    if (formStyle_ == fsStayOnTop) exStyle |= WS_EX_TOPMOST;
}

void TForm::CreateParams(TCreateParams& params) {
    params.Caption = text_;
    FrameStyle(params.Style, params.ExStyle);
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    // The style has no WS_CHILD, so Windows takes this as the owner of the form and not as a
    // parent that clips it.
    params.WndParent = Application->Handle();
    params.WinClassName = ClassName();
}

void TForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_CLOSE:
            // Not passed on, because the default handling of WM_CLOSE would destroy the window
            // before OnClose has its say.
            Close();
            return;
        case CM_RELEASE:
            // The object is gone after this line, so the method must return without touching a
            // member.
            delete this;
            return;
        case CM_MODALRESULT:
            // A value other than mrNone makes ShowModal's loop call CloseModal on its next turn.
            modalResult_ = static_cast<TModalResult>(message.WParam);
            return;
        case WM_ERASEBKGND:
            EraseBackground(message);
            return;
        default:
            TWinControl::Dispatch(message);
    }
}

void TForm::SetVisible(bool visible) {
    if (!visible) {
        if (!Visible()) return;
        SetVisibleField(false);
        if (!HandleAllocated()) return;
        CallEvent(OnHide);
        ShowWindow(Handle(), SW_HIDE);
        return;
    }
    HWND window = Handle();
    // Field and window must both say visible to skip the rest; a form marked visible whose window
    // is not yet shown goes on.
    if (Visible() && IsWindowVisible(window)) return;
    SetVisibleField(true);
    CallEvent(OnShow);
    // Centred after OnShow, so a size set in that event counts. A 320 x 240 form on a 1920 x 1080
    // screen goes to (1920 - 320) / 2 = 800 and (1080 - 240) / 2 = 420.
    if (position_ == poScreenCenter && windowState_ != wsMaximized)
        SetBounds((GetSystemMetrics(SM_CXSCREEN) - Width()) / 2, (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2,
                  Width(), Height());
    ShowWindow(window, windowState_ == wsMaximized   ? SW_SHOWMAXIMIZED
                       : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                     : SW_SHOWNORMAL);
}

void TForm::Show() {
    SetVisible(true);
    // Also brings a form to the front that was already visible, for which SetVisible returned
    // early.
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TForm::Close() {
    if (modal_) {
        // Leaves the rest to ShowModal's loop, where CloseModal calls OnClose; calling it here as
        // well would run the event twice.
        modalResult_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // For the main form every action but caNone ends the application, caMinimize included.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

// Asks OnClose whether the modal result may stand. caNone or an exception resets it to mrNone,
// which keeps the loop running; hiding is left to ShowModal.
void TForm::CloseModal() {
    TCloseAction action = caHide;
    try {
        DoClose(action);
    } catch (...) {
        modalResult_ = mrNone;
        Application->HandleException(this);
        return;
    }
    if (action == caNone)
        modalResult_ = mrNone;
    else if (action == caFree)
        Release();
}

TModalResult TForm::ShowModal() {
    if (Visible() || modal_) throw Exception("Cannot make a visible window modal");
    if (GetCapture()) ReleaseCapture();
    HWND active = GetActiveWindow();
    std::vector<HWND> disabled;
    // Runs before Show, while this form is still hidden, so the form does not disable itself.
    EnumThreadWindows(GetCurrentThreadId(), disableWindow, reinterpret_cast<LPARAM>(&disabled));
    modal_ = true;
    modalResult_ = mrNone;
    auto restore = [&] {
        Hide();
        for (HWND window : disabled) EnableWindow(window, TRUE);
        if (active) SetActiveWindow(active);
        modal_ = false;
    };
    try {
        Show();
        do {
            Application->HandleMessage();
            // Termination comes first and leaves the loop without asking OnClose, so a form cannot
            // hold the application open by answering caNone.
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        } while (modalResult_ == mrNone);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return modalResult_;
}

void TForm::Release() {
    // Posted and not deleted on the spot, so the code that called Release can still use the form
    // until a message loop takes the message. ShowModal needs this after caFree, as it still hides
    // the form and returns its result.
    PostMessageA(Handle(), CM_RELEASE, 0, 0);
}

void TForm::SetFormStyle(TFormStyle value) {
    formStyle_ = value;
    if (HandleAllocated())
        SetWindowPos(Handle(), value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TForm::WindowState() const {
    HWND window = WindowIfAllocated();
    // A visible window is asked for its real state, which the user may have changed; otherwise the
    // stored value is the one that SetVisible will apply.
    if (!window || !IsWindowVisible(window)) return windowState_;
    return IsZoomed(window) ? wsMaximized : IsIconic(window) ? wsMinimized : wsNormal;
}

void TForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    if (HandleAllocated() && IsWindowVisible(Handle()))
        ShowWindow(Handle(), value == wsMaximized ? SW_MAXIMIZE : value == wsMinimized ? SW_MINIMIZE : SW_RESTORE);
}

SIZE TForm::FrameSize() const {
    DWORD style, exStyle;
    FrameStyle(style, exStyle);
    RECT r{0, 0, 0, 0};
    // Growing an empty client area leaves the frame alone: edges of -8 and 8 give a width of 16.
    // FALSE means that no menu is counted.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int TForm::ClientWidth() const {
    return HandleAllocated() ? TWinControl::ClientWidth() : Width() - FrameSize().cx;
}

int TForm::ClientHeight() const {
    return HandleAllocated() ? TWinControl::ClientHeight() : Height() - FrameSize().cy;
}

void TForm::SetClientWidth(int value) {
    // Width less client width is the frame: at width 336 and client width 320, asking for 400 sets
    // 416.
    SetWidth(value + Width() - ClientWidth());
}

void TForm::SetClientHeight(int value) {
    SetHeight(value + Height() - ClientHeight());
}

TForm* GetParentForm(TControl* control) {
    while (control && control->Parent()) control = control->Parent();
    // Null for a null control, and also when the outermost parent is not a form.
    return dynamic_cast<TForm*>(control);
}

// ---- TApplication ----

namespace {

LRESULT CALLBACK applicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_CLOSE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Closing the application's window closes the main form, never the window itself.
    try {
        if (TForm* form = Application->MainForm()) form->Close();
    } catch (...) {
        Application->HandleException(Application);
    }
    return 0;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    // Both hooks look Application up when they are called, not while this constructor runs.
    SetExceptionDisplay([](TObject* sender) { Application->HandleException(sender); });
    SetHintWindowSource([] { return Application->HintWindow(); });
}

TApplication::~TApplication() {
    Destroying();
    // Done here in the body, while the members still exist: the destructor of an owned form reads
    // and clears mainForm_. The hooks are removed afterwards, so they still work while the
    // components go.
    DestroyComponents();
    SetHintWindowSource(nullptr);
    SetExceptionDisplay(nullptr);
}

// Creates the window on first use, with zero size and without WS_VISIBLE. The static makes the
// class registration run once per process.
HWND TApplication::Handle() {
    if (!window_) {
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = applicationProc;
            wc.hInstance = instance();
            wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
            wc.lpszClassName = "TApplication";
            return RegisterClassA(&wc) != 0;
        }();
        if (!registered) throw Exception("Cannot register the application's window class");
        window_.reset(CreateWindowExA(0, "TApplication", title_.c_str(),
                                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                      GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                      nullptr, nullptr, instance(), nullptr));
        if (!window_) throw Exception("Cannot create the application's window");
    }
    return window_.get();
}

HWND TApplication::HintWindow() {
    if (!hintWindow_) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        // When creation fails, hintWindow_ stays empty, so null is returned and the next call
        // tries again.
        hintWindow_.reset(CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                                          WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, instance(), nullptr));
    }
    return hintWindow_.get();
}

void TApplication::SetTitle(const AnsiString& title) {
    title_ = title;
    // Before the window exists the stored title is enough, as Handle creates the window with it.
    if (window_) SetWindowTextA(window_.get(), title.c_str());
}

AnsiString TApplication::ExeName() const {
    return ParamStr(0);
}

void TApplication::Run() {
    // Without a main form there is nothing to run, so the call returns at once.
    if (!mainForm_) return;
    if (showMainForm_) mainForm_->Show();
    while (!terminated_) {
        try {
            HandleMessage();
        } catch (...) {
            // Catching inside the loop keeps the application running after a failed message.
            HandleException(this);
        }
    }
}

// Takes one message if there is one and tells whether it did. WM_QUIT is not dispatched but sets
// terminated_, which ends Run and any modal loop alike.
bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    // Sleeps when the queue is empty and returns once something arrives; that message is taken by
    // the next call, so callers must loop.
    if (!ProcessMessage()) WaitMessage();
}

void TApplication::HandleException(TObject* sender) {
    std::exception_ptr current = std::current_exception();
    // Works just inside a catch block; called elsewhere there is no current exception and nothing
    // happens.
    if (!current) return;
    auto report = [&](Exception& e) {
        if (!OnException) {
            ShowException(e);
            return;
        }
        try {
            OnException(sender, e);
        } catch (...) {
            // The handler failed: the standard display shows the original exception.
            ShowException(e);
        }
    };
    // Rethrowing sorts the exception by type, so that callers can catch everything with "..." and
    // still have the message shown.
    try {
        std::rethrow_exception(current);
    } catch (Exception& e) {
        report(e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void TApplication::ShowException(const Exception& e) {
    AnsiString text = e.Message();
    // The index starts at 1, so this is the last character. Letters and digits sort above '.', so
    // "File not found" gains a full stop, while a text ending in '.' or '!' stays as it is.
    if (!text.IsEmpty() && text[text.Length()] > '.') text += ".";
    MessageBox(text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const char* text, const char* caption, int flags) {
    // The active window becomes the owner, which the box disables while it is open; without one,
    // the application's window serves.
    HWND owner = GetActiveWindow();
    return ::MessageBoxA(owner ? owner : Handle(), text, caption, static_cast<UINT>(flags));
}

namespace {
TApplication application;
}

// The address of a static object is a constant, so this pointer is set before any constructor
// runs, including that of the application itself.
TApplication* Application = &application;
