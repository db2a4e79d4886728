// Graphics.h - colours and fonts.
//
//   Button4->Font()->SetName("Fixedsys");
//   Button4->Font()->SetStyle({fsBold});
//   HFONT f = Button4->Font()->Handle();   // owned by the font
#pragma once

#include "vcl/Classes.h"

#include <windows.h>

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
