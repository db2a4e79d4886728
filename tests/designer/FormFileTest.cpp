// Property tables, registration and text form files, on a small test component.
#include "BmpBytes.h"
#include "FormFileError.h"

#include <vcl/FormFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

enum TGadgetShape { gsRound, gsSquare };
// Pairs each enumerator with the name the form text uses for it, so a new shape needs an entry
// here too. The table passes this list to Enum: the round trip writes gsSquare by name, while
// gsOval, which is not in the list, is refused with "Invalid value gsOval".
const TIdentList GadgetShapeIdents = {{"gsRound", gsRound}, {"gsSquare", gsSquare}};

// A property object with two colours, -1 when unset.
class TGadgetColors : public TPersistent {
public:
    TColor Sunken() const { return sunken_; }
    void SetSunken(TColor value) { sunken_ = value; }
    TColor Focused() const { return focused_; }
    void SetFocused(TColor value) { focused_ = value; }

private:
    // The -1 here and the default -1 in the property table must agree. Only then does an untouched
    // colour count as being at its default and stay out of the written text.
    TColor sunken_ = static_cast<TColor>(-1);
    TColor focused_ = static_cast<TColor>(-1);
};

// A windowed component with a property of each kind; it notes whether csLoading was
// set when Count was written, and how often Loaded ran.
class TGadget : public TWinControl {
public:
    explicit TGadget(TComponent* owner) : TWinControl(owner) {}

    int Count() const { return count_; }
    // The reader calls this setter through the property table, so the state sampled here is the
    // one the component has while its properties are being filled in. A later call overwrites the
    // sample.
    void SetCount(int value) {
        count_ = value;
        countWhileLoading = ComponentState().Contains(csLoading);
    }
    bool Flag() const { return flag_; }
    void SetFlag(bool value) { flag_ = value; }
    TGadgetShape Shape() const { return shape_; }
    void SetShape(TGadgetShape value) { shape_ = value; }
    const AnsiString& Label() const { return label_; }
    void SetLabel(const AnsiString& value) { label_ = value; }
    // Returns the address of a member, so the object lives and dies with the gadget. There is no
    // setter: the table lists Colors as an object and the text sets its parts one by one, as in
    // "Colors.Sunken = clRed".
    TGadgetColors* Colors() { return &colors_; }
    TBitmap* Picture() { return &picture_; }
    // Assigns into the gadget's own bitmap instead of keeping the pointer, so the pointer that
    // Picture() returned earlier still refers to the same object.
    void SetPicture(TBitmap* value) { picture_.Assign(value); }

    // Starts as false, so a true value proves that SetCount ran during loading.
    bool countWhileLoading = false;
    int loadedCalls = 0;
    // Starts as true, so a false value proves that Loaded ran and found csLoading already cleared.
    // With a start of false the test would pass even if Loaded had not been called.
    bool loadingAfterLoaded = true;

protected:
    // The inherited Loaded runs first, so the flag is sampled in the state that it leaves behind.
    // Sampling before that call would record a different moment.
    void Loaded() override {
        TWinControl::Loaded();
        ++loadedCalls;
        loadingAfterLoaded = ComponentState().Contains(csLoading);
    }

private:
    // These starting values repeat the defaults in the property table: 0, true and gsRound. If one
    // side changes alone, a new gadget gets an extra line in its text, or a value that differs
    // from a new gadget's is left out.
    int count_ = 0;
    bool flag_ = true;
    TGadgetShape shape_ = gsRound;
    AnsiString label_;
    TGadgetColors colors_;
    TBitmap picture_;
};

}  // namespace

// An explicit specialisation has to stand in the namespace of its template, which is why the
// unnamed namespace is closed before it and opened again afterwards. It must also come before the
// first use that would instantiate the general template.
template <>
const TClassInfo* ClassInfoOf<TGadgetColors>() {
    // ColorIdents lets a colour be written by name. A value without a name is written as a decimal
    // number: clRed gives "clRed", but 0x123456 gives "1193046".
    static const TClassInfo info =
        TClassBuilder<TGadgetColors>("TGadgetColors", nullptr)
            .Int("Sunken", &TGadgetColors::Sunken, &TGadgetColors::SetSunken, -1, &ColorIdents)
            .Int("Focused", &TGadgetColors::Focused, &TGadgetColors::SetFocused, -1, &ColorIdents);
    return &info;
}

// The static local is built on the first call, and later calls return the same address. Tests and
// registry compare class infos by pointer, so a fresh object per call would look like a different
// class under the same name.
template <>
const TClassInfo* ClassInfoOf<TGadget>() {
    // The order of these calls is the order of the table and so of the lines in the written text.
    // Publish takes names of inherited properties; one that is not listed, such as PopupMenu,
    // cannot be found through this class.
    static const TClassInfo info = TClassBuilder<TGadget>("TGadget", ClassInfoOf<TWinControl>())
                                       .Int("Count", &TGadget::Count, &TGadget::SetCount, 0)
                                       .Bool("Flag", &TGadget::Flag, &TGadget::SetFlag, true)
                                       .Enum("Shape", &TGadget::Shape, &TGadget::SetShape, GadgetShapeIdents, gsRound)
                                       .Str("Label", &TGadget::Label, &TGadget::SetLabel)
                                       .Object("Colors", &TGadget::Colors)
                                       .Bitmap("Picture", &TGadget::Picture, &TGadget::SetPicture)
                                       .Publish({"Anchors", "Caption", "Constraints", "Enabled", "Font", "ParentFont",
                                                 "TabStop", "Visible", "OnClick", "OnDragDrop"})
                                       .Creatable();
    return &info;
}

namespace {

class FormFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        TComponentClass classes[1] = {ClassInfoOf<TGadget>()};
        // The last argument is the highest index in the array, not the number of classes, so 0
        // registers one class. SetUp runs before each test of the fixture and repeats this
        // registration, which relies on a repeat being harmless.
        RegisterComponents("Gadgets", classes, 0);
        form = std::make_unique<TForm>(nullptr);
        form->SetName("Form1");
        // The form owns the gadget and deletes it, so the fixture keeps a plain pointer. Owner and
        // parent are separate links: the parent set below decides where the object is nested in
        // the text.
        gadget = new TGadget(form.get());
        gadget->SetName("Gadget1");
        gadget->SetParent(form.get());
        gadget->SetBounds(8, 16, 40, 20);
    }

    // Reads into a fresh form, so what the gadget holds afterwards comes from the text or from its
    // defaults. The result belongs to `other` and dies when that form is replaced, for instance by
    // a second call. It is null when there is no Gadget1 or it is not a TGadget, so callers check
    // it first.
    TGadget* ReadBack(const AnsiString& text) {
        other = std::make_unique<TForm>(nullptr);
        other->SetName("Form1");
        ReadComponentText(text, other.get());
        return dynamic_cast<TGadget*>(other->FindComponent("Gadget1"));
    }

    std::unique_ptr<TForm> form, other;
    TGadget* gadget = nullptr;
};

// The root's lines of every file written from the fixture's form.
const std::string kFormHead =
    "object Form1: TForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 320\n"
    "  Height = 240\n";

std::vector<std::string> names(const std::vector<TPropInfo>& props) {
    std::vector<std::string> out;
    for (const TPropInfo& p : props) out.push_back(p.Name.str());
    return out;
}

TEST(PropertyTableTest, InheritedPropertiesComeFirstThenOwnThenThePublishedOnesInTheOrderGiven) {
    // Seven names come from the ancestors (Tag to Hint), six are the gadget's own (Count to
    // Picture) and ten come from Publish, in the order of its list.
    EXPECT_EQ(names(ClassInfoOf<TGadget>()->Published),
              (std::vector<std::string>{"Tag",        "Left",    "Top",     "Width",       "Height",    "Cursor",
                                        "Hint",       "Count",   "Flag",    "Shape",       "Label",     "Colors",
                                        "Picture",    "Anchors", "Caption", "Constraints", "Enabled",   "Font",
                                        "ParentFont", "TabStop", "Visible", "OnClick",     "OnDragDrop"}));
    EXPECT_TRUE(ClassInfoOf<TGadget>()->InheritsFrom(ClassInfoOf<TControl>()));
    EXPECT_FALSE(ClassInfoOf<TControl>()->InheritsFrom(ClassInfoOf<TGadget>()));
    // The name is found although its case differs from the declared "Caption".
    EXPECT_EQ(ClassInfoOf<TGadget>()->Find("caption")->Kind, TPropKind::String);
    EXPECT_EQ(ClassInfoOf<TGadget>()->Find("PopupMenu"), nullptr) << "not published by TGadget";
}

TEST(PropertyTableTest, ADeclarationOfAnInheritedNameReplacesItInPlace) {
    // Count exists in the parent's table and Extra does not, so one call replaces an entry and the
    // other appends one. This info is not registered, so it may be a local that ends with the
    // test.
    const TClassInfo info = TClassBuilder<TGadget>("TGadget2", ClassInfoOf<TGadget>())
                                .Int("Count", &TGadget::Count, &TGadget::SetCount, 20)
                                .Int("Extra", &TGadget::Count, &TGadget::SetCount, 0);
    const std::vector<std::string> all = names(info.Published);
    // Index 7 is the first place after the seven inherited names. Count keeps that place with its
    // new default of 20, and the table grows by one entry, not two.
    EXPECT_EQ(all[7], "Count");
    EXPECT_EQ(*info.Published[7].Default, 20);
    EXPECT_EQ(all.back(), "Extra");
    EXPECT_EQ(all.size(), names(ClassInfoOf<TGadget>()->Published).size() + 1);
    EXPECT_THROW(TClassBuilder<TGadget>("TGadget3", ClassInfoOf<TGadget>()).Publish({"Nothing"}), Exception);
}

TEST(RegistryTest, PagesListTheirClassesAndRegisteredClassesAreMadeByName) {
    // Static because the registry hands this pointer out again and outlives the test; an automatic
    // variable would leave it dangling.
    static const TClassInfo info = TClassBuilder<TGadget>("TGadgetTwo", ClassInfoOf<TGadget>()).Creatable();
    TComponentClass both[2] = {ClassInfoOf<TGadget>(), &info};
    // Highest index 1 registers both classes, while the 0 on the next line registers just the
    // first.
    RegisterComponents("Page A", both, 1);
    RegisterComponents("Page B", both, 0);
    RegisterComponents("Page A", both, 1);  // again: nothing changes
    const std::vector<AnsiString> pages = PalettePages();
    const auto a = std::find(pages.begin(), pages.end(), AnsiString("Page A"));
    // Pages keep the order in which they were first registered, and registering Page A again
    // neither moves nor doubles it.
    EXPECT_LT(a, std::find(pages.begin(), pages.end(), AnsiString("Page B")));
    EXPECT_EQ(std::count(pages.begin(), pages.end(), AnsiString("Page A")), 1);
    EXPECT_EQ(PaletteClasses("Page A"), (std::vector<TComponentClass>{ClassInfoOf<TGadget>(), &info}));
    EXPECT_EQ(PaletteClasses("Page B"), (std::vector<TComponentClass>{ClassInfoOf<TGadget>()}));
    EXPECT_TRUE(PaletteClasses("Page C").empty());

    // Made without an owner, so the unique_ptr has to delete it.
    std::unique_ptr<TComponent> made(CreateComponent("tgadget", nullptr));
    EXPECT_NE(dynamic_cast<TGadget*>(made.get()), nullptr);
    EXPECT_EQ(FindClassInfo("tform"), ClassInfoOf<TForm>()) << "the library's forms and panels are always there";
    EXPECT_EQ(FindClassInfo("TPanel"), ClassInfoOf<TPanel>());
    // EXPECT_THROW checks only the type, so the message needs a try block. ADD_FAILURE reports the
    // case in which nothing is thrown.
    try {
        CreateComponent("TNothing", nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNothing not found");
    }
    EXPECT_THROW(CreateComponent("TForm", nullptr), EClassNotFound) << "a form is not made by name";
    // A different class info under a name that is already taken is refused, whereas the same
    // pointer may be registered again, as above. TGadget was registered earlier in this test, so
    // the clash does not depend on other tests having run.
    const TClassInfo impostor = TClassBuilder<TGadget>("TGadget", ClassInfoOf<TWinControl>());
    EXPECT_THROW(RegisterClass(&impostor), Exception);
    TForm form(nullptr);
    EXPECT_EQ(ClassInfoOfObject(&form), ClassInfoOf<TForm>()) << "the most derived registered class";
}

TEST_F(FormFileTest, PropertiesAtTheirDefaultAreLeftOut) {
    // Position and size are written even when they are 0, as the root's lines show. Colors and
    // Picture get no line, since both colours are unset and the bitmap is empty.
    EXPECT_EQ(WriteComponentText(form.get()), kFormHead +
                                                  "  object Gadget1: TGadget\n"
                                                  "    Left = 8\n"
                                                  "    Top = 16\n"
                                                  "    Width = 40\n"
                                                  "    Height = 20\n"
                                                  "  end\n"
                                                  "end\n");
}

TEST_F(FormFileTest, EachKindIsWrittenInItsFormAndReadsBackEqual) {
    gadget->SetTag(7);
    // SetStoredValue takes a value as text. The cursor goes in as the number -21, is written as
    // crHandPoint and comes back as "-21".
    gadget->SetStoredValue("Cursor", "-21");
    gadget->SetHint("tip");
    gadget->SetCount(-3);
    gadget->SetFlag(false);
    gadget->SetShape(gsSquare);
    // Covers both escapes of a string: the quote is doubled, and the line break leaves the quotes
    // as character codes, giving 'it''s'#13#10'ok'.
    gadget->SetLabel("it's\r\nok");
    gadget->Colors()->SetSunken(clRed);
    gadget->Colors()->SetFocused(static_cast<TColor>(0x123456));
    // The number is a bit set: 9 = 1 + 8, which are bits 0 and 3, akLeft and akBottom.
    gadget->SetStoredValue("Anchors", "9");
    gadget->SetCaption("Go");
    gadget->SetStoredValue("Constraints.MinWidth", "30");
    gadget->SetEnabled(false);
    // Changing just the colour gives the gadget a font of its own, so the expected text also has
    // the font's name and size and ParentFont = False.
    gadget->Font()->SetColor(clBlue);
    gadget->SetTabStop(true);
    gadget->SetStoredValue("OnDragDrop", "Gadget1DragDrop");
    const AnsiString text = WriteComponentText(form.get());
    EXPECT_EQ(text, kFormHead +
                        "  object Gadget1: TGadget\n"
                        "    Tag = 7\n"
                        "    Left = 8\n"
                        "    Top = 16\n"
                        "    Width = 40\n"
                        "    Height = 20\n"
                        "    Cursor = crHandPoint\n"
                        "    Hint = 'tip'\n"
                        "    Count = -3\n"
                        "    Flag = False\n"
                        "    Shape = gsSquare\n"
                        "    Label = 'it''s'#13#10'ok'\n"
                        "    Colors.Sunken = clRed\n"
                        "    Colors.Focused = 1193046\n"
                        "    Anchors = [akLeft, akBottom]\n"
                        "    Caption = 'Go'\n"
                        "    Constraints.MinWidth = 30\n"
                        "    Enabled = False\n"
                        "    Font.Color = clBlue\n"
                        "    Font.Name = 'MS Sans Serif'\n"
                        "    Font.Size = 8\n"
                        "    ParentFont = False\n"
                        "    TabStop = True\n"
                        "    OnDragDrop = Gadget1DragDrop\n"
                        "  end\n"
                        "end\n");

    TGadget* back = ReadBack(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Parent(), other.get());
    EXPECT_EQ(back->Tag(), 7);
    EXPECT_EQ(back->StoredValue("Cursor"), "-21");
    EXPECT_EQ(back->Hint(), "tip");
    EXPECT_EQ(back->Count(), -3);
    EXPECT_FALSE(back->Flag());
    EXPECT_EQ(back->Shape(), gsSquare);
    EXPECT_EQ(back->Label(), "it's\r\nok");
    EXPECT_EQ(back->Colors()->Sunken(), clRed);
    EXPECT_EQ(back->Colors()->Focused(), 0x123456);
    EXPECT_EQ(back->StoredValue("Anchors"), "9");
    EXPECT_EQ(back->Caption(), "Go");
    EXPECT_EQ(back->StoredValue("Constraints.MinWidth"), "30");
    EXPECT_FALSE(back->Enabled());
    EXPECT_EQ(back->Font()->Color(), clBlue);
    EXPECT_FALSE(back->ParentFont());
    EXPECT_TRUE(back->TabStop());
    EXPECT_EQ(back->StoredValue("OnDragDrop"), "Gadget1DragDrop");
    // Left 8 plus width 40.
    EXPECT_EQ(back->BoundsRect().right, 48);
    // Comparing the whole text also covers properties that have no check of their own above, such
    // as the font's name and size.
    EXPECT_EQ(WriteComponentText(other.get()), text) << "written again the same";
}

TEST_F(FormFileTest, ComponentsAreLoadingWhileTheirPropertiesAreSetAndLoadedRunsOnceAfter) {
    // The count must differ from its default 0. Otherwise the text has no Count line, the setter
    // is not called and countWhileLoading stays false.
    gadget->SetCount(4);
    TGadget* back = ReadBack(WriteComponentText(form.get()));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->countWhileLoading);
    EXPECT_EQ(back->loadedCalls, 1);
    EXPECT_FALSE(back->loadingAfterLoaded);
    EXPECT_FALSE(back->ComponentState().Contains(csLoading));
    EXPECT_FALSE(other->ComponentState().Contains(csLoading));
}

TEST_F(FormFileTest, ControlsNestInsideTheirParentAndAnExistingComponentIsReadInPlace) {
    auto* box = new TGadget(form.get());
    box->SetName("Box1");
    box->SetParent(form.get());
    box->SetBounds(0, 50, 100, 60);
    box->SetShape(gsSquare);
    // Changes the parent but not the owner: the gadget is now written inside Box1, although the
    // form still owns both.
    gadget->SetParent(box);
    const AnsiString text = WriteComponentText(form.get());
    EXPECT_EQ(text, kFormHead +
                        "  object Box1: TGadget\n"
                        "    Left = 0\n"
                        "    Top = 50\n"
                        "    Width = 100\n"
                        "    Height = 60\n"
                        "    Shape = gsSquare\n"
                        "    object Gadget1: TGadget\n"
                        "      Left = 8\n"
                        "      Top = 16\n"
                        "      Width = 40\n"
                        "      Height = 20\n"
                        "    end\n"
                        "  end\n"
                        "end\n");

    // Read into a form that already owns a Gadget1: that one is filled and moved.
    other = std::make_unique<TForm>(nullptr);
    // Owned by the form but without a parent, so the parent checked below must come from reading.
    auto* existing = new TGadget(other.get());
    existing->SetName("Gadget1");
    existing->SetCount(99);
    ReadComponentText(text, other.get());
    // Box1 was created and the existing gadget reused; a second Gadget1 would make it 3.
    EXPECT_EQ(other->ComponentCount(), 2);
    auto* boxBack = dynamic_cast<TGadget*>(other->FindComponent("Box1"));
    ASSERT_NE(boxBack, nullptr);
    EXPECT_EQ(boxBack->Shape(), gsSquare);
    EXPECT_EQ(existing->Parent(), boxBack);
    // The source gadget had Count 0, so the text has no Count line and nothing overwrites the 99.
    EXPECT_EQ(existing->Count(), 99) << "a property at its default in the file is left as it is";
    EXPECT_EQ(existing->Left(), 8);
}

TEST_F(FormFileTest, BitmapsAreWrittenAsBmpBytesAndReadBackThroughTheReader) {
    gadget->Picture()->SetSize(2, 1);
    gadget->Picture()->Canvas()->SetPixel(0, 0, clRed);
    gadget->Picture()->Canvas()->SetPixel(1, 0, clLime);
    const AnsiString text = WriteComponentText(form.get());
    // The 62 bytes are split after 32, giving a full line of 64 digits and a rest of 30 bytes. The
    // file is 54 bytes of headers and one row: two pixels of 3 bytes each, padded from 6 to 8
    // because BMP rows are multiples of four bytes.
    const std::string line1 = std::string("424D") + "3E000000" + "00000000" + "36000000" + "28000000" + "02000000" +
                              "01000000" + "0100" + "1800" + "0000";
    const std::string line2 =
        std::string("0000") + "08000000" + "00000000" + "00000000" + "00000000" + "00000000" + "0000FF00FF000000";
    // Pos counts from 1 and returns 0 when the text is not found.
    EXPECT_NE(text.Pos(("    Picture = {\n      " + line1 + "\n      " + line2 + "}\n").c_str()), 0) << text;
    TGadget* back = ReadBack(text);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Picture()->Width(), 2);
    EXPECT_EQ(back->Picture()->Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(back->Picture()->Canvas()->Pixel(1, 0), clLime);
}

TEST_F(FormFileTest, AFaultyFileNamesItsLineAndChangesNothing) {
    struct Case {
        const char* line4;
        const char* message;
    };
    using bmpbytes::bmp;
    using bmpbytes::hex;
    // Each picture breaks one thing: `truncated` ends 4 bytes into its 8-byte row, `absurd` claims
    // a width of 100000 with data for 2 pixels, and `twoBits` gives a depth of 2 bits. `good` is
    // intact, and a case below drops its first digit, leaving 123 of 124.
    const std::string truncated = hex(bmp(2, 24, 58)), absurd = hex(bmp(100000, 24)), twoBits = hex(bmp(2, 2)),
                      good = hex(bmp(2, 24));
    // Messages are compared in full, so their wording is part of the test. An unknown property is
    // named by its whole path, but a bad number by its last part, as with Sunken. Width =
    // 2147483647 fits an int and is still refused, because the limit for a size is 32767.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Colour = clRed", "Line 4: Property Colour does not exist in TGadget"},
        {"Colors.Sunken.Deep = 1", "Line 4: Property Colors.Sunken.Deep does not exist in TGadget"},
        {"Colors = 5", "Line 4: The property Colors is an object: give its properties"},
        {"Shape = gsOval", "Line 4: Invalid value gsOval for the property Shape"},
        {"Flag = Maybe", "Line 4: Invalid value Maybe for the property Flag"},
        {"Count = clRed", "Line 4: Invalid value clRed for the property Count"},
        {"Anchors = [akLeft, akMiddle]", "Line 4: Invalid value akMiddle for the property Anchors"},
        {"Label = 'open", "Line 4: Unterminated string"},
        {"Label = 5", "Line 4: A string expected for the property Label"},
        {"Count 9", "Line 4: '=' expected"},
        {"Picture = {" + truncated + "}", "Line 4: Bitmap image is not valid"},
        {"Picture = {\n" + absurd + "}", "Line 4: Bitmap image is not valid"},
        {"Picture = {" + twoBits + "}", "Line 4: Bitmap image is not valid"},
        {"Picture = {" + good.substr(1) + "}", "Line 4: Odd number of hexadecimal digits"},
        {"object Gadget9: TNothing\n    end", "Line 4: Class TNothing not found"},
        {"object Gadget1: TGadget\n    end", "Line 4: The name Gadget1 is used twice"},
        // Numbers beyond what the property's type or a window can take.
        {"Count = 2147483648",
         "Line 4: Invalid value 2147483648 (from -2147483648 to 2147483647) for the property Count"},
        {"Colors.Sunken = -2147483649",
         "Line 4: Invalid value -2147483649 (from -2147483648 to 2147483647) for the property Sunken"},
        {"Left = 32768", "Line 4: Invalid value 32768 (from -32768 to 32767) for the property Left"},
        {"Top = -32769", "Line 4: Invalid value -32769 (from -32768 to 32767) for the property Top"},
        {"Width = 2147483647", "Line 4: Invalid value 2147483647 (from 0 to 32767) for the property Width"},
        {"Height = -1", "Line 4: Invalid value -1 (from 0 to 32767) for the property Height"},
    };
    gadget->SetCount(5);
    for (const auto& [line4, message] : cases) {
        SCOPED_TRACE(line4);
        const std::string text =
            "object Form1: TForm\n"
            "  object Gadget1: TGadget\n"
            "    Count = 9\n"
            "    " +
            line4 +
            "\n"
            "  end\n"
            "end\n";
        // All cases read into the same form, so a change left behind by one of them would also
        // show in those that follow.
        EXPECT_EQ(formFileError(text, form.get()), message);
        EXPECT_EQ(gadget->Count(), 5);
        EXPECT_TRUE(gadget->Picture()->Empty());
        // Still just Gadget1: no component was created before the error was raised.
        EXPECT_EQ(form->ComponentCount(), 1);
    }
}

// The form with `depth` objects nested in one another, itself the first.
std::string nested(int depth) {
    std::string text = "object Form1: TForm\n";
    // The loop starts at 1 because the root is the first level: nested(3) gives Form1, Nested1,
    // Nested2 and three "end" lines. With one object per line, the object at depth n stands on
    // line n.
    for (int i = 1; i < depth; ++i) text += "object Nested" + std::to_string(i) + ": TGadget\n";
    for (int i = 0; i < depth; ++i) text += "end\n";
    return text;
}

// Deep nesting is refused with an error before the reader's recursion could run out
// of stack.
TEST_F(FormFileTest, ObjectsNestAtMostSixtyFourDeep) {
    // The deepest text that is accepted: the root and Nested1 to Nested63 make 64 levels.
    ReadComponentText(nested(64), form.get());
    ASSERT_NE(form->FindComponent("Nested63"), nullptr);
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("Nested63"))->Parent(), form->FindComponent("Nested62"));
    for (int depth : {65, 4000}) {
        SCOPED_TRACE(depth);
        // A new form for each depth, so the count of 0 below shows that none of the outer 64
        // levels left a component behind.
        other = std::make_unique<TForm>(nullptr);
        EXPECT_EQ(formFileError(nested(depth), other.get()), "Line 65: Objects nested more than 64 deep");
        EXPECT_EQ(other->ComponentCount(), 0);
    }
}

TEST_F(FormFileTest, TheRootMustBeOfTheFormsClassAndTheTextMustEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"object Form1: TGadget\nend\n", "Line 1: The form file holds a TGadget, not a TForm"},
        {"object Form1: TForm\n  Left = 3\n", "Line 3: Property name, 'object' or 'end' expected"},
        {"object Form1: TForm\nend\nend\n", "Line 3: Text after the end of the root object"},
        {"Form1: TForm\nend\n", "Line 1: 'object' expected"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formFileError(text, form.get()), message);
        // The second case holds a valid "Left = 3" before its fault, so 0 shows that it was not
        // applied.
        EXPECT_EQ(form->Left(), 0);
    }
}

}  // namespace
