/*
 * Draws PNG pictures and Arial text onto the canvas of a TImage through the flat GDI+ functions.
 * Each drawing call builds its own GDI+ objects, wraps them in owners and releases them on return,
 * so none are shared between calls. drawText and drawTextBox both go through drawString, differing
 * in style, box and measuring. clearImage gives an image a blank bitmap to draw on, and
 * getScreenSize stands apart, asking the display's device context.
 */
#include "screens/SkinDraw.h"

#include "base/ProgramFiles.h"

#include <objidl.h>  // PROPID, which the lean windows.h leaves out

#include <gdiplus.h>

#include <memory>
#include <string>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Owners of GDI+ objects, each released by its own call.
template <class T, auto Release>
struct GdipRelease {
    void operator()(T* object) const { Release(object); }
};
template <class T, auto Release>
using GdipPtr = std::unique_ptr<T, GdipRelease<T, Release>>;
using GraphicsPtr = GdipPtr<GpGraphics, GdipDeleteGraphics>;
using ImagePtr = GdipPtr<GpImage, GdipDisposeImage>;
using FamilyPtr = GdipPtr<GpFontFamily, GdipDeleteFontFamily>;
using FontPtr = GdipPtr<GpFont, GdipDeleteFont>;
using BrushPtr = GdipPtr<GpBrush, GdipDeleteBrush>;
using FormatPtr = GdipPtr<GpStringFormat, GdipDeleteStringFormat>;

GraphicsPtr graphicsOn(TImage* image) {
    // Stays null when creation fails; the owner then holds null and releases nothing, and callers
    // test it before drawing.
    GpGraphics* graphics = nullptr;
    GdipCreateFromHDC(image->Canvas()->Handle(), &graphics);
    return GraphicsPtr(graphics);
}

// Draws `text` laid out in `box` (width and height 0: from its corner, unwrapped);
// fills `measured` with the box GDI+ measures for it when asked.
void drawString(TImage* image, const AnsiString& text, uint32_t argb, int size, int style, const RectF& box,
                RectF* measured) {
    GraphicsPtr graphics = graphicsOn(image);
    GpFontFamily* family = nullptr;
    // A family that cannot be created stays null, which makes GdipCreateFont fail too, so the font
    // test below covers both.
    GdipCreateFontFamilyFromName(L"Arial", nullptr, &family);
    FamilyPtr familyOwner(family);
    GpFont* font = nullptr;
    GdipCreateFont(family, static_cast<REAL>(size), style, UnitPoint, &font);
    FontPtr fontOwner(font);
    GpSolidFill* fill = nullptr;
    GdipCreateSolidFill(argb, &fill);
    BrushPtr brush(fill);
    GpStringFormat* format = nullptr;
    GdipCreateStringFormat(0, 0, &format);
    FormatPtr formatOwner(format);
    if (!graphics || !font || !brush || !format) return;
    GdipSetStringFormatAlign(format, StringAlignmentNear);
    const std::wstring chars = ToWide(text);
    const int length = static_cast<int>(chars.size());
    GdipDrawString(graphics.get(), chars.c_str(), length, font, &box, format, brush.get());
    if (measured)
        GdipMeasureString(graphics.get(), chars.c_str(), length, font, &box, format, measured, nullptr, nullptr);
}

}  // namespace

void drawPng(TImage* image, int& x, int& y, const AnsiString& name) {
    const std::wstring path = ToWide(programFolder() + "res" + name);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok) return;
    ImagePtr picture(bitmap);
    UINT width = 0, height = 0;
    GdipGetImageWidth(bitmap, &width);
    GdipGetImageHeight(bitmap, &height);
    GraphicsPtr graphics = graphicsOn(image);
    if (graphics) GdipDrawImageRectI(graphics.get(), bitmap, x, y, static_cast<INT>(width), static_cast<INT>(height));
    // The position moves by the full size in both directions: a 16 by 20 picture at (10, 40)
    // leaves x at 26 and y at 60.
    x += static_cast<int>(width);
    y += static_cast<int>(height);
}

void drawPng(TImage* image, const int& x, const int& y, const AnsiString& name) {
    // The copies are non-const, so the call picks the overload above rather than this one, and
    // only the copies move.
    int movedX = x, movedY = y;
    drawPng(image, movedX, movedY, name);
}

void drawText(TImage* image, int x, int y, const AnsiString& text, uint32_t argb, int size) {
    const RectF origin(static_cast<REAL>(x), static_cast<REAL>(y), 0, 0);
    drawString(image, text, argb, size, FontStyleBold, origin, nullptr);
}

void drawTextBox(TImage* image, int x, int y, int& width, int& height, const AnsiString& text, uint32_t argb,
                 int size) {
    const RectF box(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
    RectF measured(0, 0, 0, 0);
    drawString(image, text, argb, size, FontStyleRegular, box, &measured);
    // Replaces the caller's box size with the text's, dropping fractions: 57.8 becomes 57.
    width = static_cast<int>(measured.Width);
    height = static_cast<int>(measured.Height);
}

void clearImage(TImage* image, int width, int height) {
    // The old picture is dropped first, so the bitmap fetched next carries over nothing of its
    // size, format or pixels.
    image->Picture()->Assign(nullptr);
    TBitmap* bitmap = image->Picture()->Bitmap();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    bitmap->SetPixelFormat(pf32bit);
    bitmap->Canvas()->Brush()->SetColor(clBlack);
    // The :: is needed because Gdiplus, opened above, has a Rect of its own.
    bitmap->Canvas()->FillRect(::Rect(0, 0, width, height));
}

void getScreenSize(int* width, int* height) {
    vcl::unique_hdc display(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    if (width) *width = GetDeviceCaps(display.get(), HORZRES);
    if (height) *height = GetDeviceCaps(display.get(), VERTRES);
}
