// The numeric LED display in a form file: registration, and its properties written
// and read back, at their defaults and not.
#include <TyNumLED.h>

#include <vcl/FormFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The form file of Form1 holding NumLed1 with these property lines.
std::string formFile(const std::string& ledLines) {
    // The caller's lines go in as they are, so each needs its own four-space indent and line end.
    // The form's lines are those of a TForm whose bounds the tests leave alone.
    return "object Form1: TForm\n  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\n"
           "  object NumLed1: TyNumLed\n" +
           ledLines + "  end\nend\n";
}

// Every property of the display in one line.
std::string describe(TyNumLed* led) {
    const TyLedColors* c = led->LedColors();
    const RECT r = led->BoundsRect();
    char text[200];
    // One string lets a single comparison cover every property, and a failure shows them all.
    // Colours go through unsigned to print as eight hex digits, so clBtnFace appears as 8000000F.
    // The bounds are edges, not sizes: 72 x 22 at 8, 16 prints as 8 16 80 38.
    std::snprintf(text, sizeof text,
                  "type %d style %d format %s zero %d transparent %d keep %d colours %08X %08X %08X %08X visible %d "
                  "bounds %ld %ld %ld %ld",
                  led->GetType(), led->GetStyle(), led->GetFormat().c_str(), led->GetZeroLeading(),
                  led->GetTransparent(), led->GetKeepRatio(), unsigned(c->LightColor()), unsigned(c->DarkColor()),
                  unsigned(c->BackgroundColor()), unsigned(c->TransparentColor()), led->Visible(), r.left, r.top,
                  r.right, r.bottom);
    return text;
}

class NumLedFormFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because reading a form file creates the display by its class
        // name.
        Tynumled::Register();
        form = std::make_unique<TForm>(nullptr);
        form->SetName("Form1");
        // The form owns the display and deletes it, so led is a plain pointer.
        led = new TyNumLed(form.get());
        led->SetName("NumLed1");
        led->SetParent(form.get());
        led->SetBounds(8, 16, 72, 22);
    }

    // The display of the same name in a new form read from `text`.
    TyNumLed* ReadBack(const AnsiString& text) {
        // Replacing the form destroys the one read before, so a returned display is valid until
        // the next call or the end of the test. The result is null if the text gave no TyNumLed of
        // that name, which callers check before using it.
        other = std::make_unique<TForm>(nullptr);
        other->SetName("Form1");
        ReadComponentText(text, other.get());
        return dynamic_cast<TyNumLed*>(other->FindComponent("NumLed1"));
    }

    std::unique_ptr<TForm> form, other;
    TyNumLed* led = nullptr;
};

TEST_F(NumLedFormFileTest, RegisteredOnTheComponentsPage) {
    const std::vector<TComponentClass> classes = PaletteClasses("TyComponents");
    EXPECT_NE(std::find(classes.begin(), classes.end(), ClassInfoOf<TyNumLed>()), classes.end());
    // Without an owner the component belongs to the unique_ptr alone.
    std::unique_ptr<TComponent> made(CreateComponent("TyNumLed", nullptr));
    EXPECT_NE(dynamic_cast<TyNumLed*>(made.get()), nullptr);
}

// A black light colour is written (it is not the default) and read back as black.
TEST_F(NumLedFormFileTest, ValuesOtherThanTheDefaultsRoundTrip) {
    led->SetType(nledTime);
    led->SetFormat("HH.MM");
    led->SetZeroLeading(true);
    led->SetTransparent(true);
    led->SetKeepRatio(true);
    // The bounds come after the format and KeepRatio, because those two decide the fit. "HH.MM" is
    // 78 x 27, so the width sets the scale, 156 / 78 = 2, and the height of 100 becomes 54.
    led->SetBounds(8, 16, 156, 100);
    led->LedColors()->SetLightColor(clBlack);
    led->LedColors()->SetDarkColor(clBtnFace);
    led->LedColors()->SetBackgroundColor(clWhite);
    // A colour without a name is written as a decimal number: 0x123456 is 1193046.
    led->LedColors()->SetTransparentColor(TColor(0x123456));
    led->SetVisible(false);
    const AnsiString text = WriteComponentText(form.get());
    EXPECT_EQ(text.str(), formFile("    Left = 8\n"
                                   "    Top = 16\n"
                                   "    Width = 156\n"
                                   "    Height = 54\n"
                                   "    Type = nledTime\n"
                                   "    ZeroLeading = True\n"
                                   "    Format = 'HH.MM'\n"
                                   "    LedColors.LightColor = clBlack\n"
                                   "    LedColors.DarkColor = clBtnFace\n"
                                   "    LedColors.BackgroundColor = clWhite\n"
                                   "    LedColors.TransparentColor = 1193046\n"
                                   "    Transparent = True\n"
                                   "    KeepRatio = True\n"
                                   "    Visible = False\n"));

    TyNumLed* read = ReadBack(text);
    ASSERT_NE(read, nullptr);
    // The edges follow from the fitted size: 8 + 156 = 164 and 16 + 54 = 70.
    EXPECT_EQ(describe(read),
              "type 1 style 0 format HH.MM zero 1 transparent 1 keep 1 "
              "colours 00000000 8000000F 00FFFFFF 00123456 visible 0 bounds 8 16 164 70");
}

TEST_F(NumLedFormFileTest, DefaultsAreLeftOutAndReadBackAsConstructed) {
    const AnsiString text = WriteComponentText(form.get());
    // Format is written even at its starting value, since a string property cannot declare a
    // default in the VCL.
    EXPECT_EQ(text.str(), formFile("    Left = 8\n"
                                   "    Top = 16\n"
                                   "    Width = 72\n"
                                   "    Height = 22\n"
                                   "    Format = '8888'\n"));

    TyNumLed* read = ReadBack(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(read),
              "type 0 style 0 format 8888 zero 0 transparent 0 keep 0 "
              "colours 000AF00A 003E260E 00000000 00000000 visible 1 bounds 8 16 80 38");
}

// With KeepRatio, a row whose format changed after the fit keeps the size it was
// given: read back, the control has the size written, not a new fit.
TEST_F(NumLedFormFileTest, KeepRatioReadsBackTheSizeWritten) {
    led->SetKeepRatio(true);
    led->SetBounds(8, 16, 144, 100);
    // Changing the format after the bounds makes a size that no fit of 60 x 27 would give, so a
    // fit during reading would show up as a changed width.
    led->SetFormat("88.8");
    ASSERT_EQ(led->Width(), 144);
    ASSERT_EQ(led->Height(), 44);
    TyNumLed* read = ReadBack(WriteComponentText(form.get()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(describe(read), describe(led));
    // The control already has these bounds, yet setting them again must fit the row: 60 * 44 / 27
    // is 97.8, cut to 97.
    read->SetBounds(8, 16, 144, 44);
    EXPECT_EQ(read->Width(), 97) << "bounds applied after the reading fit the row: 60 x 27 by 44 / 27";
}

}  // namespace
