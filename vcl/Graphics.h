// Graphics.h - colours, fonts, brushes, pens, canvases, bitmaps and pictures.
//
//   Button4->Font()->SetName("Fixedsys");
//   HFONT f = Button4->Font()->Handle();   // owned by the font
//
//   TBitmap bmp;
//   bmp.SetPixelFormat(pf32bit);
//   bmp.SetSize(64, 32);                    // every pixel 0
//   auto* row = static_cast<BYTE*>(bmp.ScanLine(0));
//   bmp.Canvas()->Draw(0, 0, &other);       // all four bytes copied
//   UpdateLayeredWindow(..., bmp.Handle()); // never selected into the canvas's DC
#pragma once

#include "vcl/Classes.h"

#include <windows.h>

#include <memory>
#include <optional>

struct TPoint {
    int x = 0;
    int y = 0;
};

// Each edge answers to two names, Left and left, and so on.
struct TRect {
    union {
        int Left = 0;
        int left;
    };
    union {
        int Top = 0;
        int top;
    };
    union {
        int Right = 0;
        int right;
    };
    union {
        int Bottom = 0;
        int bottom;
    };
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return TRect{left, top, right, bottom};
}

// A colour: 0x00BBGGRR, or a system colour (0x80000000 | COLOR_xxx).
enum TColor : int {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clNavy = 0x800000,
    clGray = 0x808080,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clSilver = 0xC0C0C0,
    clWhite = 0xFFFFFF,
    clBtnFace = static_cast<int>(0x80000000u | COLOR_BTNFACE),
    clWindow = static_cast<int>(0x80000000u | COLOR_WINDOW),
    clWindowText = static_cast<int>(0x80000000u | COLOR_WINDOWTEXT),
    clBtnText = static_cast<int>(0x80000000u | COLOR_BTNTEXT),
    clGrayText = static_cast<int>(0x80000000u | COLOR_GRAYTEXT),
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,
};

// The RGB value of a colour, system colours resolved.
COLORREF ColorToRGB(TColor color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = Set<TFontStyle>;

// A font description and the GDI font made from it on demand. OnChange fires after
// every change (Assign included).
class TFont : public TPersistent {
public:
    TFont() = default;

    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name);
    int Size() const { return size_; }  // points
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The font's character height in pixels (negative, as in LOGFONT) at the screen's resolution.
    int Height() const;

    // The GDI font; it stays owned by this object and changes after a change.
    HFONT Handle();
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    AnsiString name_ = "MS Sans Serif";
    int size_ = 8;
    TFontStyles style_;
    TColor color_ = clWindowText;
    vcl::unique_hfont handle_;
};

enum TBrushStyle { bsSolid, bsClear };
enum TPenStyle { psSolid, psDash, psDot, psClear };
enum TPenMode { pmCopy, pmNot, pmXor };

// A brush description and the GDI brush made from it on demand (none for bsClear).
class TBrush : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // The GDI brush, owned by this object; the null brush for bsClear.
    HBRUSH Handle();
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    vcl::unique_hbrush handle_;
};

// A pen description and the GDI pen made from it on demand.
class TPen : public TPersistent {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    int Width() const { return width_; }
    void SetWidth(int width);
    HPEN Handle();
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Changed();

    TColor color_ = clBlack;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
    int width_ = 1;
    vcl::unique_hpen handle_;
};

class TBitmap;

// Drawing on a bitmap through a memory DC. The DC holds the bitmap, brush, pen and font
// selected only while Handle() is in use; the bitmap takes them out again before it
// hands out its own handle. OnChange fires after every drawing call.
class TCanvas : public TPersistent {
public:
    explicit TCanvas(TBitmap* bitmap);
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The DC with the bitmap, brush, pen and font selected.
    HDC Handle();
    TBrush* Brush() { return &brush_; }
    TPen* Pen() { return &pen_; }
    TFont* Font() { return &font_; }
    DWORD CopyMode() const { return copyMode_; }
    void SetCopyMode(DWORD rop) { copyMode_ = rop; }

    void FillRect(const TRect& rect);  // brush only, right and bottom edges excluded
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Polygon(const TPoint* points, int count);
    void TextOut(int x, int y, const AnsiString& text);
    // Copies `bitmap` at (x, y) byte for byte, alpha included.
    void Draw(int x, int y, TBitmap* bitmap);
    // Copies `source` of `canvas` to `dest` (stretched to fit) with CopyMode.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    TNotifyEvent OnChange;

private:
    friend class TBitmap;
    // Takes everything out of the DC (the bitmap first wants its handle free).
    void Deselect();
    void Changed();
    void ObjectChanged(TObject*) { Deselect(); }

    TBitmap* bitmap_;
    TBrush brush_;
    TPen pen_;
    TFont font_;
    DWORD copyMode_ = SRCCOPY;
    vcl::unique_hdc dc_;
    std::optional<vcl::unique_select_object> selBitmap_, selBrush_, selPen_, selFont_;
};

// A picture's bytes do not make a valid image ("Bitmap image is not valid").
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

enum TPixelFormat { pf8bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

// A device-independent bitmap (a DIB section, rows bottom-up in memory as Windows keeps
// them). New pixels are 0. An empty bitmap (width or height 0) has no handle but keeps
// the other side's value, so that SetWidth and SetHeight can come one after the other.
// OnChange fires after a change of size, format or pixels through the canvas, and
// after Assign; not after writes through ScanLine.
class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    // Keeps the pixels that fit; raises Exception when the system refuses the size.
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return format_; }
    // Keeps the pixels, converted (alpha 0 when coming from 24 bits).
    void SetPixelFormat(TPixelFormat format);
    bool Empty() const { return !dib_; }

    // The pixel bytes of `row` (0 the top row).
    // REQUIRES: 0 <= row < Height().
    void* ScanLine(int row);
    // The bitmap's handle, owned by this object, not selected into any DC.
    HBITMAP Handle();
    // Gives up the handle to the caller; the bitmap is empty afterwards.
    HBITMAP ReleaseHandle();
    // Takes `handle`, a bottom-up DIB section of 8, 24 or 32 bits, as this bitmap's own
    // (null empties the bitmap). Raises Exception for any other handle, which then stays
    // the caller's.
    void SetHandle(HBITMAP handle);
    TCanvas* Canvas() { return &canvas_; }

    // The colour set with SetTransparentColor, or else (tmAuto) that of the bottom-left pixel.
    TColor TransparentColor();
    void SetTransparentColor(TColor color);  // and tmFixed
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);

    // Copies pixels, size, format and transparency of a bitmap (nullptr empties this one).
    void Assign(TPersistent* source) override;

    // Reads a BMP file from the stream's position: 1, 4, 8 or 24 bits become pf24bit,
    // 32 bits (uncompressed, or bit fields in BGR order) pf32bit; a 0-pixel picture
    // empties the bitmap. Every header field is checked against the bytes present, and
    // sides above 16384 pixels or pictures above 4096 x 4096 pixels are refused: such a
    // file raises EInvalidGraphic "Bitmap image is not valid" and the bitmap is unchanged.
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const AnsiString& fileName);  // and EFOpenError
    // Writes the bitmap as a bottom-up uncompressed BMP file of its own format.
    void SaveToStream(TStream* stream);
    void SaveToFile(const AnsiString& fileName);

    TNotifyEvent OnChange;

private:
    friend class TCanvas;
    void Changed();
    void CanvasChanged(TObject*) { Changed(); }
    // Replaces the DIB by a new one of that size and format holding the old pixels.
    void Rebuild(int width, int height, TPixelFormat format);
    int Stride() const;

    int width_ = 0;
    int height_ = 0;
    TPixelFormat format_ = pf24bit;
    vcl::unique_hbitmap dib_;
    BYTE* bits_ = nullptr;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
    TCanvas canvas_;
};

// A picture that holds a bitmap, made on first use of Bitmap(). OnChange fires when
// the bitmap changes or is replaced.
class TPicture : public TPersistent {
public:
    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TBitmap* Bitmap();
    // The bitmap, or nullptr while the picture holds nothing.
    TBitmap* Graphic() const { return bitmap_.get(); }
    int Width() const { return bitmap_ ? bitmap_->Width() : 0; }
    int Height() const { return bitmap_ ? bitmap_->Height() : 0; }
    // A picture or bitmap is copied; nullptr leaves the picture holding nothing.
    void Assign(TPersistent* source) override;

    TNotifyEvent OnChange;

private:
    void Changed(TObject* = nullptr);

    std::unique_ptr<TBitmap> bitmap_;
};
