// The component pack in the designer: its palette pages, its components through form
// files, and damaged bitmaps refused on the way in.
#include "TyBar.h"
#include "TyBrickTx.h"
#include "TyButtonTx.h"
#include "TyCheckBox.h"
#include "TyNumLED.h"
#include "TyPanel.h"

#include "BmpBytes.h"
#include "FormFileError.h"
#include "support/TestSupport.h"

#include <vcl/FormFiles.h>
#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The palette keeps classes in the order they are registered, and the first test compares that
// order, so moving a call here changes what it expects. The fixture runs this before each of its
// tests, so registering again must add no second entry.
void registerPack() {
    Tybutton::Register();
    Tybuttontx::Register();
    Tycheckbox::Register();
    Typanel::Register();
    Tybrick::Register();
    Tybricktx::Register();
    Tybar::Register();
    Tynumled::Register();
}

// Turns class references into their names, in the same order, so that a failed comparison prints
// readable lists.
std::vector<std::string> classNames(const std::vector<TComponentClass>& classes) {
    std::vector<std::string> out;
    for (TComponentClass cls : classes) out.push_back(cls->Name.str());
    return out;
}

// Order counts in both lists, not just membership. The loop then makes each listed class from its
// name alone, the way a form file does when it meets an object line.
TEST(PackRegistrationTest, EachPageListsItsClassesAndEachIsMadeByName) {
    registerPack();
    registerPack();  // a second registration changes nothing
    EXPECT_EQ(classNames(PaletteClasses("TyComponents")),
              (std::vector<std::string>{"TyButton", "TyCheckBox", "TyPanel", "TyBrick", "TyBar", "TyNumLed"}));
    EXPECT_EQ(classNames(PaletteClasses("TyComponentsTx")), (std::vector<std::string>{"TyButtonTx", "TyBrickTx"}));
    // The form owns what is made below and destroys it when the test ends, so nothing here is
    // deleted by hand.
    TForm form(nullptr);
    for (const char* page : {"TyComponents", "TyComponentsTx"})
        for (TComponentClass cls : PaletteClasses(page)) {
            TComponent* c = CreateComponent(cls->Name, &form);
            EXPECT_EQ(c->ClassName(), cls->Name);
            EXPECT_EQ(c->Owner(), &form);
        }
}

// Keeps the published order, because that is also the order in which a form file writes the
// properties.
std::vector<std::string> propertyNames(TComponentClass cls) {
    std::vector<std::string> out;
    for (const TPropInfo& p : cls->Published) out.push_back(p.Name.str());
    return out;
}

// The whole list is compared with its order. A property moved up or down in a class fails here
// even when none is missing.
TEST(PackRegistrationTest, TheButtonsPublishTheirOwnPropertiesAfterTheInheritedOnes) {
    const std::vector<std::string> button = {
        "Tag",         "Left",          "Top",          "Width",          "Height",           "Cursor",
        "Hint",        "OnMouseEnter",  "OnMouseLeave", "Transparent",    "TransparentColor", "Appearance",
        "ModalResult", "ShowMouseOver", "Action",       "Anchors",        "DragCursor",       "DragKind",
        "DragMode",    "Enabled",       "HelpContext",  "ParentShowHint", "PopupMenu",        "ShowHint",
        "TabOrder",    "TabStop",       "Visible",      "OnClick",        "OnContextPopup",   "OnDragDrop",
        "OnDragOver",  "OnEndDock",     "OnEndDrag",    "OnExit",         "OnEnter",          "OnKeyDown",
        "OnKeyUp",     "OnKeyPress",    "OnMouseMove",  "OnMouseDown",    "OnMouseUp",        "OnStartDock",
        "OnStartDrag"};
    EXPECT_EQ(propertyNames(ClassInfoOf<TyButton>()), button);
    // TyButtonTx must publish exactly what TyButton does, followed by its own three; the list is
    // extended at the end rather than written out twice.
    std::vector<std::string> buttonTx = button;
    buttonTx.insert(buttonTx.end(), {"Font", "Caption", "FontColors"});
    EXPECT_EQ(propertyNames(ClassInfoOf<TyButtonTx>()), buttonTx);
    const std::vector<std::string> brick = propertyNames(ClassInfoOf<TyBrick>());
    // A distance of 1 means OnDblClick comes straight after OnClick. If both were missing, both
    // searches would stop at the end and the distance would be 0, so absence fails as well.
    EXPECT_EQ(std::find(brick.begin(), brick.end(), "OnDblClick") - std::find(brick.begin(), brick.end(), "OnClick"),
              1);
    // A brick closes no dialog, so this property of the buttons must not show up in its list.
    EXPECT_EQ(std::count(brick.begin(), brick.end(), "ModalResult"), 0);
}

// A bitmap of that size in one colour, its bottom-left pixel `key`.
std::unique_ptr<TBitmap> solid(int width, int height, TColor color, TColor key = clFuchsia) {
    // The size has to come before the fill, and the key pixel after it, or the fill would paint
    // over the key. Rows count from the top, so height - 1 is the bottom one: a 12 x 12 picture
    // has its key at (0, 11). Callers mostly pass a temporary that dies at the end of the
    // statement, so the setters are relied on to take a copy.
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetSize(width, height);
    bmp->Canvas()->Brush()->SetColor(color);
    bmp->Canvas()->FillRect(Rect(0, 0, width, height));
    bmp->Canvas()->SetPixel(0, height - 1, key);
    return bmp;
}

// A new component of class T on `form`.
template <class T>
T* add(TForm* form, const char* name) {
    // The form becomes the owner, so the returned pointer is valid only as long as that form. The
    // name is what the form text and FindComponent use to identify the component, and the parent
    // is what puts it inside the form's window.
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    return c;
}

// Two forms serve each test: one is filled and written, the other receives the text. Keeping them
// apart means a value found in the second can only have come through the text.
class PackFormFileTest : public ::testing::Test {
protected:
    // Also called directly from the loop over the cases, where replacing the form destroys the
    // component of the case before.
    void SetUp() override {
        registerPack();
        form = std::make_unique<TForm>(nullptr);
        // The name stands in the first line of the written text, so both forms need the same one
        // for their texts to be equal.
        form->SetName("Form1");
    }

    // Reads `text` into a new form named as the fixture's.
    TForm* ReadBack(const AnsiString& text) {
        // Each call destroys the form of the call before, and with it any component pointer taken
        // from it. Starting from an empty form also means that every component in it was made by
        // the reader.
        other = std::make_unique<TForm>(nullptr);
        other->SetName("Form1");
        ReadComponentText(text, other.get());
        return other.get();
    }

    // The second stays null until ReadBack is called.
    std::unique_ptr<TForm> form, other;
};

// Each component with values away from their defaults: written, read back and
// written again, the text is the same, so every stored value came back.
TEST_F(PackFormFileTest, EachComponentReadsBackWhatWasWritten) {
    // The name only labels a failure; the function fills an empty form with one component, so a
    // difference between the texts points at one class.
    const std::vector<std::pair<const char*, std::function<void(TForm*)>>> cases = {
        {"TyButton",
         [](TForm* form) {
             auto* b = add<TyButton>(form, "Button1");
             b->Appearance()->SetRaisedBmp(solid(30, 12, clBlue).get());
             b->Appearance()->SetDisabledBmp(solid(30, 12, clGray).get());
             b->SetTransparentColor(clFuchsia);
             b->SetTransparent(true);
             b->SetModalResult(mrOk);
             b->SetShowMouseOver(false);
             b->SetLeft(5);
             // The handler is stored by name. No such method exists in the test, so the text has
             // to carry the name through without resolving it.
             b->SetStoredValue("OnClick", "Button1Click");
         }},
        {"TyButtonTx",
         [](TForm* form) {
             auto* b = add<TyButtonTx>(form, "ButtonTx1");
             b->Appearance()->SetRaisedBmp(solid(40, 14, clNavy).get());
             b->SetCaption("Start");
             b->Font()->SetColor(clWhite);
             b->FontColors()->SetSunken(clYellow);
             b->FontColors()->SetDisabled(clSilver);
         }},
        {"TyCheckBox",
         [](TForm* form) {
             auto* c = add<TyCheckBox>(form, "CheckBox1");
             // The three states get pictures of different colours, and the grayed one uses another
             // slot, so pictures swapped between states or slots would change the second text.
             c->Appearance()->Uncheck()->SetRaisedBmp(solid(12, 12, clWhite).get());
             c->Appearance()->Check()->SetRaisedBmp(solid(12, 12, clGreen).get());
             c->Appearance()->Gray()->SetFocusedBmp(solid(12, 12, clGray).get());
             c->SetAllowGrayed(true);
             c->SetState(cbGrayed);
             c->SetClicksDisabled(true);
         }},
        {"TyPanel",
         [](TForm* form) {
             auto* p = add<TyPanel>(form, "Panel1");
             p->SetBounds(10, 20, 150, 60);
             p->SetCaption("Group");
             p->SetBevelOuter(bvLowered);
             p->SetColor(static_cast<TColor>(0x808000));
         }},
        {"TyBrick",
         [](TForm* form) {
             auto* b = add<TyBrick>(form, "Brick1");
             b->Appearance()->SetNormalBmp(solid(20, 10, clMaroon).get());
             b->Appearance()->SetFocusedBmp(solid(20, 10, clRed).get());
             b->SetEnabled(false);
         }},
        {"TyBrickTx",
         [](TForm* form) {
             auto* b = add<TyBrickTx>(form, "BrickTx1");
             b->Appearance()->SetNormalBmp(solid(50, 16, clGreen).get());
             // The apostrophe is also the quote character of strings in a form file, so it has to
             // be escaped on writing and restored on reading.
             b->SetCaption("It's a brick");
             b->FontColors()->SetFocused(clAqua);
             b->SetStoredValue("Anchors", "15");
         }},
        {"TyBar",
         [](TForm* form) {
             auto* b = add<TyBar>(form, "Bar1");
             b->Appearance()->SetNormalBmp(solid(100, 20, clBlack).get());
             b->SetIndicator(solid(6, 10, clWhite).get());
             b->Origin()->SetXY(10, 10);
             b->SetLength(80);
             b->SetScrollPos(30);
             b->SetKind(sbVertical);
             b->SetStoredValue("OnScroll", "Bar1Scroll");
         }},
        {"TyNumLed",
         [](TForm* form) {
             auto* led = add<TyNumLed>(form, "NumLed1");
             // With the ratio kept, the asked height of 100 gives way to 44. The text holds the
             // fitted size, which must pass through the fitting unchanged when it is read.
             led->SetKeepRatio(true);
             led->SetBounds(3, 4, 144, 100);  // fitted: 144 x 44
             led->LedColors()->SetLightColor(clRed);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Gives every case a fresh form; otherwise the components would pile up and each text
        // would hold those of the earlier cases too.
        SetUp();
        make(form.get());
        const AnsiString text = WriteComponentText(form.get());
        ReadBack(text);
        // Equal texts prove that reading restores what writing stores. A value absent from both
        // would not show here; the next test looks at the values themselves.
        EXPECT_EQ(WriteComponentText(other.get()), text);
    }
}

// Looks into the components that were read instead of comparing texts, so a value must be right
// and not merely the same twice.
TEST_F(PackFormFileTest, ValuesReadBackEqualAndPicturesComeBackPixelForPixel) {
    auto* box = add<TyCheckBox>(form.get(), "CheckBox1");
    box->Appearance()->Check()->SetSunkenBmp(solid(12, 12, clLime).get());
    box->SetState(cbChecked);
    auto* bar = add<TyBar>(form.get(), "Bar1");
    bar->SetIndicator(solid(6, 10, clRed).get());
    bar->Origin()->SetX(7);
    bar->SetLength(50);
    ReadBack(WriteComponentText(form.get()));

    auto* boxBack = dynamic_cast<TyCheckBox*>(other->FindComponent("CheckBox1"));
    // The cast gives null when the component is missing and also when it has another class; either
    // way the test must stop before using the pointer.
    ASSERT_NE(boxBack, nullptr);
    EXPECT_EQ(boxBack->State(), cbChecked);
    EXPECT_TRUE(boxBack->GetChecked());
    TBitmap* sunken = boxBack->Appearance()->Check()->GetSunkenBmp();
    ASSERT_EQ(sunken->Width(), 12);
    EXPECT_EQ(sunken->Canvas()->Pixel(5, 5), clLime);
    // The key pixel that solid() put at the bottom left, here in row 11 of 12. A picture stored
    // upside down would have lime here.
    EXPECT_EQ(sunken->Canvas()->Pixel(0, 11), clFuchsia);
    EXPECT_TRUE(boxBack->IsBitmapEmpty(4)) << "an empty bitmap stays empty";

    auto* barBack = dynamic_cast<TyBar*>(other->FindComponent("Bar1"));
    ASSERT_NE(barBack, nullptr);
    EXPECT_EQ(barBack->Length(), 50);
    EXPECT_EQ(barBack->Origin()->X(), 7);
    // Only X was set, so Y must still have its starting value after the nested property was read.
    EXPECT_EQ(barBack->Origin()->Y(), 0);
    EXPECT_EQ(barBack->GetIndicator()->Canvas()->Pixel(3, 3), clRed);
    // The parent is not a property in the text; it follows from the nesting of the object lines.
    EXPECT_EQ(barBack->Parent(), other.get());
}

// Fixes the exact layout of the text: two spaces for each level, the object line with name and
// class, then the values. Position, size and TabOrder appear even when 0, while all other
// properties of the brick are left out.
TEST_F(PackFormFileTest, AFreshComponentWritesOnlyWhatHasNoDefault) {
    add<TyBrick>(form.get(), "Brick1")->SetBounds(4, 6, 30, 20);
    EXPECT_EQ(WriteComponentText(form.get()),
              "object Form1: TForm\n"
              "  Left = 0\n"
              "  Top = 0\n"
              "  Width = 320\n"
              "  Height = 240\n"
              "  object Brick1: TyBrick\n"
              "    Left = 4\n"
              "    Top = 6\n"
              "    Width = 30\n"
              "    Height = 20\n"
              "    TabOrder = 0\n"
              "  end\n"
              "end\n");
}

// The bar's length is written unless it is the 20 it is made with: a length of 0 is
// written and comes back as 0.
TEST_F(PackFormFileTest, ABarLengthIsWrittenUnlessItIsTwenty) {
    auto* bar = add<TyBar>(form.get(), "Bar1");
    // Pos counts from 1, so 0 means that the word does not occur.
    EXPECT_EQ(WriteComponentText(form.get()).Pos("Length"), 0) << "made with 20";
    // Were 0 left out as if it were the default, the reader would make a new bar, which starts
    // with 20, and the length would come back as 20.
    bar->SetLength(0);
    const AnsiString text = WriteComponentText(form.get());
    EXPECT_GT(text.Pos("Length = 0"), 0) << text;
    ReadBack(text);
    EXPECT_EQ(dynamic_cast<TyBar*>(other->FindComponent("Bar1"))->Length(), 0);
}

// A transparent colour other than the base bitmap's own comes back, although the
// bitmap is read after it; its window shape follows it.
TEST_F(PackFormFileTest, TheTransparentColorComesBackOverTheBaseBitmaps) {
    // Two key colours sit in opposite corners of the 30 x 12 picture: fuchsia at the bottom left,
    // lime at the top right. Which of them the window shape leaves out shows which colour won.
    auto* b = add<TyButton>(form.get(), "Button1");
    std::unique_ptr<TBitmap> raised = solid(30, 12, clBlue);  // bottom-left fuchsia
    raised->Canvas()->SetPixel(29, 0, clLime);
    b->Appearance()->SetRaisedBmp(raised.get());
    // Here the colour is set after the bitmap, but TransparentColor is published before
    // Appearance, so the reader meets them the other way round. The bitmap must then not replace
    // the lime it finds with its own fuchsia.
    b->SetTransparentColor(clLime);
    b->SetTransparent(true);
    ReadBack(WriteComponentText(form.get()));

    auto* back = dynamic_cast<TyButton*>(other->FindComponent("Button1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTransparentColor(), clLime);
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. It
    // returns ERROR when the window has no region, which would mean the transparency never took
    // effect.
    vcl::unique_hrgn shape(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(back->Handle(), shape.get()), ERROR);
    EXPECT_FALSE(PtInRegion(shape.get(), 29, 0)) << "the lime pixel is left out";
    EXPECT_TRUE(PtInRegion(shape.get(), 0, 11)) << "the fuchsia pixel is kept";
}

// The bytes are held in a std::string that knows its length, so zero bytes inside the file do not
// cut it short.
struct Damage {
    const char* name;
    std::string bytes;
};

// One list serves both ways in, the form file and the loader, so they must refuse the same damage
// with the same message. It is built on first use and lives until the program ends.
const std::vector<Damage>& damages() {
    static const std::vector<Damage> list = {
        {"truncated", bmpbytes::bmp(2, 24, 58)},
        {"absurd size", bmpbytes::bmp(1000000, 24, 62)},
        {"wrong bit count", bmpbytes::bmp(2, 7, 62)},
    };
    return list;
}

// The text is read into the form that already holds Button1, so it addresses the existing button
// and any early change would show on it.
TEST_F(PackFormFileTest, ADamagedBitmapInAFormFileIsRefusedAndTheButtonKeepsItsOwn) {
    auto* button = add<TyButton>(form.get(), "Button1");
    button->Appearance()->SetRaisedBmp(solid(30, 12, clBlue).get());
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        const std::string text =
            "object Form1: TForm\n"
            "  object Button1: TyButton\n"
            "    ModalResult = 2\n"
            "    Appearance.RaisedBmp = {\n"
            "      " +
            bmpbytes::hex(d.bytes) +
            "}\n"
            "  end\n"
            "end\n";
        EXPECT_EQ(formFileError(text, form.get()), "Line 4: Bitmap image is not valid");
        EXPECT_EQ(button->ModalResult(), 0);
        // No width is set in this test; 30 is the width of the raised picture.
        EXPECT_EQ(button->Width(), 30);
        EXPECT_EQ(button->Appearance()->GetRaisedBmp()->Canvas()->Pixel(10, 5), clBlue);
    }
}

// Sizes and positions beyond what a window can have are refused before any line is
// set: the display's format and the bar's length stay as they were.
TEST_F(PackFormFileTest, SizesAndPositionsBeyondAWindowsAreRefusedBeforeAnythingIsSet) {
    auto* led = add<TyNumLed>(form.get(), "NumLed1");
    led->SetBounds(8, 16, 72, 22);
    auto* bar = add<TyBar>(form.get(), "Bar1");
    const std::pair<std::string, std::string> cases[] = {
        {"NumLed1: TyNumLed\n    Format = '88.8'\n    Width = 2147483647",
         "Line 4: Invalid value 2147483647 (from 0 to 32767) for the property Width"},
        {"NumLed1: TyNumLed\n    Format = '88.8'\n    Left = -2147483648",
         "Line 4: Invalid value -2147483648 (from -32768 to 32767) for the property Left"},
        {"Bar1: TyBar\n    Length = 5\n    Origin.X = 40000",
         "Line 4: Invalid value 40000 (from -32768 to 32767) for the property X"},
        {"Bar1: TyBar\n    Length = 5\n    ScrollPos = -2147483648",
         "Line 4: Invalid value -2147483648 (from -32768 to 32767) for the property ScrollPos"},
        {"Bar1: TyBar\n    Length = 2147483647",
         "Line 3: Invalid value 2147483647 (from -32768 to 32767) for the property Length"},
    };
    for (const auto& [lines, message] : cases) {
        SCOPED_TRACE(lines);
        // All cases read into the same form, so the checks below also show that no earlier case
        // left anything behind.
        EXPECT_EQ(formFileError("object Form1: TForm\n  object " + lines + "\n  end\nend\n", form.get()), message);
        // The format was never set here, so this is the one a display is made with; the refused
        // '88.8' must not replace it.
        EXPECT_EQ(led->GetFormat(), "8888");
        EXPECT_EQ(led->Width(), 72);
        EXPECT_EQ(led->Left(), 8);
        EXPECT_EQ(bar->Length(), 20);
    }
    // The largest a window can have is read.
    ReadComponentText(
        "object Form1: TForm\n  object NumLed1: TyNumLed\n    Left = -32768\n    Width = 32767\n"
        "  end\nend\n",
        form.get());
    // Both ends of the ranges named in the messages belong to the accepted values.
    EXPECT_EQ(led->Left(), -32768);
    EXPECT_EQ(led->Width(), 32767);
}

TEST_F(PackFormFileTest, ADamagedBitmapFileIsRefusedByTheLoaderAndTheButtonKeepsItsOwn) {
    auto* button = add<TyButton>(form.get(), "Button1");
    button->Appearance()->SetRaisedBmp(solid(30, 12, clBlue).get());
    testsupport::TempDir dir;
    // The valid picture differs from the button's own in size and colour. A loader that set each
    // picture as soon as it was read would leave a red button 8 wide before it came to the bad
    // file.
    solid(8, 8, clRed)->SaveToFile(dir.file("good.bmp").c_str());
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        // The same file is overwritten for each kind of damage, while the valid one stays.
        testsupport::writeFile(dir.file("bad.bmp"), d.bytes);
        try {
            button->LoadBitmapA(dir.path().c_str(), "good.bmp", "", "", "bad.bmp");
            // Records the failure without leaving the test, so the remaining kinds of damage are
            // still tried.
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), "Bitmap image is not valid");
        }
        EXPECT_EQ(button->Width(), 30);
        EXPECT_EQ(button->Appearance()->GetRaisedBmp()->Canvas()->Pixel(10, 5), clBlue) << "all or nothing";
        // No picture was ever put into this slot, so a failed load must leave it empty too.
        EXPECT_TRUE(button->IsBitmapEmpty(3));
    }
}

}  // namespace
