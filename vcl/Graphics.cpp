#include "vcl/Graphics.h"

COLORREF ColorToRGB(TColor color) {
    const unsigned value = static_cast<unsigned>(color);
    if (value & 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFF));
    return value & 0xFFFFFF;
}

void TFont::SetName(const AnsiString& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

void TFont::SetSize(int points) {
    if (points == size_) return;
    size_ = points;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

int TFont::Height() const {
    vcl::unique_hdc_window screen(nullptr);
    return -MulDiv(size_, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
}

HFONT TFont::Handle() {
    if (!handle_) {
        LOGFONTA lf{};
        lf.lfHeight = Height();
        lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = style_.Contains(fsItalic);
        lf.lfUnderline = style_.Contains(fsUnderline);
        lf.lfStrikeOut = style_.Contains(fsStrikeOut);
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = DEFAULT_QUALITY;
        lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_.reset(CreateFontIndirectA(&lf));
    }
    return handle_.get();
}

void TFont::Assign(TPersistent* source) {
    if (auto* font = dynamic_cast<TFont*>(source)) {
        name_ = font->name_;
        size_ = font->size_;
        style_ = font->style_;
        color_ = font->color_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TFont::Changed() {
    // The old font lives until the handler has given its users the new one.
    vcl::unique_hfont old = std::move(handle_);
    if (OnChange) OnChange(this);
}
