// Layered windows under Xvfb: the extended styles each maker writes, the constant
// alpha and per-pixel paths, and what the screen shows (only fully opaque and fully
// transparent pixels: Wine does not blend partial alpha).
#include "screens/LayeredWindow.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using guitest::pumpUntil;

// A borderless form that counts the writes of its extended style.
class ProbeForm : public TForm {
public:
    using TForm::TForm;
    int exStyleWrites = 0;
    // Read by CreateParams, so it must be set before the first Handle() call creates the window.
    LONG extraExStyle = 0;

protected:
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        params.ExStyle |= extraExStyle;
    }
    void WndProc(TMessage& message) override {
        // Windows sends WM_STYLECHANGED after a SetWindowLong on the style, even if the value is
        // the same, so a redundant write is counted too.
        if (message.Msg == WM_STYLECHANGED && message.WParam == static_cast<WPARAM>(GWL_EXSTYLE)) ++exStyleWrites;
        TForm::WndProc(message);
    }
};

std::unique_ptr<ProbeForm> makeForm(int left, int top, LONG extraExStyle = WS_EX_TOOLWINDOW) {
    std::unique_ptr<ProbeForm> form(Create<ProbeForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->extraExStyle = extraExStyle;
    // The 100 x 100 size differs from the test pictures' sizes, so a window resized to its picture
    // can be told from one left alone.
    form->SetBounds(left, top, 100, 100);
    return form;
}

LONG exStyle(TForm* form) {
    return GetWindowLongA(form->Handle(), GWL_EXSTYLE);
}

COLORREF screenPixel(int x, int y) {
    // A null window gives the DC of the whole screen, so x and y are screen coordinates and the
    // result is whatever lies on top there.
    vcl::unique_hdc_window screen(nullptr);
    return GetPixel(screen.get(), x, y);
}

// 40 x 30, 32-bit premultiplied: the left half opaque red, the right half fully
// transparent, and one half-transparent column at x 10.
void paintHalves(TBitmap& bmp) {
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(40, 30);
    for (int y = 0; y < 30; ++y) {
        auto* row = static_cast<BYTE*>(bmp.ScanLine(y));
        for (int x = 0; x < 20; ++x) {
            BYTE* p = row + 4 * x;
            // Only red and alpha are written; the other bytes and the right half count on a fresh
            // bitmap being zeroed. Red 128 with alpha 128 is full red at half strength,
            // premultiplied.
            p[2] = x == 10 ? 128 : 255;
            p[3] = x == 10 ? 128 : 255;
        }
    }
}

TEST(LayeredWindowMakerTest, ConstantAlphaMakesTheWindowLayeredOnceAndKeepsOtherBits) {
    auto form = makeForm(50, 50);
    vessa::LayeredWindowMaker maker;
    ASSERT_TRUE(maker.IsEnabled());
    maker.SetUseAlpha(true);
    maker.SetAlpha(248);
    // Creates the window before the count is taken, so that style writes during creation do not
    // enter the comparison.
    form->Handle();
    const int before = form->exStyleWrites;
    EXPECT_TRUE(maker.Apply(form->Handle()));
    // WS_EX_TRANSPARENT is in the mask but not in the expected value: the maker must not have set
    // it.
    EXPECT_EQ(exStyle(form.get()) & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_TOOLWINDOW);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(form->Handle(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 248);
    // LWA_ALPHA alone: no colour key may be switched on along with the alpha.
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    EXPECT_EQ(form->exStyleWrites, before + 1);
    EXPECT_TRUE(maker.Apply(form->Handle()));
    EXPECT_EQ(form->exStyleWrites, before + 1) << "unchanged settings wrote the style again";

    maker.SetUseAlpha(false);  // neither alpha nor key: plain again
    EXPECT_FALSE(maker.Apply(form->Handle()));
    EXPECT_EQ(exStyle(form.get()) & (WS_EX_LAYERED | WS_EX_TOOLWINDOW), WS_EX_TOOLWINDOW);
    EXPECT_EQ(form->exStyleWrites, before + 2);
    EXPECT_FALSE(maker.Apply(form->Handle()));
    EXPECT_EQ(form->exStyleWrites, before + 2) << "a plain window's style was written again";
}

class PerPixelTest : public ::testing::Test {
protected:
    // A white window behind, so that transparent pixels show white.
    PerPixelTest() : backdrop(makeForm(0, 0, 0)) {
        // Large enough to lie behind each point the tests read from the screen, the furthest being
        // (295, 175).
        backdrop->SetBounds(0, 0, 400, 300);
        backdrop->SetColor(clWhite);
        backdrop->Show();
        // Paints at once instead of waiting for the message loop, so the white is there before a
        // test window goes over it.
        UpdateWindow(backdrop->Handle());
    }
    std::unique_ptr<ProbeForm> backdrop;
};

TEST_F(PerPixelTest, UseAlphaShowsThePicturePerPixelAtItsSizeAndPlace) {
    // Topmost, so that the window lies above the backdrop although it is shown without being
    // activated.
    auto form = makeForm(120, 80, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    vessa::TPerPixelLayeredWindowMaker maker;
    maker.SetUseAlpha(true);
    maker.SetTransparent(true);
    TBitmap picture;
    paintHalves(picture);
    maker.Update(form.get(), &picture);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    // The condition never holds, so messages are pumped until the time limit of 300 runs out and
    // the screen has time to settle.
    pumpUntil([] { return false; }, 300);

    EXPECT_EQ(exStyle(form.get()) & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW),
              WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW);
    RECT r{};
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    // The window was made 100 x 100; the update has to shrink it to the picture's 40 x 30 without
    // moving it.
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 30);
    // Screen (125, 85) is picture pixel (5, 5), and (150, 100) is (30, 20). Both keep clear of the
    // half-transparent column at 10.
    EXPECT_EQ(screenPixel(125, 85), RGB(255, 0, 0)) << "opaque half";
    EXPECT_EQ(screenPixel(150, 100), RGB(255, 255, 255)) << "transparent half";

    // A second push with the same settings does not write the style again.
    const int writes = form->exStyleWrites;
    maker.Update(form.get(), &picture);
    EXPECT_EQ(form->exStyleWrites, writes);
}

TEST_F(PerPixelTest, TwentyFourBitPictureNeverTakesThePerPixelPath) {
    TBitmap picture;
    picture.SetSize(30, 20);
    vessa::TPerPixelLayeredWindowMaker plain;
    // Per-pixel alpha is asked for, but the picture has no alpha channel, so only a colour key or
    // constant alpha could make the window layered.
    plain.SetUsePerPixelAlpha(true);
    auto form = makeForm(200, 60);
    form->Handle();
    plain.Update(form.get(), &picture);
    EXPECT_EQ(exStyle(form.get()) & WS_EX_LAYERED, 0) << "not layered without a colour key";

    vessa::TPerPixelLayeredWindowMaker keyed;
    keyed.SetUsePerPixelAlpha(true);
    keyed.SetUseColorKey(true);
    // Works on the same form as the plain maker, so that the plain maker's next update finds a
    // layered window to undo.
    keyed.Update(form.get(), &picture);
    EXPECT_EQ(exStyle(form.get()) & WS_EX_LAYERED, WS_EX_LAYERED);

    // The plain maker takes the layering off again, WS_EX_TRANSPARENT following its setting.
    plain.SetTransparent(true);
    plain.Update(form.get(), &picture);
    EXPECT_EQ(exStyle(form.get()) & (WS_EX_LAYERED | WS_EX_TRANSPARENT), WS_EX_TRANSPARENT);
}

TEST_F(PerPixelTest, ThirtyTwoBitPictureWithUsePerPixelAlphaIsShownPerPixel) {
    auto form = makeForm(260, 150, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    vessa::TPerPixelLayeredWindowMaker maker;
    // Unlike the first per-pixel test, UseAlpha stays off here: this setting alone must be enough
    // for a 32-bit picture.
    maker.SetUsePerPixelAlpha(true);
    TBitmap picture;
    paintHalves(picture);
    maker.Update(form.get(), &picture);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    pumpUntil([] { return false; }, 300);
    EXPECT_EQ(exStyle(form.get()) & WS_EX_LAYERED, WS_EX_LAYERED);
    EXPECT_EQ(screenPixel(262, 152), RGB(255, 0, 0));
    EXPECT_EQ(screenPixel(295, 175), RGB(255, 255, 255));
}

TEST_F(PerPixelTest, AnEmptyPictureLeavesTheWindowAsItWas) {
    auto form = makeForm(300, 200);
    vessa::TPerPixelLayeredWindowMaker maker;
    maker.SetUseAlpha(true);
    TBitmap empty;
    // A picture of 0 x 0 must not resize the window to nothing; the size from makeForm has to
    // survive.
    maker.Update(form.get(), &empty);
    RECT r{};
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 100);
}

}  // namespace
