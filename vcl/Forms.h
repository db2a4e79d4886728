// Forms.h - top-level windows (TForm) and the application (the global Application).
//
//   Application->Initialize();
//   Application->SetTitle("Pellam");
//   Application->CreateForm(&frmMain);   // the first form becomes the main form
//   Application->Run();                   // until the main form closes
//
// A form's window class is its C++ class name (ClassName()); its window is owned by
// the application's hidden window unless CreateParams says otherwise. Forms are made
// through Application->CreateForm or Create<T>(owner), which run OnCreate after the
// constructor.
#pragma once

#include "vcl/Controls.h"

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = Set<TBorderIcon>;
using TCloseEvent = TClosure<TObject*, TCloseAction&>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Runs OnCreate; an exception it raises goes to Application->HandleException.
    void AfterConstruction() override;

    // Shows the form: OnShow, then the window appears (maximised, centred as set).
    void Show() override;
    void Hide() override { SetVisible(false); }
    void SetVisible(bool visible) override;
    // Closes the form: in a modal loop it only sets ModalResult to mrCancel; otherwise
    // OnClose decides (caHide by default): the main form's close ends the application.
    void Close();
    // Shows the form and runs a message loop until ModalResult is set (or the
    // application terminates, giving mrCancel); other windows of the thread are
    // disabled meanwhile, but timers and Synchronize calls keep running.
    // REQUIRES: the form is not visible.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }
    // Deletes the form once the current message has been handled.
    void Release();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }  // before the window exists
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons value) { borderIcons_ = value; }  // before the window exists
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition value) { position_ = value; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState value);
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;

protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    virtual void DoClose(TCloseAction& action);

private:
    void CloseModal();
    void FrameStyle(DWORD& style, DWORD& exStyle) const;
    SIZE FrameSize() const;
    void CallEvent(const TNotifyEvent& event);

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
};

// The parent form of a control (the control itself when it is a form), or null.
TForm* GetParentForm(TControl* control);

using TExceptionEvent = TClosure<TObject*, Exception&>;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize() { Handle(); }
    // The application's hidden top-level window, owner of the forms.
    HWND Handle();
    // The tooltip window that shows the controls' hints (made on first use).
    HWND HintWindow();
    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& title);
    AnsiString ExeName() const;

    // Creates a form owned by the application, stores it in *reference before its
    // OnCreate runs, and makes the first form the main form.
    template <class T>
    void CreateForm(T** reference) {
        *reference = nullptr;
        T* form = new T(this);
        *reference = form;
        form->AfterConstruction();
        if (!mainForm_) {
            form->HandleNeeded();
            mainForm_ = form;
        }
    }
    TForm* MainForm() const { return mainForm_; }
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool value) { showMainForm_ = value; }

    // Shows the main form (unless ShowMainForm is off) and runs the message loop until
    // Terminate; returns at once without a main form.
    void Run();
    // Ends the message loops: posts WM_QUIT; Terminated() once a loop has taken it.
    void Terminate() { PostQuitMessage(0); }
    bool Terminated() const { return terminated_; }
    // Handles every waiting message, then returns.
    void ProcessMessages();
    // Handles one message, or waits for one when none is waiting.
    void HandleMessage();

    // The exception display: OnException when set, else ShowException.
    // REQUIRES: called inside a catch block.
    void HandleException(TObject* sender);
    // A message box with the exception's message, captioned with the title.
    void ShowException(const Exception& e);
    int MessageBox(const char* text, const char* caption, int flags = MB_OK);

    TExceptionEvent OnException;

private:
    friend class TForm;
    bool ProcessMessage();

    vcl::unique_hwnd window_;
    vcl::unique_hwnd hintWindow_;
    AnsiString title_;
    TForm* mainForm_ = nullptr;
    bool showMainForm_ = true;
    bool terminated_ = false;
};

extern TApplication* Application;
