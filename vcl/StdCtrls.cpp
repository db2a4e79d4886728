/*
 * Wraps the system's BUTTON and EDIT window classes as controls and adds a label painted on its
 * parent. State set before a window exists is held in fields and reaches the window later:
 * read-only through CreateParams, the check mark through CreateWnd. User actions come back as
 * CN_COMMAND notifications, which Dispatch turns into Clicked or Change, and these lead to OnClick
 * and OnChange. The memo also keeps its text as a list of lines, and its Dispatch decides when
 * that list must be read again.
 */
#include "vcl/StdCtrls.h"

#include <utility>
#include <vector>

// ---- TButtonControl ----

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
    // The button class captures the mouse and reports clicks itself.
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetTabStop(true);
}

void TButtonControl::ButtonParams(TCreateParams& params, DWORD buttonStyle) {
    TWinControl::CreateParams(params);
    params.SubClassOf = "BUTTON";
    params.Style |= buttonStyle;
}

// StoreChecked sends nothing while there is no window, so a check set early is shown here. A new
// button window starts unchecked, which is why false needs no message.
void TButtonControl::CreateWnd() {
    TWinControl::CreateWnd();
    if (checked_) SendMessageA(Handle(), BM_SETCHECK, BST_CHECKED, 0);
}

void TButtonControl::Dispatch(TMessage& message) {
    if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == BN_CLICKED) {
        Clicked();
        return;
    }
    TWinControl::Dispatch(message);
}

void TButtonControl::StoreChecked(bool checked) {
    checked_ = checked;
    if (HandleAllocated()) SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- TButton ----

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
    SetBoundsFields(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& params) {
    ButtonParams(params, BS_PUSHBUTTON);
}

void TButton::Click() {
    TWinControl* top = Parent();
    while (top && top->Parent()) top = top->Parent();
    // Sent to the outermost parent before OnClick runs, so a result chosen by the handler comes
    // last. Without a parent just OnClick runs.
    if (top) top->Perform(CM_MODALRESULT, static_cast<WPARAM>(modalResult_));
    TButtonControl::Click();
}

// ---- TCheckBox, TRadioButton ----

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetBoundsFields(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& params) {
    // BS_CHECKBOX does not toggle itself on a click: Clicked calls SetChecked, and StoreChecked
    // then moves the mark, so checked_ and the window stay in step.
    ButtonParams(params, BS_CHECKBOX);
}

void TCheckBox::SetChecked(bool value) {
    // This also ends the recursion when an OnClick handler sets the same value again, because the
    // value is stored before Click runs.
    if (value == checked_) return;
    StoreChecked(value);
    Click();
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetBoundsFields(0, 0, 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& params) {
    ButtonParams(params, BS_RADIOBUTTON);
}

void TRadioButton::SetChecked(bool value) {
    if (value == checked_) return;
    StoreChecked(value);
    if (!value) return;
    if (TWinControl* parent = Parent()) {
        // BS_RADIOBUTTON leaves the other buttons' marks alone, so the group is formed here from
        // the direct children of one parent. Two independent groups need two parents, such as two
        // group boxes.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
            if (sibling && sibling != this) sibling->StoreChecked(false);
        }
    }
    Click();
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {
    SetBoundsFields(0, 0, 185, 105);
}

void TGroupBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.SubClassOf = "BUTTON";
    params.Style |= BS_GROUPBOX | WS_CLIPCHILDREN;
}

void TGroupBox::Dispatch(TMessage& message) {
    if (message.Msg == WM_ERASEBKGND)
        EraseBackground(message);
    else
        TWinControl::Dispatch(message);
}

// ---- TLabel ----

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBoundsFields(0, 0, 65, 13);
}

void TLabel::SetText(const AnsiString& text) {
    if (text == text_) return;
    text_ = text;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
    transparent_ = value;
    Invalidate();
}

void TLabel::FontChanged() {
    AdjustBounds();
    Invalidate();
}

void TLabel::AdjustBounds() {
    if (!autoSize_) return;
    // A null window gives the screen's context, so no window of the parent is needed. font is
    // declared after dc and so is destroyed first, while dc still exists.
    vcl::unique_hdc_window dc(nullptr);
    vcl::unique_select_object font(dc.get(), Font()->Handle());
    RECT r{0, 0, 0, 0};
    // A blank stands in for empty text so that the label keeps the height of one line.
    const AnsiString text = text_.IsEmpty() ? AnsiString(" ") : text_;
    DrawTextA(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | DT_EXPANDTABS);
    // With left 100, width 50 and a new text width of 30, a right-aligned label moves to 100 + 50
    // - 30 = 120 and still ends at 150.
    const int left = alignment_ == taRightJustify ? Left() + Width() - r.right : Left();
    SetBounds(left, Top(), r.right, r.bottom);
}

void TLabel::PaintControl(HDC dc) {
    RECT r{0, 0, Width(), Height()};
    if (!transparent_) {
        vcl::unique_hbrush background(CreateSolidBrush(ColorToRGB(Color())));
        FillRect(dc, &r, background.get());
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Enabled() ? ColorToRGB(Font()->Color()) : GetSysColor(COLOR_GRAYTEXT));
    vcl::unique_select_object font(dc, Font()->Handle());
    const UINT align = alignment_ == taRightJustify ? DT_RIGHT : alignment_ == taCenter ? DT_CENTER : DT_LEFT;
    DrawTextA(dc, text_.c_str(), -1, &r, DT_EXPANDTABS | align);
}

// ---- TCustomEdit, TEdit ----

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetControlStyle({csClickEvents, csSetCaption, csDoubleClicks});  // the edit class captures the mouse itself
    SetTabStop(true);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.SubClassOf = "EDIT";
    params.ExStyle |= WS_EX_CLIENTEDGE;
    if (readOnly_) params.Style |= ES_READONLY;
}

void TCustomEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    if (HandleAllocated()) SendMessageA(Handle(), EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetText(const AnsiString& text) {
    if (text == GetText()) return;
    TWinControl::SetText(text);
    if (!HandleAllocated()) Change();
}

void TCustomEdit::Dispatch(TMessage& message) {
    if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == EN_CHANGE) {
        Change();
        return;
    }
    TWinControl::Dispatch(message);
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {
    SetBoundsFields(0, 0, 121, 21);
}

void TEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_AUTOHSCROLL;
}

// ---- TMemo ----

namespace {

// Appends the lines of `text` to `lines`: each ends at CR LF or at the end of the text.
void splitLines(const std::string& text, std::vector<AnsiString>& lines) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        // Past the end this stops the loop, so "a\r\nb" gives a and b, and "a\r\n" gives just a,
        // with no empty line after it. A lone CR or LF stays inside its line.
        start = end + 2;
    }
}

}  // namespace

// The memo's lines, kept beside its text: Add appends to both, so that a line costs the
// same however long the text is. When the text changes in any other way (SetText, the
// user's typing), the list is read back from the text once, when next needed.
class TMemo::TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TMemo* memo) : memo_(memo) {}
    int Count() const override { return static_cast<int>(Lines().size()); }
    AnsiString Strings(int index) const override { return Lines().at(static_cast<size_t>(index)); }

    int Add(const AnsiString& s) override {
        // Called for its effect: it brings lines_ and open_ up to date before the append, since
        // open_ decides whether a line break must come first.
        Lines();
        // A last line without its line break gets one first.
        const AnsiString added = (open_ ? AnsiString("\r\n") : AnsiString()) + s + "\r\n";
        // Line breaks within s make several entries, and an empty s makes one empty line.
        splitLines(s.str() + "\r\n", lines_);
        open_ = false;
        if (memo_->HandleAllocated()) {
            // Replacing the empty selection at the end moves the caret, and the view, there.
            HWND window = memo_->Handle();
            const int end = GetWindowTextLengthA(window);
            // EM_REPLACESEL reports EN_CHANGE before it returns. The flag lets Edited pass over
            // that one report; otherwise an Add would cause the whole text to be read again.
            appending_ = true;
            SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(end), end);
            SendMessageA(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
            appending_ = false;
        } else {
            // Written to the field directly, because SetText would mark the list as out of date.
            memo_->text_ += added;
            memo_->Change();
        }
        return Count() - 1;
    }

    void Clear() override { memo_->SetText(""); }

    // The text was set.
    void TextChanged() { known_ = false; }
    // The window reports a change of its text: the first report during Add is Add's own.
    void Edited() {
        if (!std::exchange(appending_, false)) known_ = false;
    }

private:
    // The lines, read from the text when it changed in another way.
    const std::vector<AnsiString>& Lines() const {
        if (!known_) {
            const std::string text = memo_->GetText().str();
            lines_.clear();
            splitLines(text, lines_);
            // "a" is open, "a\r\n" is not, and neither is an empty text. The size test keeps
            // size() - 2 from wrapping below zero.
            open_ = !text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0);
            known_ = true;
        }
        return lines_;
    }

    TMemo* memo_;
    mutable std::vector<AnsiString> lines_;
    mutable bool known_ = true;  // lines_ and open_ match the text
    mutable bool open_ = false;  // the text's last line lacks its line break
    bool appending_ = false;
};

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), lines_(std::make_unique<TMemoStrings>(this)) {
    SetBoundsFields(0, 0, 185, 89);
}

// Defined here because the unique_ptr needs the complete TMemoStrings to delete it.
TMemo::~TMemo() = default;

TStrings* TMemo::Lines() const {
    return lines_.get();
}

void TMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
}

void TMemo::CreateWnd() {
    TCustomEdit::CreateWnd();
    // Zero raises the limit on typed text from the default of about 32K characters to the largest
    // the control allows. A new window starts with the default again.
    SendMessageA(Handle(), EM_LIMITTEXT, 0, 0);
}

void TMemo::SetText(const AnsiString& text) {
    // Marked first, because the call below can run OnChange, and its handler may read Lines().
    lines_->TextChanged();
    TCustomEdit::SetText(text);
}

void TMemo::Dispatch(TMessage& message) {
    if (message.Msg == WM_SETTEXT)
        lines_->TextChanged();
    else if (message.Msg == CN_COMMAND && HIWORD(message.WParam) == EN_CHANGE)
        lines_->Edited();
    TCustomEdit::Dispatch(message);
}
