// The bitmap state control and its appearances: size and window shape from state 0's
// bitmap, substitutes, the hit test, a control without a window yet; loading state
// bitmaps from files (all or none, refused names, damaged files); font-colour sets.
#include "PackTest.h"
#include "TyBrick.h"
#include "TyButton.h"
#include "TyCheckBox.h"

#include "support/TestSupport.h"
#include "tessen/TessenTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using packtest::PackForm;
using packtest::solid;
using packtest::surface;
using tessentest::Grid;
using tessentest::readGrid;
using tessentest::sameGrid;

// A 4 x 3 bitmap: magenta (the bottom-left pixel, so the transparent colour) where the
// grid says M, red elsewhere.
void masked(TBitmap& bitmap) {
    // Rows are listed top first, so the M that fixes the transparent colour is shape[2][0].
    // Together the three M pixels are (0,0), (3,0) and (0,2).
    const Grid shape = {"MRRM", "RRRR", "MRRR"};
    // The whole bitmap is painted red first, so the loop has to touch just the magenta pixels.
    solid(bitmap, 4, 3, clRed);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (shape[y][x] == 'M') bitmap.Canvas()->SetPixel(x, y, clFuchsia);
}

// The window's region as a grid: X inside, . outside; empty when it has none.
Grid windowShape(TWinControl* control, int w, int h) {
    // GetWindowRgn copies into a region that must already exist, so an empty one is made as the
    // destination. The unique_hrgn frees it on both ways out.
    vcl::unique_hrgn region(CreateRectRgn(0, 0, 0, 0));
    // ERROR is the answer for a window without a region, which means that the whole window shows.
    // The empty grid keeps that case apart from a region that covers every pixel, which would give
    // a grid full of X.
    if (GetWindowRgn(control->Handle(), region.get()) == ERROR) return {};
    Grid grid(size_t(h), std::string(size_t(w), '.'));
    // Points are relative to the window's top-left corner, the same origin as the bitmap's pixels,
    // so a grid can be compared with the bitmap row by row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (PtInRegion(region.get(), x, y)) grid[y][x] = 'X';
    return grid;
}

// Transparent is on here, yet with state 0 empty there is no bitmap to cut a shape from. No region
// is set, and SetBounds takes the width and height as given.
TEST(StateControl, AnEmptyBaseKeepsTheGivenSizeAndTheWholeWindow) {
    PackForm f;
    auto* button = f.add<TyButton>();
    button->SetTransparent(true);
    button->SetBounds(5, 6, 30, 20);
    EXPECT_EQ(button->Width(), 30);
    EXPECT_EQ(button->Height(), 20);
    EXPECT_TRUE(windowShape(button, 30, 20).empty());
}

TEST(StateControl, TheBaseBitmapFixesTheSizeAndTheShape) {
    PackForm f;
    auto* button = f.add<TyButton>();
    TBitmap base;
    masked(base);
    // The raised bitmap is state 0, the base. Setting it resizes the control to 4 x 3 and also
    // supplies the transparent colour, even while Transparent is still off.
    button->Appearance()->SetRaisedBmp(&base);
    EXPECT_EQ(button->Width(), 4);
    EXPECT_EQ(button->Height(), 3);
    EXPECT_EQ(button->GetTransparentColor(), clFuchsia) << "taken from the base bitmap";
    // With a base bitmap present, SetBounds moves the control but ignores the 50 x 50 it is given.
    button->SetBounds(7, 8, 50, 50);
    EXPECT_EQ(button->Left(), 7);
    EXPECT_EQ(button->Width(), 4) << "the size stays the bitmap's";
    EXPECT_TRUE(windowShape(button, 4, 3).empty()) << "not transparent: the whole window";

    button->SetTransparent(true);
    // The magenta pixels (0,0), (3,0) and (0,2) are the dots; the nine red ones stay in the
    // window.
    EXPECT_EQ(windowShape(button, 4, 3), (Grid{".XX.", "XXXX", ".XXX"}));
    // The hit test follows the region: a press on a left-out pixel does nothing.
    f.mouse(button, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    f.mouse(button, WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(button->GetCurState(), 0);
    // Pixel (1,0) is red and so inside the region: the same press that did nothing at (0,0) now
    // moves the control to state 1.
    f.mouse(button, WM_LBUTTONDOWN, 1, 0, MK_LBUTTON);
    EXPECT_EQ(button->GetCurState(), 1);
    f.mouse(button, WM_LBUTTONUP, 1, 0);

    // The same colour again still reapplies the region; the same Transparent does not.
    SetWindowRgn(button->Handle(), nullptr, TRUE);
    // The region was just removed directly through the Windows API, so the control does not know
    // it is gone. If a shape is seen again, a setter must have put it back; setting Transparent to
    // its present value does not.
    button->SetTransparent(true);
    EXPECT_TRUE(windowShape(button, 4, 3).empty());
    button->SetTransparentColor(clFuchsia);
    EXPECT_EQ(windowShape(button, 4, 3), (Grid{".XX.", "XXXX", ".XXX"}));
    button->SetTransparentColor(clRed);
    // With red as the transparent colour the shape is the exact opposite: just the three magenta
    // pixels remain.
    EXPECT_EQ(windowShape(button, 4, 3), (Grid{"X..X", "....", "X..."}));
}

TEST(StateControl, AnEmptyStateShowsItsSubstituteUntilItsBitmapArrives) {
    PackForm f;
    auto* button = f.add<TyButton>();
    TBitmap red, blue;
    solid(red, 3, 2, clRed);
    solid(blue, 3, 2, clBlue);
    button->Appearance()->SetRaisedBmp(&red);
    // State 2 has no bitmap yet. The control still reports state 2 as current, but draws the red
    // base in its place.
    button->ShowBitmap(2);
    EXPECT_EQ(button->GetCurState(), 2);
    EXPECT_TRUE(sameGrid(readGrid(surface(button)), {"RRR", "RRR"}));
    // The focused bitmap is state 2, the one asked for above, so its arrival replaces the
    // substitute on the surface at once.
    button->Appearance()->SetFocusedBmp(&blue);
    EXPECT_TRUE(sameGrid(readGrid(surface(button)), {"BBB", "BBB"}));
    button->Appearance()->SetSunkenBmp(&red);  // not the requested state: nothing shows
    EXPECT_TRUE(sameGrid(readGrid(surface(button)), {"BBB", "BBB"}));
}

TEST(StateControl, ABitmapLoadedBeforeTheWindowExistsShapesTheWindowWhenItIsMade) {
    PackForm f;
    // The form is passed as owner, not as parent. Without a parent the control can have no window
    // handle, so setting the bitmap must not ask for one.
    auto* button = new TyButton(f.form.get());  // no parent: no window
    button->SetTransparent(true);
    TBitmap base;
    masked(base);
    EXPECT_NO_THROW(button->Appearance()->SetRaisedBmp(&base));
    EXPECT_EQ(button->Width(), 4);
    EXPECT_FALSE(button->HandleAllocated());
    // The shape worked out earlier has to be applied when the window is created, as no setter runs
    // after this point.
    button->SetParent(f.form.get());
    EXPECT_EQ(windowShape(button, 4, 3), (Grid{".XX.", "XXXX", ".XXX"}));
}

TEST(StateControl, AtDesignTimeTheRegionIsBuiltButNotApplied) {
    PackForm f;
    auto* button = f.add<TyButton>();
    // Design mode is switched on before the bitmap arrives, so the region is built while the
    // control is already designing.
    button->SetDesigning(true);
    button->SetTransparent(true);
    TBitmap base;
    masked(base);
    button->Appearance()->SetRaisedBmp(&base);
    EXPECT_TRUE(windowShape(button, 4, 3).empty());
    f.mouse(button, WM_LBUTTONDOWN, 0, 0, MK_LBUTTON);
    EXPECT_EQ(button->GetCurState(), 0) << "the hit test still uses the region";
    f.mouse(button, WM_LBUTTONUP, 0, 0);
}

// ---- loading from files ----

class LoadTest : public ::testing::Test {
protected:
    // Writes four small solid files with one colour each, so that a single pixel is enough to tell
    // which file a state was loaded from.
    LoadTest() {
        button = f.add<TyButton>();
        const std::pair<const char*, TColor> files[] = {
            {"r.bmp", clRed}, {"s.bmp", clBlue}, {"f.bmp", clLime}, {"d.bmp", clYellow}};
        for (const auto& [name, color] : files) {
            TBitmap b;
            solid(b, 3, 2, color);
            b.SaveToFile(dir.file(name).c_str());
        }
    }
    // The colour of each state's bitmap: R, B, G, Y, or - when empty.
    std::string states() {
        // The letters stand in state order, which is also the order of the four names given to
        // LoadBitmapA: "R--Y" means that the first and the last name were loaded.
        std::string s;
        for (int i = 0; i < 4; ++i) {
            TBitmap* b = button->GetBitmap(i);
            s += b->Empty() ? '-' : readGrid(b)[0][0];
        }
        return s;
    }

    // Members are destroyed in reverse order, so the form goes before the temporary folder.
    testsupport::TempDir dir;
    PackForm f;
    TyButton* button;
};

TEST_F(LoadTest, NamedStatesAreReplacedAndEmptyNamesLeftAlone) {
    EXPECT_TRUE(button->LoadBitmapA(dir.path().c_str(), "r.bmp", "", "", "d.bmp"));
    EXPECT_EQ(states(), "R--Y");
    EXPECT_EQ(button->Width(), 3);
    // Without the trailing backslash, and with a forward slash at the end: one is added.
    std::string bare = dir.path();
    // The folder's path ends in a backslash; dropping it leaves the bare name that LoadBitmapA has
    // to complete.
    bare.pop_back();
    EXPECT_TRUE(button->LoadBitmapA(bare.c_str(), "", "s.bmp", "", ""));
    EXPECT_TRUE(button->LoadBitmapA((bare + "/").c_str(), "", "", "f.bmp", ""));
    // R and Y come from the first load. The two later loads passed empty names for those states
    // and so kept them.
    EXPECT_EQ(states(), "RBGY");
}

TEST_F(LoadTest, ABricksLoadFillsAllThreeStates) {
    auto* brick = f.add<TyBrick>();
    // A brick has three states and takes three names; they fill states 0, 1 and 2 in that order.
    EXPECT_TRUE(brick->LoadBitmapA(dir.path().c_str(), "r.bmp", "f.bmp", "d.bmp"));
    EXPECT_EQ(readGrid(brick->GetBitmap(0))[0][0], 'R');
    EXPECT_EQ(readGrid(brick->GetBitmap(1))[0][0], 'G');
    EXPECT_EQ(readGrid(brick->GetBitmap(2))[0][0], 'Y');
}

// Several cases start with a good r.bmp and fail at a later name. A load that stored each bitmap
// as it was read would leave an R in state 0, so the files must all be read before any state
// changes.
TEST_F(LoadTest, AFailedLoadChangesNoState) {
    struct Case {
        const char* dir;  // null: the test folder
        const char* names[4];
        const char* message;  // the start of the error's text
    };
    // Names that step to a parent folder, start at a root or carry a drive letter get the same
    // error as a missing file. An empty folder is the exception: it raises the range check error.
    const Case cases[] = {
        {nullptr, {"r.bmp", "s.bmp", "missing.bmp", "d.bmp"}, "Cannot open file"},
        {"", {"r.bmp", "", "", ""}, "Range check error"},
        {nullptr, {"r.bmp", "..\\r.bmp", "", ""}, "Cannot open file"},
        {nullptr, {"r.bmp", "", "sub\\..\\..\\r.bmp", ""}, "Cannot open file"},
        {nullptr, {"\\r.bmp", "", "", ""}, "Cannot open file"},
        {nullptr, {"/r.bmp", "", "", ""}, "Cannot open file"},
        {nullptr, {"C:r.bmp", "", "", ""}, "Cannot open file"},
        {nullptr, {"r.bmp", "", "", "bad.bmp"}, "Bitmap image is not valid"},
    };
    std::string bmp = testsupport::readFile(dir.file("r.bmp"));
    // The header still states the full size, so the five lost bytes leave the file shorter than it
    // claims to be.
    testsupport::writeFile(dir.file("bad.bmp"), bmp.substr(0, bmp.size() - 5));  // truncated
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[1]);
        const AnsiString folder = c.dir ? AnsiString(c.dir) : AnsiString(dir.path());
        try {
            button->LoadBitmapA(folder, c.names[0], c.names[1], c.names[2], c.names[3]);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& e) {
            // Pos counts from 1 and gives 0 when the text is not found, so 1 means that the
            // message begins with the expected words. The rest, such as a file name, is left open.
            EXPECT_EQ(e.Message().Pos(c.message), 1) << e.Message().c_str();
        }
        // The same button serves every case, so a state filled by one failed load would also show
        // up in the cases after it.
        EXPECT_EQ(states(), "----");
    }
}

// ---- font-colour sets and appearances as property objects ----

struct ChangeCounter : TObject {
    // Counts notifications, so a test can tell one report from two or none.
    int changes = 0;
    void Changed(TObject*) { ++changes; }
};

// A new set holds -1 for each colour. The second SetFocused below passes the value already held
// and is not reported, so the count stops at 1.
TEST(FontColors, ANewSetHasNoColoursAndOnlyARealChangeIsReported) {
    TyThreeStateFontColor colors, other;
    EXPECT_EQ(colors.Sunken(), -1);
    EXPECT_EQ(colors.Focused(), -1);
    EXPECT_EQ(colors.Disabled(), -1);
    ChangeCounter counter;
    colors.OnChange = Bind(&counter, &ChangeCounter::Changed);
    colors.SetFocused(clRed);
    colors.SetFocused(clRed);
    EXPECT_EQ(counter.changes, 1);
    other.Assign(&colors);
    // Unlike the setter, Assign reports once even when no colour differs, which takes the count
    // from 1 to 2.
    colors.Assign(&other);  // all equal: still one change
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(other.Focused(), clRed);

    TyTwoStateFontColor two;
    try {
        // A set with fewer states is another class, and Assign refuses it with an error that names
        // both classes instead of copying the colours they share.
        colors.Assign(&two);
        ADD_FAILURE() << "assigned";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.Message().c_str(), "Cannot assign a TyTwoStateFontColor to a TyThreeStateFontColor");
    }
}

TEST(Appearance, AssigningCopiesByRoleBetweenGroupsOfOtherBases) {
    PackForm f;
    auto* box = f.add<TyCheckBox>();
    auto* button = f.add<TyButton>();
    TBitmap red, blue;
    solid(red, 3, 2, clRed);
    solid(blue, 3, 2, clBlue);
    box->Appearance()->Check()->SetRaisedBmp(&red);     // state 4
    box->Appearance()->Check()->SetDisabledBmp(&blue);  // state 7
    // The check group keeps its bitmaps in the box's states 4 to 7, the button in 0 to 3. Copying
    // goes by role, so raised moves from 4 to 0 and disabled from 7 to 3.
    button->SetAppearance(box->Appearance()->Check());
    EXPECT_TRUE(sameGrid(readGrid(button->GetBitmap(0)), {"RRR", "RRR"}));
    EXPECT_TRUE(sameGrid(readGrid(button->GetBitmap(3)), {"BBB", "BBB"}));
    EXPECT_TRUE(button->IsBitmapEmpty(1));
    // The check box's whole appearance is a different class from the button's, so it cannot be
    // assigned; just its check group can.
    EXPECT_THROW(button->Appearance()->Assign(box->Appearance()), EConvertError);
}

}  // namespace
