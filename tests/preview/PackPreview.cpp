// The component gallery: every component registered on the palette, made by class
// name on a form and dressed with the sample pictures, captions and values, for
// screenshots:
//   tools/screenshot gallery.png build/x86_64/bin/pack_preview.exe
#include "SampleArt.h"

#include "TyBar.h"
#include "TyBrickTx.h"
#include "TyButtonTx.h"
#include "TyCheckBox.h"
#include "TyNumLED.h"
#include "TyPanel.h"

#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace sampleart;

const TColor kBackdrop = static_cast<TColor>(0x2C2622);
const TColor kHeading = static_cast<TColor>(0x40C4FF);
const TColor kNote = static_cast<TColor>(0xB0A8A0);

void setFaces(TyFourStateAppearance* appearance, int width, int height, TColor tint, int radius) {
    const Look looks[4] = {Raised, Sunken, Focused, Disabled};
    void (TyFourStateAppearance::*setters[4])(TBitmap*) = {
        &TyFourStateAppearance::SetRaisedBmp, &TyFourStateAppearance::SetSunkenBmp,
        &TyFourStateAppearance::SetFocusedBmp, &TyFourStateAppearance::SetDisabledBmp};
    for (int i = 0; i < 4; ++i) {
        TBitmap bmp;
        Face(bmp, width, height, looks[i], tint, radius);
        (appearance->*setters[i])(&bmp);
    }
}

void setTiles(TyThreeStateAppearance* appearance, int width, int height, TColor tint) {
    TBitmap normal, focused, disabled;
    Face(normal, width, height, Raised, tint, 5);
    Face(focused, width, height, Focused, tint, 5);
    Face(disabled, width, height, Disabled, tint, 5);
    appearance->SetNormalBmp(&normal);
    appearance->SetFocusedBmp(&focused);
    appearance->SetDisabledBmp(&disabled);
}

void setChecks(TyCheckBox* box) {
    const TCheckBoxState values[3] = {cbUnchecked, cbChecked, cbGrayed};
    TyFourStateAppearance* groups[3] = {box->Appearance()->Uncheck(), box->Appearance()->Check(),
                                        box->Appearance()->Gray()};
    const Look looks[4] = {Raised, Sunken, Focused, Disabled};
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 4; ++i) {
            TBitmap bmp;
            CheckBox(bmp, 22, looks[i], values[g]);
            groups[g]->SetBitmap(&bmp, 4 * g + i);
        }
}

void setCaptionFont(TControl* control, int size) {
    control->Font()->SetName("Arial");
    control->Font()->SetSize(size);
    control->Font()->SetStyle(TFontStyles{fsBold});
    control->Font()->SetColor(clWhite);
}

// A sample that keeps one look whatever the mouse and the keyboard do: it takes
// neither the hover, nor presses, nor the focus, and shows its look through the
// control's own hook, as a press or the focus would show it.
template <class Control>
class TLookSample : public Control {
public:
    TLookSample(TComponent* owner, Look look) : Control(owner), look_(look) {
        this->SetShowMouseOver(false);
        this->SetClicksDisabled(true);
        this->SetTabStop(false);
    }
    void ShowLook() {
        if (look_ == Sunken)
            this->ShowSunken();
        else if (look_ == Focused)
            this->ShowFocused();
    }

private:
    Look look_;
};

class TGallery : public TForm {
public:
    explicit TGallery(TComponent* owner) : TForm(owner) {
        SetCaption("Skinned component pack");
        SetColor(kBackdrop);
        SetClientWidth(kWidth);
        SetPosition(poScreenCenter);
        OnShow = Bind(this, &TGallery::FormShow);
        Label("Skinned component pack", kMargin, 16, 16, clWhite);
        Label("One of every registered component, made by its class name", kMargin, 46, 9, kNote);

        top_ = 80;
        for (const AnsiString& page : PalettePages()) {
            Section(page);
            for (TComponentClass cls : PaletteClasses(page)) Place(Make(cls->Name), cls->Name);
        }

        Section("States");
        Looks<TyButton>("TyButton");
        Looks<TyButtonTx>("TyButtonTx");
        Row();
        const std::pair<TCheckBoxState, const char*> boxes[] = {
            {cbUnchecked, "unchecked"}, {cbChecked, "checked"}, {cbGrayed, "grayed"}};
        for (const auto& [value, text] : boxes)
            dynamic_cast<TyCheckBox*>(Place(Make("TyCheckBox"), text))->SetState(value);
        Place(Make("TyCheckBox"), "disabled")->SetEnabled(false);
        Looks<TyBrick>("TyBrick");
        Looks<TyBrickTx>("TyBrickTx");
        Row();
        Place(VerticalBar(), "vertical");
        Place(Led(nledTime, "HH.MM.SS", 180, EncodeTime(12, 34, 56, 0)), "time");
        Place(Led(nledDate, "YY.MM.DD", 180, EncodeDate(2026, 12, 17)), "date");
        SetClientHeight(top_ + rowHeight_ + kMargin);
    }

private:
    static constexpr int kWidth = 860, kMargin = 28, kGap = 30;

    // The looks of a press and of the focus show once the window is there.
    void FormShow(TObject*) {
        for (const auto& show : showLooks_) show();
    }

    // Starts a new section of the gallery under the last one.
    void Section(const AnsiString& title) {
        Row();
        Label(title, kMargin, top_, 11, kHeading);
        top_ += 32;
    }

    // Starts a new row under the last one.
    void Row() {
        if (rowHeight_) top_ += rowHeight_ + 16;
        x_ = kMargin;
        rowHeight_ = 0;
    }

    // A new component of that registered class on the gallery, dressed.
    TControl* Make(const AnsiString& className) { return Adopt(CreateComponent(className, this), className); }

    // A new component on the gallery, named after its class, dressed.
    TControl* Adopt(TComponent* c, const AnsiString& className) {
        c->SetName(className.SubString(3, 100) + AnsiString(++made_));
        auto* control = dynamic_cast<TControl*>(c);
        control->SetParent(this);
        Dress(c);
        return control;
    }

    // One of `Control` in each look, a row of its own: raised, pressed (not for a
    // brick, which is never pressed), focused, disabled.
    template <class Control>
    void Looks(const AnsiString& className) {
        Row();
        const bool pressable = std::is_base_of_v<TyButton, Control>;
        Place(Make(className), pressable ? "raised" : "normal");
        for (Look look : {Sunken, sampleart::Focused}) {  // Focused alone: the form's focus test
            if (look == Sunken && !pressable) continue;
            auto* sample = new TLookSample<Control>(this, look);
            Place(Adopt(sample, className), look == Sunken ? "pressed" : "focused");
            showLooks_.push_back([sample] { sample->ShowLook(); });
        }
        Place(Make(className), "disabled")->SetEnabled(false);
    }

    // A bar standing upright: the track and the knob of the others turned on their side.
    TControl* VerticalBar() {
        auto* bar = dynamic_cast<TyBar*>(Make("TyBar"));
        TBitmap track, focused, knob;
        Track(track, 150, 32, false);
        Track(focused, 150, 32, true);
        Knob(knob, 14, 24);
        for (TBitmap* b : {&track, &focused, &knob}) Transpose(*b);
        bar->Appearance()->SetNormalBmp(&track);
        bar->Appearance()->SetFocusedBmp(&focused);
        bar->SetIndicator(&knob);
        bar->SetKind(sbVertical);
        bar->Origin()->SetXY(16, 12);
        bar->SetLength(126);
        bar->SetScrollPos(40);
        return bar;
    }

    // A LED display of a time or a date, `width` wide.
    TControl* Led(TyNumLedType type, const char* format, int width, TDateTime value) {
        auto* led = dynamic_cast<TyNumLed*>(Make("TyNumLed"));
        led->SetType(type);
        led->SetFormat(format);
        led->SetBounds(0, 0, width, 52);
        led->SetValue(value);
        return led;
    }

    // Puts the control at the next place of the row, its note under it; a row that
    // is full goes on below.
    TControl* Place(TControl* control, const AnsiString& note) {
        TLabel* label = Label(note, 0, 0, 8, kNote);
        const int cell = std::max(control->Width(), label->Width());
        if (x_ + cell > kWidth - kMargin) {
            top_ += rowHeight_ + 16;
            x_ = kMargin;
            rowHeight_ = 0;
        }
        control->SetLeft(x_ + (cell - control->Width()) / 2);
        control->SetTop(top_);
        label->SetLeft(x_ + (cell - label->Width()) / 2);
        label->SetTop(top_ + control->Height() + 8);
        rowHeight_ = std::max(rowHeight_, control->Height() + 8 + label->Height());
        x_ += cell + kGap;
        return control;
    }

    TLabel* Label(const AnsiString& text, int x, int y, int size, TColor color) {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetTransparent(true);
        label->Font()->SetName("Arial");
        label->Font()->SetSize(size);
        label->Font()->SetColor(color);
        if (size > 9) label->Font()->SetStyle(TFontStyles{fsBold});
        label->SetCaption(text);
        label->SetAutoSize(false);
        label->SetWidth(label->Width() + 4);  // room for the last letter's overhang
        label->SetLeft(x);
        label->SetTop(y);
        return label;
    }

    // The sample pictures, captions and values of a new component.
    void Dress(TComponent* c) {
        if (auto* b = dynamic_cast<TyButtonTx*>(c)) {
            setFaces(b->Appearance(), 128, 36, Steel, 10);
            b->SetTransparent(true);
            setCaptionFont(b, 10);
            b->SetCaption("Start test");
            b->FontColors()->SetSunken(static_cast<TColor>(0xE0E0FF));
            b->FontColors()->SetFocused(static_cast<TColor>(0x80E8FF));
            b->FontColors()->SetDisabled(static_cast<TColor>(0x707070));
            return;
        }
        if (auto* b = dynamic_cast<TyButton*>(c)) {
            setFaces(b->Appearance(), 96, 36, Ember, 18);
            b->SetTransparent(true);
            return;
        }
        if (auto* b = dynamic_cast<TyCheckBox*>(c)) {
            setChecks(b);
            b->SetTransparent(true);
            b->SetState(cbChecked);
            return;
        }
        if (auto* b = dynamic_cast<TyBar*>(c)) {
            TBitmap track, focused, knob;
            Track(track, 220, 32, false);
            Track(focused, 220, 32, true);
            b->Appearance()->SetNormalBmp(&track);
            b->Appearance()->SetFocusedBmp(&focused);
            Knob(knob, 14, 24);
            b->SetIndicator(&knob);
            b->Origin()->SetXY(12, 16);
            b->SetLength(196);
            b->SetScrollPos(120);
            return;
        }
        if (auto* b = dynamic_cast<TyBrickTx*>(c)) {
            setTiles(b->Appearance(), 160, 44, Jade);
            b->SetTransparent(true);
            setCaptionFont(b, 10);
            b->SetCaption("Status: stable");
            b->FontColors()->SetFocused(static_cast<TColor>(0x80E8FF));
            b->FontColors()->SetDisabled(static_cast<TColor>(0x707070));
            return;
        }
        if (auto* b = dynamic_cast<TyBrick*>(c)) {
            setTiles(b->Appearance(), 120, 44, Graphite);
            b->SetTransparent(true);
            return;
        }
        if (auto* p = dynamic_cast<TyPanel*>(c)) {
            p->SetBounds(0, 0, 150, 60);
            p->SetColor(static_cast<TColor>(0x4A403A));
            p->SetBevelOuter(bvLowered);
            setCaptionFont(p, 9);
            p->SetCaption("TyPanel");
            return;
        }
        if (auto* led = dynamic_cast<TyNumLed*>(c)) {
            led->SetFormat("888.8");
            led->SetBounds(0, 0, 150, 52);
            led->SetValue(103.5);
        }
    }

    std::vector<std::function<void()>> showLooks_;
    int made_ = 0;
    int top_ = 0, x_ = kMargin, rowHeight_ = 0;
};

TGallery* gallery = nullptr;

}  // namespace

int main() {
    Tybutton::Register();
    Tycheckbox::Register();
    Typanel::Register();
    Tybrick::Register();
    Tybar::Register();
    Tynumled::Register();
    Tybuttontx::Register();
    Tybricktx::Register();
    Application->Initialize();
    Application->SetTitle("Component gallery");
    Application->CreateForm(&gallery);
    Application->Run();
    return 0;
}
