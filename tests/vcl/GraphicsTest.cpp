// Bitmaps as DIB sections, their canvas, pictures, images and file streams.
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <vcl/ExtCtrls.h>
#include <vcl/Graphics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using guitest::pumpUntil;

// The four bytes of pixel (x, y) of a 32-bit bitmap, blue first.
struct Bgra {
    // The field order matches the bytes of a 32-bit DIB pixel in memory, so a row pointer can be
    // cast to this type. Adding or reordering a field would break that cast.
    BYTE b, g, r, a;
    bool operator==(const Bgra& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

// Returns a reference into the bitmap's own pixel memory, so tests can assign through it. The
// bitmap must be pf32bit, because the row is indexed in four-byte steps, and x is not checked
// here.
Bgra& pixel32(TBitmap& bmp, int x, int y) {
    return static_cast<Bgra*>(bmp.ScanLine(y))[x];
}

// Sets the format first, so that on a new bitmap there are no pixels to convert.
void make32(TBitmap& bmp, int width, int height) {
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(width, height);
}

// Ignores the sender and keeps a running total, so tests compare the count after each step rather
// than resetting it.
struct ChangeCounter : TObject {
    int count = 0;
    void Changed(TObject*) { ++count; }
};

TEST(BitmapTest, NewPixelsAreZeroAndAnEmptyBitmapHasNoHandle) {
    TBitmap bmp;
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Handle(), nullptr);
    make32(bmp, 3, 2);
    EXPECT_NE(bmp.Handle(), nullptr);
    EXPECT_EQ(pixel32(bmp, 2, 1), (Bgra{0, 0, 0, 0}));
    // A zero width alone makes the bitmap empty and takes its handle away, yet the height of 2 is
    // remembered.
    bmp.SetWidth(0);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Handle(), nullptr);
    EXPECT_EQ(bmp.Height(), 2);
    bmp.SetWidth(4);  // the height was kept
    EXPECT_EQ(pixel32(bmp, 3, 1), (Bgra{0, 0, 0, 0}));
}

TEST(BitmapTest, ScanLineRowZeroIsTheTopRowAsTheDcSeesIt) {
    // The two formats lay out rows differently: five pixels take 15 bytes padded to 16 at 24 bits,
    // but 20 bytes at 32 bits.
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        TBitmap bmp;
        bmp.SetPixelFormat(format);
        bmp.SetSize(5, 3);
        const int bytes = format == pf32bit ? 4 : 3;
        auto* top = static_cast<BYTE*>(bmp.ScanLine(0));
        // Pixel 4 is the last of the row, so its blue byte is at offset 12 in 24-bit format and at
        // 16 in 32-bit format.
        top[4 * bytes + 0] = 0x30;  // blue
        top[4 * bytes + 1] = 0x20;  // green
        top[4 * bytes + 2] = 0x10;  // red
        auto* bottom = static_cast<BYTE*>(bmp.ScanLine(2));
        bottom[2] = 0xFF;  // red of (0, 2)
        // GetPixel answers with a COLORREF, which RGB() builds from red first, while the bytes
        // above were stored blue first.
        EXPECT_EQ(GetPixel(bmp.Canvas()->Handle(), 4, 0), RGB(0x10, 0x20, 0x30)) << format;
        EXPECT_EQ(GetPixel(bmp.Canvas()->Handle(), 0, 2), RGB(0xFF, 0, 0)) << format;
        EXPECT_EQ(GetPixel(bmp.Canvas()->Handle(), 0, 0), RGB(0, 0, 0)) << format;
    }
    TBitmap bmp;
    make32(bmp, 2, 2);
    // The height is 2, so rows 0 and 1 exist and 2 is the first index out of range.
    EXPECT_THROW(bmp.ScanLine(2), Exception);
}

TEST(BitmapTest, CanvasDrawingLandsInTheScanLines) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(4, 4);
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(Rect(1, 1, 3, 3));
    // GDI may batch its drawing, so reading the memory directly gives the drawn pixels only once
    // that batch has been flushed.
    auto* row1 = static_cast<BYTE*>(bmp.ScanLine(1));
    EXPECT_EQ(row1[3 * 1 + 2], 0xFF);  // (1, 1) red
    EXPECT_EQ(row1[3 * 3 + 2], 0x00);  // (3, 1) outside: the right edge is excluded
    EXPECT_EQ(static_cast<BYTE*>(bmp.ScanLine(3))[3 * 1 + 2], 0x00);
}

TEST(BitmapTest, ShapesUseThePenForTheEdgeAndTheBrushInside) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    TCanvas* canvas = bmp.Canvas();
    canvas->Pen()->SetColor(clRed);
    canvas->Brush()->SetColor(clBlue);
    // The right and bottom edges are excluded: the outline runs along 0 and 4, the brush fills 1
    // to 3, and (5, 5) stays untouched.
    canvas->Rectangle(0, 0, 5, 5);
    EXPECT_EQ(canvas->Pixel(0, 0), clRed);
    EXPECT_EQ(canvas->Pixel(4, 4), clRed);
    EXPECT_EQ(canvas->Pixel(2, 2), clBlue);
    EXPECT_EQ(canvas->Pixel(5, 5), clBlack);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(5, 5, 10, 10);
    EXPECT_EQ(canvas->Pixel(5, 5), clRed);
    EXPECT_EQ(canvas->Pixel(7, 7), clBlack) << "a clear brush filled the inside";
    // The clear brush is still set, so even an explicit fill must draw nothing.
    canvas->FillRect(Rect(6, 6, 9, 9));
    EXPECT_EQ(canvas->Pixel(7, 7), clBlack);
    // The slanted side runs from (5, 0) to (9, 4), where x - y is 5. Pixel (8, 1) gives 7 and lies
    // inside; (6, 3) gives 3 and lies outside.
    const TPoint triangle[] = {{5, 0}, {9, 0}, {9, 4}};
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clLime);
    canvas->Polygon(triangle, 3);
    EXPECT_EQ(canvas->Pixel(8, 1), clLime);
    EXPECT_EQ(canvas->Pixel(6, 3), clBlack);

    TBitmap copy;
    copy.SetSize(4, 4);
    // Both rectangles are 2 by 2, so nothing is stretched. The source covers pixels 1 and 2 each
    // way, which is all blue interior.
    copy.Canvas()->CopyRect(Rect(0, 0, 2, 2), canvas, Rect(1, 1, 3, 3));
    EXPECT_EQ(copy.Canvas()->Pixel(1, 1), clBlue);
    EXPECT_EQ(copy.Canvas()->Pixel(2, 2), clBlack);
}

TEST(BitmapTest, AssignedBitmapsChangeIndependently) {
    TBitmap a, b;
    make32(a, 3, 2);
    pixel32(a, 1, 1) = {1, 2, 3, 4};
    // A colour set explicitly has to travel with the copy; one taken from a pixel could match
    // without being copied.
    a.SetTransparentColor(clLime);
    b.Assign(&a);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_EQ(b.TransparentColor(), clLime);
    EXPECT_EQ(pixel32(b, 1, 1), (Bgra{1, 2, 3, 4}));
    EXPECT_NE(b.Handle(), a.Handle());

    // Changes the source both through its memory and through its canvas, then the copy, since
    // sharing could show up in either direction and by either route.
    pixel32(a, 1, 1) = {9, 9, 9, 9};
    a.Canvas()->Brush()->SetColor(clWhite);
    a.Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(pixel32(b, 1, 1), (Bgra{1, 2, 3, 4}));
    EXPECT_EQ(pixel32(b, 0, 0), (Bgra{0, 0, 0, 0}));
    pixel32(b, 2, 0) = {7, 7, 7, 7};
    EXPECT_EQ(pixel32(a, 2, 0), (Bgra{0, 0, 0, 0}));

    // Assigning null empties the target only; the bitmap it was copied from keeps its size.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(a.Width(), 3);
}

TEST(BitmapTest, DrawCopiesAlphaToo) {
    TBitmap source, target;
    make32(source, 2, 2);
    pixel32(source, 0, 0) = {10, 20, 30, 128};
    pixel32(source, 1, 1) = {0, 0, 0, 0};
    make32(target, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixel32(target, x, y) = {50, 50, 50, 255};
    // The source origin lands on (2, 1), so its pixel (1, 1) lands on (3, 2). Blending would have
    // kept the target's 50s under the pixel with alpha 0; a plain copy replaces all four bytes.
    target.Canvas()->Draw(2, 1, &source);
    EXPECT_EQ(pixel32(target, 2, 1), (Bgra{10, 20, 30, 128}));
    EXPECT_EQ(pixel32(target, 3, 2), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(pixel32(target, 1, 1), (Bgra{50, 50, 50, 255}));
}

TEST(BitmapTest, HandleIsNeverLeftSelectedInTheCanvas) {
    TBitmap bmp;
    make32(bmp, 8, 8);
    bmp.Canvas()->Brush()->SetColor(clBlue);
    bmp.Canvas()->FillRect(Rect(0, 0, 8, 8));
    // A bitmap can be selected into one DC at a time: this fails while the canvas holds it.
    vcl::unique_hdc other(CreateCompatibleDC(nullptr));
    // SelectObject returns null on failure, so a non-null result shows that Handle() took the
    // bitmap out of the canvas's DC.
    HGDIOBJ previous = SelectObject(other.get(), bmp.Handle());
    EXPECT_NE(previous, nullptr);
    // Frees the bitmap from this DC again; otherwise the canvas could not select it for the next
    // drawing.
    SelectObject(other.get(), previous);
    // Drawing again after the handle was handed out still works.
    bmp.Canvas()->Brush()->SetColor(clRed);
    bmp.Canvas()->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(pixel32(bmp, 0, 0).r, 0xFF);
}

TEST(BitmapTest, ReleaseHandleGivesTheBitmapAwayAndLeavesItEmpty) {
    TBitmap bmp;
    make32(bmp, 6, 5);
    pixel32(bmp, 0, 0) = {1, 2, 3, 4};
    bmp.Canvas()->Handle();  // selected while drawing
    // The bitmap no longer deletes the handle after this call, so the owner here takes over that
    // duty.
    vcl::unique_hbitmap released(bmp.ReleaseHandle());
    ASSERT_TRUE(released);
    EXPECT_TRUE(bmp.Empty());
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Handle(), nullptr);
    DIBSECTION dib{};
    // GetObject fills a whole DIBSECTION only for a DIB section; for another kind of bitmap it
    // returns the smaller size of BITMAP.
    ASSERT_EQ(GetObject(released.get(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmWidth, 6);
    EXPECT_EQ(dib.dsBm.bmHeight, 5);
    // At 32 bits a row is exactly six pixels with no padding, so the index 6 * 4 = 24 below is the
    // start of the fifth and last stored row.
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    // Top row, first pixel: the last row in memory.
    EXPECT_EQ(static_cast<Bgra*>(dib.dsBm.bmBits)[6 * 4], (Bgra{1, 2, 3, 4}));
    // Declared after `released`, so this DC is destroyed first and no longer holds the bitmap when
    // its owner deletes it.
    vcl::unique_hdc other(CreateCompatibleDC(nullptr));
    EXPECT_NE(SelectObject(other.get(), released.get()), nullptr) << "still selected in the canvas";
}

TEST(BitmapTest, SetHandleTakesADibSectionAndRefusesAnyOtherHandle) {
    TBitmap source;
    make32(source, 3, 2);
    pixel32(source, 2, 1) = {1, 2, 3, 4};
    HBITMAP handle = source.ReleaseHandle();
    TBitmap bmp;
    ChangeCounter counter;
    // Bound before SetHandle, so the count shows that the new handle, size and format are reported
    // together as one change.
    bmp.OnChange = Bind(&counter, &ChangeCounter::Changed);
    bmp.SetHandle(handle);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(bmp.Handle(), handle);
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_EQ(bmp.Height(), 2);
    EXPECT_EQ(bmp.PixelFormat(), pf32bit);
    EXPECT_EQ(pixel32(bmp, 2, 1), (Bgra{1, 2, 3, 4}));
    // The stored bytes 1, 2, 3 are blue, green and red, hence RGB(3, 2, 1). The alpha of 4 does
    // not appear in the colour.
    EXPECT_EQ(bmp.Canvas()->Pixel(2, 1), static_cast<TColor>(RGB(3, 2, 1)));

    // A one-bit bitmap from CreateBitmap has no DIB section behind it, which makes it a handle to
    // refuse.
    vcl::unique_hbitmap device(CreateBitmap(4, 4, 1, 1, nullptr));
    EXPECT_THROW(bmp.SetHandle(device.get()), Exception);
    EXPECT_EQ(bmp.Handle(), handle) << "a refused handle replaced the bitmap";
    BITMAP info{};
    // On refusal the caller still owns the handle, so it must be alive for `device` to delete
    // later.
    EXPECT_EQ(GetObject(device.get(), sizeof info, &info), static_cast<int>(sizeof info))
        << "the refused handle was deleted";
    bmp.SetHandle(nullptr);
    EXPECT_TRUE(bmp.Empty());
    // GetObject returns 0 for a handle that no longer exists, which shows that replacing the
    // bitmap deleted the accepted one.
    EXPECT_EQ(GetObject(handle, sizeof info, &info), 0) << "the bitmap's own handle was not deleted";
}

TEST(RectTest, EdgesAnswerToBothNames) {
    TRect r = Rect(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    // Writes one edge by its lower-case name and another by its capitalised name, then reads each
    // by the other. The width becomes 3 - (-5) = 8 and the height 10 - 2 = 8.
    r.left = -5;
    r.Bottom = 10;
    EXPECT_EQ(r.Left, -5);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(r.Width(), 8);
    EXPECT_EQ(r.Height(), 8);
}

TEST(BitmapTest, OnChangeFiresForSizeFormatDrawingAndAssignOnly) {
    TBitmap bmp, other;
    ChangeCounter counter;
    bmp.OnChange = Bind(&counter, &ChangeCounter::Changed);
    bmp.SetSize(4, 4);
    EXPECT_EQ(counter.count, 1);
    // Setting a size or format that is already in force is no change and raises no event.
    bmp.SetSize(4, 4);
    bmp.SetPixelFormat(pf24bit);  // the default format
    EXPECT_EQ(counter.count, 1);
    bmp.SetPixelFormat(pf32bit);
    EXPECT_EQ(counter.count, 2);
    bmp.Canvas()->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(counter.count, 3);
    // A write through ScanLine goes straight to memory, so the bitmap cannot report it; reading a
    // pixel or the handle changes nothing to report.
    static_cast<BYTE*>(bmp.ScanLine(0))[0] = 1;
    bmp.Canvas()->Pixel(0, 0);
    bmp.Handle();
    EXPECT_EQ(counter.count, 3);
    // The source is empty, and assigning it still counts as one change.
    bmp.Assign(&other);
    EXPECT_EQ(counter.count, 4);
}

TEST(BitmapTest, SizeAndFormatChangesKeepThePixels) {
    TBitmap bmp;
    bmp.SetSize(3, 3);
    bmp.Canvas()->SetPixel(1, 1, clRed);
    bmp.Canvas()->SetPixel(2, 2, clBlue);
    bmp.SetPixelFormat(pf32bit);
    // Red survives the conversion from the default 24-bit format, and the new fourth byte starts
    // at 0.
    EXPECT_EQ(pixel32(bmp, 1, 1), (Bgra{0, 0, 0xFF, 0}));
    // Narrows and heightens at once: (1, 1) is in both sizes and is kept, column 2 is cut off, and
    // rows 3 and 4 are new and zero.
    bmp.SetSize(2, 5);
    EXPECT_EQ(pixel32(bmp, 1, 1), (Bgra{0, 0, 0xFF, 0}));
    EXPECT_EQ(pixel32(bmp, 1, 4), (Bgra{0, 0, 0, 0}));
}

TEST(BitmapTest, TransparentColorIsTheBottomLeftPixelUntilSet) {
    TBitmap bmp;
    bmp.SetSize(3, 3);
    bmp.Canvas()->SetPixel(0, 2, clLime);
    EXPECT_EQ(bmp.TransparentMode(), tmAuto);
    EXPECT_EQ(bmp.TransparentColor(), clLime);
    // Setting a colour also switches the mode to tmFixed. Going back to tmAuto reads the
    // bottom-left pixel again, so lime returns.
    bmp.SetTransparentColor(clFuchsia);
    EXPECT_EQ(bmp.TransparentMode(), tmFixed);
    EXPECT_EQ(bmp.TransparentColor(), clFuchsia);
    bmp.SetTransparentMode(tmAuto);
    EXPECT_EQ(bmp.TransparentColor(), clLime);
}

TEST(PictureTest, AssigningNothingDropsTheBitmapAndBitmapMakesANewOne) {
    TPicture picture;
    ChangeCounter counter;
    picture.OnChange = Bind(&counter, &ChangeCounter::Changed);
    // Bitmap() creates the bitmap on demand, and a change to that bitmap is passed on through the
    // picture's own OnChange.
    picture.Bitmap()->SetSize(5, 6);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(picture.Width(), 5);
    picture.Assign(nullptr);
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(counter.count, 2);
    // The new bitmap starts empty instead of bringing back the 5 by 6 one that was dropped.
    EXPECT_TRUE(picture.Bitmap()->Empty());
}

TEST(ImageTest, AutoSizeFollowsThePictureAndThePictureIsPainted) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(20, 20, 200, 150);
    // The form owns the image and destroys it, so the test must not delete it.
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    // Starts at 5 by 5, so the later 40 by 30 can only come from the picture's size.
    image->SetBounds(10, 10, 5, 5);
    image->SetAutoSize(true);
    TBitmap* bmp = image->Picture()->Bitmap();
    bmp->SetSize(40, 30);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 30);
    image->Canvas()->Brush()->SetColor(clRed);
    image->Canvas()->FillRect(Rect(0, 0, 40, 30));
    image->Canvas()->Brush()->SetColor(clBlue);
    image->Canvas()->FillRect(Rect(20, 0, 40, 30));
    form->Show();
    UpdateWindow(form->Handle());
    // The condition never holds, so this simply handles messages for 200 ms, giving the window
    // time to paint.
    pumpUntil([] { return false; }, 200);
    vcl::unique_hdc_window dc(form->Handle());
    // Client coordinates include the image's offset of 10: (15, 15) is image pixel (5, 5), (45,
    // 35) is (35, 25), and (55, 35) would be column 45 of an image 40 wide.
    EXPECT_EQ(GetPixel(dc.get(), 15, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.get(), 45, 35), RGB(0, 0, 255));
    EXPECT_NE(GetPixel(dc.get(), 55, 35), RGB(0, 0, 255)) << "painted beyond the image";
}

TEST(ImageTest, RepaintPaintsAtOnceAndATransparentImageLeavesItsTransparentColourOut) {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(20, 20, 200, 150);
    form->SetColor(clLime);
    auto* image = new TImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(10, 10, 20, 10);
    TBitmap* bmp = image->Picture()->Bitmap();
    bmp->SetSize(20, 10);
    image->Canvas()->Brush()->SetColor(clRed);
    image->Canvas()->FillRect(Rect(0, 0, 20, 10));
    image->Canvas()->Brush()->SetColor(clFuchsia);
    image->Canvas()->FillRect(Rect(10, 0, 20, 10));
    // Only names the transparent colour. Until SetTransparent(true) the fuchsia half is painted
    // like any other pixels.
    bmp->SetTransparentColor(clFuchsia);
    form->Show();
    UpdateWindow(form->Handle());
    pumpUntil([] { return false; }, 200);
    vcl::unique_hdc_window dc(form->Handle());
    EXPECT_EQ(GetPixel(dc.get(), 25, 15), RGB(255, 0, 255)) << "an image that is not transparent";

    image->SetTransparent(true);
    // No messages are pumped after this call, so the pixels read next are right only if Repaint
    // paints before it returns.
    image->Repaint();
    EXPECT_EQ(GetPixel(dc.get(), 15, 15), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.get(), 25, 15), RGB(0, 255, 0)) << "the transparent colour was painted";

    image->Canvas()->Brush()->SetColor(clBlue);
    // Covers image columns 0 to 4; client x 12 is column 2 and was red until now.
    image->Canvas()->FillRect(Rect(0, 0, 5, 10));
    image->Repaint();
    EXPECT_EQ(GetPixel(dc.get(), 12, 15), RGB(0, 0, 255)) << "Repaint left the painting for later";
}

TEST(FileStreamTest, ReadsAFileAndRaisesWhenItCannotBeOpened) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("data.bin"), "0123456789");
    TFileStream stream(dir.file("data.bin").c_str(), fmOpenRead);
    EXPECT_EQ(stream.Size(), 10);
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream.Position(), 4);
    // Six bytes are left after the first four, so asking for eight gives a short read, and the
    // next read gives 0 at the end. Neither raises.
    EXPECT_EQ(stream.Read(buffer, 8), 6);
    EXPECT_EQ(stream.Read(buffer, 8), 0);
    try {
        TFileStream missing(dir.file("missing.bin").c_str(), fmOpenRead);
        FAIL() << "no exception";
    } catch (const EFOpenError& e) {
        // rfind with position 0 finds the text only at the start, so this checks the beginning of
        // the message and leaves the rest open.
        EXPECT_EQ(e.Message().str().rfind("Cannot open file \"" + dir.file("missing.bin") + "\". ", 0), 0u)
            << e.Message().str();
    }
}

TEST(FileStreamTest, CreateWritesANewFile) {
    testsupport::TempDir dir;
    {
        // The inner scope destroys the stream, closing the file before it is read back.
        TFileStream stream(dir.file("out.bin").c_str(), fmCreate);
        EXPECT_EQ(stream.Write("abc", 3), 3);
    }
    EXPECT_EQ(testsupport::readFile(dir.file("out.bin")), "abc");
}

}  // namespace
