// StdCtrls.h - the standard controls: buttons, check boxes, radio buttons, group
// boxes, labels, edit boxes and memos.
//
//   cbWatchdog->OnClick = Bind(this, &TfrmMain::edtTestSecChange);
//   cbWatchdog->SetChecked(false);   // fires OnClick when the value changes
//   Memo1->Lines()->Add("OK....");   // appended as one line; the view stays at the end
#pragma once

#include "vcl/Controls.h"

#include <memory>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// Base of the controls of the system's BUTTON class.
class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* owner);

protected:
    // CreateParams of a button of the given BS_ style.
    void ButtonParams(TCreateParams& params, DWORD buttonStyle);
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;
    // The user clicked the button.
    virtual void Clicked() = 0;
    // Stores the check state and shows it.
    void StoreChecked(bool checked);
    bool checked_ = false;
};

class TButton : public TButtonControl {
public:
    explicit TButton(TComponent* owner);
    // Sets the parent form's ModalResult to the button's (CM_MODALRESULT), then runs
    // OnClick. The program may press a hidden or disabled button this way.
    void Click() override;
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }

protected:
    void CreateParams(TCreateParams& params) override;
    void Clicked() override { Click(); }

private:
    TModalResult modalResult_ = mrNone;
};

class TCheckBox : public TButtonControl {
public:
    explicit TCheckBox(TComponent* owner);
    bool Checked() const { return checked_; }
    // Fires OnClick when the value changes, whoever changes it.
    void SetChecked(bool value);

protected:
    void CreateParams(TCreateParams& params) override;
    void Clicked() override { SetChecked(!checked_); }
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* owner);
    bool Checked() const { return checked_; }
    // Checking turns off the other radio buttons of the same parent (without their
    // OnClick) and fires this button's OnClick; unchecking fires nothing.
    void SetChecked(bool value);

protected:
    void CreateParams(TCreateParams& params) override;
    void Clicked() override { SetChecked(true); }
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);

protected:
    void CreateParams(TCreateParams& params) override;
    // The button class leaves a group box's background unpainted.
    void Dispatch(TMessage& message) override;
};

// A text drawn by its parent; by default it sizes itself to its text (AutoSize) and
// fills its background with its colour (not Transparent).
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    void SetText(const AnsiString& text) override;
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    void PaintControl(HDC dc) override;

protected:
    void FontChanged() override;

private:
    // Fits the bounds to the text; a right-aligned label keeps its right edge.
    void AdjustBounds();

    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    bool transparent_ = false;
};

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* owner);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // A different text fires OnChange (through the window's change notification, or at
    // once while there is no window).
    void SetText(const AnsiString& text) override;

    TNotifyEvent OnChange;

protected:
    void CreateParams(TCreateParams& params) override;
    void Dispatch(TMessage& message) override;
    virtual void Change();

private:
    bool readOnly_ = false;
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* owner);

protected:
    void CreateParams(TCreateParams& params) override;
};

// A multi-line edit box whose Lines() each end with CR LF in its text. Lines()->Add
// appends at the end of the text and keeps the list of lines in memory.
class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* owner);
    ~TMemo() override;
    TStrings* Lines() const;
    void SetText(const AnsiString& text) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;

private:
    class TMemoStrings;
    std::unique_ptr<TMemoStrings> lines_;
};
