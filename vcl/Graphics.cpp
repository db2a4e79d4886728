/*
 * Keeps GDI objects in step with plain property values. Font, brush and pen build their handle on
 * first request and drop it on a change; the change event makes the canvas deselect its objects,
 * so that the next Handle() call selects fresh ones. Drawing goes through the canvas's memory DC
 * and is reported upwards from canvas to bitmap to picture. A bitmap owns a DIB section that is
 * reached both through GDI and by pointer, so the canvas has to let go of it before it is replaced
 * or handed out. Loading decodes a BMP file completely before the bitmap is touched.
 */
#include "vcl/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

COLORREF ColorToRGB(TColor color) {
    const unsigned value = static_cast<unsigned>(color);
    // The top bit marks a system colour with its index in the low byte: 0x80000005 asks
    // GetSysColor for index 5. Other values just lose their top byte, so clNone (0x1FFFFFFF) comes
    // out as white.
    if (value & 0x80000000u) return GetSysColor(static_cast<int>(value & 0xFF));
    return value & 0xFFFFFF;
}

void TFont::SetName(const AnsiString& name) {
    // An equal value returns early, which keeps the handle and raises no OnChange; the font, brush
    // and pen setters all follow this rule.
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

// The colour is no part of the GDI font; TCanvas::Handle() applies it as the DC's text colour. The
// font handle is dropped all the same.
void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

int TFont::Height() const {
    vcl::unique_hdc_window screen(nullptr);
    // A point is 1/72 inch: 8 points at 96 dpi give MulDiv(8, 96, 72) = 11, returned as -11. The
    // minus sign makes GDI take it as character height rather than cell height.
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
        // Cuts a longer name to 31 characters, leaving room for the terminating null in the
        // 32-character field.
        lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        handle_.reset(CreateFontIndirectA(&lf));
    }
    return handle_.get();
}

// Copies the description but not the handle, and raises one OnChange for all four values, even
// when they are equal. A source that is null or no font is left to the base class.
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

void TBrush::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

HBRUSH TBrush::Handle() {
    if (style_ == bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // A system colour is resolved here, so the cached brush keeps that RGB value until the next
    // change.
    if (!handle_) handle_.reset(CreateSolidBrush(ColorToRGB(color_)));
    return handle_.get();
}

void TBrush::Assign(TPersistent* source) {
    if (auto* brush = dynamic_cast<TBrush*>(source)) {
        color_ = brush->color_;
        style_ = brush->style_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TBrush::Changed() {
    // A canvas may still have the old brush selected, and GDI should not delete a selected object.
    // The handler deselects it first; the brush is deleted when this function returns.
    vcl::unique_hbrush old = std::move(handle_);
    if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

// The mode is no part of the GDI pen either: TCanvas::Handle() passes it to SetROP2.
void TPen::SetMode(TPenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed();
}

void TPen::SetWidth(int width) {
    if (width == width_) return;
    width_ = width;
    Changed();
}

HPEN TPen::Handle() {
    if (!handle_) {
        // Indexed by TPenStyle, so the order must match that enum. GDI draws dashes and dots only
        // for pens at most 1 wide; a wider one comes out solid.
        static constexpr int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_NULL};
        handle_.reset(CreatePen(styles[style_], width_, ColorToRGB(color_)));
    }
    return handle_.get();
}

void TPen::Assign(TPersistent* source) {
    if (auto* pen = dynamic_cast<TPen*>(source)) {
        color_ = pen->color_;
        style_ = pen->style_;
        mode_ = pen->mode_;
        width_ = pen->width_;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

void TPen::Changed() {
    vcl::unique_hpen old = std::move(handle_);
    if (OnChange) OnChange(this);
}

// TBitmap passes itself here while still under construction, so only the pointer is stored; the DC
// is first made in Handle().
TCanvas::TCanvas(TBitmap* bitmap) : bitmap_(bitmap) {
    brush_.OnChange = Bind(this, &TCanvas::ObjectChanged);
    pen_.OnChange = Bind(this, &TCanvas::ObjectChanged);
    font_.OnChange = Bind(this, &TCanvas::ObjectChanged);
}

TCanvas::~TCanvas() {
    Deselect();
}

// Selects only what is missing, an empty holder meaning "not selected". The mode and colours are
// plain DC attributes and are set again on each call. Fetch the DC afresh for each use: a change
// of brush, pen or font, or a request for the bitmap's handle, takes the objects out of it again.
HDC TCanvas::Handle() {
    if (!dc_) {
        dc_.reset(CreateCompatibleDC(nullptr));
        if (!dc_) throw Exception("Out of system resources: " + SysErrorMessage(GetLastError()));
    }
    // While the bitmap is empty, the DC keeps the 1 x 1 monochrome bitmap it was created with.
    if (!selBitmap_ && bitmap_->dib_) selBitmap_.emplace(dc_.get(), bitmap_->dib_.get());
    if (!selBrush_) selBrush_.emplace(dc_.get(), brush_.Handle());
    if (!selPen_) selPen_.emplace(dc_.get(), pen_.Handle());
    if (!selFont_) selFont_.emplace(dc_.get(), font_.Handle());
    // Indexed by TPenMode. The mode affects the filled inside of shapes as well as their outlines.
    static constexpr int rops[] = {R2_COPYPEN, R2_NOT, R2_XORPEN};
    SetROP2(dc_.get(), rops[pen_.Mode()]);
    SetTextColor(dc_.get(), ColorToRGB(font_.Color()));
    // With a clear brush, text and the gaps of dashed lines let the picture show through;
    // otherwise they are backed by the brush colour.
    SetBkMode(dc_.get(), brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
    SetBkColor(dc_.get(), ColorToRGB(brush_.Color()));
    return dc_.get();
}

// Emptying a holder puts the DC's earlier object back. The DC itself is kept, and the next
// Handle() call fills it again.
void TCanvas::Deselect() {
    selFont_.reset();
    selPen_.reset();
    selBrush_.reset();
    selBitmap_.reset();
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

void TCanvas::FillRect(const TRect& rect) {
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    ::FillRect(Handle(), &r, brush_.Handle());
    Changed();
}

// Outlined with the pen and filled with the brush. GDI leaves out the right and bottom edges, so
// (0, 0, 10, 10) covers pixels 0 to 9 each way.
void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    ::Rectangle(Handle(), left, top, right, bottom);
    Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    ::Ellipse(Handle(), left, top, right, bottom);
    Changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    ::RoundRect(Handle(), left, top, right, bottom, cornerWidth, cornerHeight);
    Changed();
}

void TCanvas::Polygon(const TPoint* points, int count) {
    std::vector<POINT> corners;
    // GDI joins the last corner to the first by itself, so the first need not be repeated.
    for (int i = 0; i < count; ++i) corners.push_back(POINT{points[i].x, points[i].y});
    ::Polygon(Handle(), corners.data(), count);
    Changed();
}

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
    ::TextOutA(Handle(), x, y, text.c_str(), static_cast<int>(text.Length()));
    Changed();
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    // Nothing to copy means no drawing and no OnChange.
    if (!bitmap || bitmap->Empty()) return;
    // The source is selected into its own canvas's DC and stays there until that canvas deselects
    // it. CopyMode plays no part here.
    BitBlt(Handle(), x, y, bitmap->Width(), bitmap->Height(), bitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->Handle(), source.Left, source.Top,
               source.Width(), source.Height(), copyMode_);
    Changed();
}

TColor TCanvas::Pixel(int x, int y) {
    // Outside the bitmap GetPixel returns CLR_INVALID, so the result is -1 and not a colour.
    return static_cast<TColor>(GetPixel(Handle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    ::SetPixel(Handle(), x, y, ColorToRGB(color));
    Changed();
}

namespace {
int bitsPerPixel(TPixelFormat format) {
    return format == pf8bit ? 8 : format == pf24bit ? 24 : 32;
}
}  // namespace

TBitmap::TBitmap() : canvas_(this) {
    canvas_.OnChange = Bind(this, &TBitmap::CanvasChanged);
}

TBitmap::~TBitmap() {
    canvas_.Deselect();
}

int TBitmap::Stride() const {
    // Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32
    // * 4 = 16 bytes, the last one padding.
    return (width_ * bitsPerPixel(format_) + 31) / 32 * 4;
}

// The new DIB is made before any member changes, so a failure leaves the bitmap as it was. A side
// of 0 or less gives no DIB, and a negative one is stored as 0. OnChange is left to the callers.
void TBitmap::Rebuild(int width, int height, TPixelFormat format) {
    vcl::unique_hbitmap dib;
    BYTE* bits = nullptr;
    if (width > 0 && height > 0) {
        // BITMAPINFO itself has room for one colour only; an 8-bit DIB needs 256.
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof(info.header);
        info.header.biWidth = width;
        // A positive height makes the rows bottom-up, which ScanLine() relies on.
        info.header.biHeight = height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bitsPerPixel(format));
        info.header.biCompression = BI_RGB;
        // A grey ramp: each index of an 8-bit bitmap shows as its own brightness.
        for (int i = 0; i < 256; ++i) {
            const BYTE grey = static_cast<BYTE>(i);
            info.colors[i] = RGBQUAD{grey, grey, grey, 0};
        }
        void* pixels = nullptr;
        dib.reset(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
        if (!dib)
            throw Exception(AnsiString().sprintf("Cannot make a %d x %d bitmap: ", width, height) +
                            SysErrorMessage(GetLastError()));
        bits = static_cast<BYTE*>(pixels);
    }
    // GDI allows a bitmap in one DC at a time, so the old DIB must leave the canvas before it can
    // be selected below.
    canvas_.Deselect();
    if (dib && dib_) {
        // The old pixels that fit, converted by GDI where the format changes.
        vcl::unique_hdc from(CreateCompatibleDC(nullptr)), to(CreateCompatibleDC(nullptr));
        vcl::unique_select_object fromSel(from.get(), dib_.get()), toSel(to.get(), dib.get());
        // Both pictures meet at the top-left corner, so shrinking drops pixels at the right and
        // bottom.
        BitBlt(to.get(), 0, 0, width, height, from.get(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    // The holders above ended with their block, so the old DIB is in no DC when it is deleted
    // here.
    dib_ = std::move(dib);
    bits_ = bits;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    format_ = format;
}

void TBitmap::SetSize(int width, int height) {
    if (width == width_ && height == height_) return;
    Rebuild(width, height, format_);
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    Rebuild(width_, height_, format);
    Changed();
}

void* TBitmap::ScanLine(int row) {
    if (!dib_ || row < 0 || row >= height_)
        throw Exception(AnsiString().sprintf("Scan line index %d out of range", row));
    // GDI may still hold batched drawing; flushing completes it before the caller touches the
    // bytes.
    GdiFlush();
    // Memory starts with the bottom row: in a bitmap 32 high, row 0 lies 31 strides in and row 31
    // at the start. The pointer is good until the DIB is replaced or deleted.
    return bits_ + static_cast<size_t>(height_ - 1 - row) * static_cast<size_t>(Stride());
}

HBITMAP TBitmap::Handle() {
    canvas_.Deselect();
    return dib_.get();
}

// The caller has to delete the handle, which is null for an empty bitmap. The pixel format is kept
// and OnChange is not raised.
HBITMAP TBitmap::ReleaseHandle() {
    canvas_.Deselect();
    HBITMAP handle = dib_.release();
    bits_ = nullptr;
    width_ = height_ = 0;
    return handle;
}

void TBitmap::SetHandle(HBITMAP handle) {
    // Zeroed, so that a null handle leads to null bits and sides of 0 below.
    DIBSECTION dib{};
    if (handle) {
        // Only a DIB section fills the whole structure; for another bitmap GetObject returns a
        // smaller size, bits becomes 0 and the handle is refused.
        const int bits = GetObject(handle, sizeof dib, &dib) == sizeof dib ? dib.dsBmih.biBitCount : 0;
        if ((bits != 8 && bits != 24 && bits != 32) || dib.dsBmih.biHeight < 0)
            throw Exception("The handle is not a bottom-up DIB section of 8, 24 or 32 bits");
    }
    canvas_.Deselect();
    dib_.reset(handle);
    bits_ = static_cast<BYTE*>(dib.dsBm.bmBits);
    width_ = dib.dsBm.bmWidth;
    height_ = dib.dsBm.bmHeight;
    if (handle) format_ = dib.dsBmih.biBitCount == 8 ? pf8bit : dib.dsBmih.biBitCount == 24 ? pf24bit : pf32bit;
    Changed();
}

TColor TBitmap::TransparentColor() {
    if (transparentMode_ == tmFixed) return transparentColor_;
    if (!dib_) return clDefault;
    // Canvas rows count from the top, so a bitmap 32 high is read at (0, 31).
    return canvas_.Pixel(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
    if (mode == transparentMode_) return;
    transparentMode_ = mode;
    // Going back to automatic forgets the fixed colour: a later switch to tmFixed gives clDefault
    // until a colour is set.
    if (mode == tmAuto) transparentColor_ = clDefault;
    Changed();
}

void TBitmap::Assign(TPersistent* source) {
    auto* bitmap = dynamic_cast<TBitmap*>(source);
    if (source && !bitmap) {
        TPersistent::Assign(source);
        return;
    }
    // Must come before the bitmap is emptied, or assigning it to itself would lose the pixels.
    if (bitmap == this) return;
    canvas_.Deselect();
    // With the old DIB gone, Rebuild() has no pixels to carry over. If it throws, this bitmap
    // stays empty.
    dib_.reset();
    bits_ = nullptr;
    width_ = height_ = 0;
    if (bitmap) {
        Rebuild(bitmap->width_, bitmap->height_, bitmap->format_);
        // The bottom row comes first in memory, so its scan line is the start of the whole block.
        // Size and format are now equal, hence the strides too, and one copy takes all rows.
        if (bits_) std::memcpy(bits_, bitmap->ScanLine(height_ - 1), static_cast<size_t>(Stride()) * height_);
        transparentColor_ = bitmap->transparentColor_;
        transparentMode_ = bitmap->transparentMode_;
    } else {
        format_ = pf24bit;
        transparentColor_ = clDefault;
        transparentMode_ = tmAuto;
    }
    Changed();
}

void TBitmap::Changed() {
    if (OnChange) OnChange(this);
}

namespace {
[[noreturn]] void invalidBitmap() {
    throw EInvalidGraphic("Bitmap image is not valid");
}

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr long long kMaxSide = 16384;
// Applies together with the side limit: 16384 x 1024 is just accepted, 16384 x 1025 is not.
constexpr long long kMaxPixels = 4096LL * 4096;

std::uint32_t le32(const BYTE* p) {
    // The top byte is widened before the shift because as an int a value of 0x80 or more would
    // reach the sign bit.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const BYTE* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

long long strideOf(long long width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

// A BMP file's picture as a bitmap holds it: rows bottom-up at the stride of `format`.
struct DecodedBmp {
    int width = 0;
    int height = 0;
    TPixelFormat format = pf24bit;
    std::vector<BYTE> rows;
};

// `file` holds exactly the bytes its file header counts.
DecodedBmp decodeBmp(const std::vector<BYTE>& file) {
    const size_t size = file.size();
    if (size < kFileHeaderSize + kInfoHeaderSize) invalidBitmap();
    const BYTE* info = file.data() + kFileHeaderSize;
    const std::uint32_t infoSize = le32(info);
    // The sizes of BITMAPINFOHEADER and its V4 and V5 forms, which share the layout of the fields
    // read below.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) invalidBitmap();
    if (kFileHeaderSize + infoSize > size) invalidBitmap();
    const long long width = static_cast<std::int32_t>(le32(info + 4));
    const long long height = static_cast<std::int32_t>(le32(info + 8));
    const int bits = le16(info + 14);
    const std::uint32_t compression = le32(info + 16), imageSize = le32(info + 20), colorsUsed = le32(info + 32);
    if (le16(info + 12) != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) invalidBitmap();
    // Negated as long long, so even the lowest 32-bit height has a positive counterpart.
    const long long rows = height < 0 ? -height : height;
    if (width < 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels) invalidBitmap();

    unsigned long long tableAt = kFileHeaderSize + infoSize;
    if (compression == BI_BITFIELDS) {
        // Only the masks of plain BGR pixels.
        if (bits != 32) invalidBitmap();
        const BYTE* masks = info + kInfoHeaderSize;
        // Behind a 40-byte header the three masks are 12 extra bytes that push the colour table
        // back; the longer headers hold them inside, at the same offset.
        if (infoSize == kInfoHeaderSize) {
            tableAt += 12;
            if (tableAt > size) invalidBitmap();
        }
        if (le32(masks) != 0xFF0000 || le32(masks + 4) != 0xFF00 || le32(masks + 8) != 0xFF) invalidBitmap();
    } else if (compression != BI_RGB) {
        invalidBitmap();
    }
    const unsigned long long maxColors = bits <= 8 ? 1ull << bits : 256;
    // A count of 0 means a full table, 16 colours at 4 bits. With 24 or 32 bits a table is
    // optional and merely skipped.
    const unsigned long long colors = bits <= 8 && colorsUsed == 0 ? maxColors : colorsUsed;
    const unsigned long long pixelsAt = le32(file.data() + 10);
    const unsigned long long stride = static_cast<unsigned long long>(strideOf(width, bits));
    const unsigned long long pixelBytes = stride * static_cast<unsigned long long>(rows);
    // The order matters: pixelsAt is compared with size before the unsigned subtraction, which
    // would otherwise wrap. An imageSize of 0 counts as not stated.
    if (colors > maxColors || pixelsAt < tableAt + 4 * colors || pixelsAt > size || size - pixelsAt < pixelBytes ||
        (imageSize != 0 && (imageSize < pixelBytes || imageSize > size - pixelsAt)))
        invalidBitmap();

    DecodedBmp bmp;
    // Empty rows tell LoadFromStream to empty the bitmap.
    if (width == 0 || rows == 0) return bmp;
    bmp.width = static_cast<int>(width);
    bmp.height = static_cast<int>(rows);
    bmp.format = bits == 32 ? pf32bit : pf24bit;
    const size_t outStride = static_cast<size_t>(strideOf(width, bits == 32 ? 32 : 24));
    bmp.rows.resize(outStride * static_cast<size_t>(rows));
    const BYTE* table = file.data() + tableAt;
    for (long long r = 0; r < rows; ++r) {
        // Row r from the bottom; a negative height stores the top row first.
        const BYTE* in =
            file.data() + pixelsAt + stride * static_cast<unsigned long long>(height < 0 ? rows - 1 - r : r);
        BYTE* out = bmp.rows.data() + outStride * static_cast<size_t>(r);
        if (bits >= 24) {
            // Takes the pixels without the padding, which stays 0 from the resize.
            std::memcpy(out, in, static_cast<size_t>(width * bits / 8));
            continue;
        }
        for (long long x = 0; x < width; ++x) {
            const long long bit = x * bits;
            // The leftmost pixel has the highest bits of a byte. At 4 bits, x = 3 starts at bit
            // 12: byte 1 is shifted by 8 - 4 - 4 = 0 and masked with 15, giving its low half.
            const unsigned index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            // A table may be shorter than the bit depth allows: with 2 colours at 4 bits, index 5
            // would read past it.
            if (index >= colors) invalidBitmap();
            // Entries are blue, green, red and a reserved byte, so the first three are already a
            // 24-bit pixel.
            std::memcpy(out + x * 3, table + 4 * index, 3);
        }
    }
    return bmp;
}

void writeAll(TStream* stream, const void* data, size_t count) {
    // A count of 0 skips the stream, so an absent colour table needs no case of its own; a short
    // write counts as a failure.
    if (count && stream->Write(data, static_cast<long>(count)) != static_cast<long>(count))
        throw Exception("Stream write error");
}
}  // namespace

void TBitmap::LoadFromStream(TStream* stream) {
    std::vector<BYTE> file(kFileHeaderSize);
    const long head = static_cast<long>(kFileHeaderSize);
    if (stream->Read(file.data(), head) != head || file[0] != 'B' || file[1] != 'M') invalidBitmap();
    // The length comes from the file header, so a picture can be followed by other data in the
    // stream.
    const long long fileSize = le32(file.data() + 2);
    const long long left = stream->Size() - stream->Position();
    // Checked before the buffer grows, so a false length cannot ask for more memory than the
    // stream has bytes. The upper limit keeps the counts within a 32-bit long.
    if (fileSize < head + static_cast<long long>(kInfoHeaderSize) || fileSize > 0x7FFFFFFF || fileSize - head > left)
        invalidBitmap();
    file.resize(static_cast<size_t>(fileSize));
    const long rest = static_cast<long>(fileSize - head);
    if (stream->Read(file.data() + kFileHeaderSize, rest) != rest) invalidBitmap();
    const DecodedBmp bmp = decodeBmp(file);
    if (bmp.rows.empty()) {
        canvas_.Deselect();
        dib_.reset();
        bits_ = nullptr;
        width_ = height_ = 0;
    } else {
        Rebuild(bmp.width, bmp.height, bmp.format);
        // The decoded rows have the order and stride of the new DIB, and overwrite whatever
        // Rebuild() carried over.
        std::memcpy(bits_, bmp.rows.data(), bmp.rows.size());
    }
    Changed();
}

void TBitmap::LoadFromFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TBitmap::SaveToStream(TStream* stream) {
    const int bits = bitsPerPixel(format_);
    std::vector<RGBQUAD> table(dib_ && format_ == pf8bit ? 256 : 0);
    if (!table.empty()) {
        vcl::unique_hdc dc(CreateCompatibleDC(nullptr));
        // The table is read through a temporary DC, so the canvas must give up the DIB first.
        canvas_.Deselect();
        vcl::unique_select_object select(dc.get(), dib_.get());
        GetDIBColorTable(dc.get(), 0, 256, table.data());
    }
    const size_t tableBytes = table.size() * sizeof(RGBQUAD);
    const size_t imageBytes = static_cast<size_t>(Stride()) * static_cast<size_t>(height_);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // The pixels start at 14 + 40 = 54, or at 54 + 256 * 4 = 1078 with a colour table. A 2 x 2
    // bitmap of 24 bits has a stride of 8, making a file of 54 + 16 = 70 bytes.
    file.bfOffBits = static_cast<DWORD>(kFileHeaderSize + kInfoHeaderSize + tableBytes);
    file.bfSize = static_cast<DWORD>(file.bfOffBits + imageBytes);
    BITMAPINFOHEADER info{};
    info.biSize = kInfoHeaderSize;
    info.biWidth = width_;
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(imageBytes);
    info.biClrUsed = static_cast<DWORD>(table.size());
    // The structures are written as they lie in memory, so padding inside them would spoil the
    // file.
    static_assert(sizeof file == kFileHeaderSize && sizeof info == kInfoHeaderSize, "packed BMP headers");
    writeAll(stream, &file, sizeof file);
    writeAll(stream, &info, sizeof info);
    writeAll(stream, table.data(), tableBytes);
    if (bits_) {
        GdiFlush();
        writeAll(stream, bits_, imageBytes);
    }
}

void TBitmap::SaveToFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

// Making the bitmap raises no OnChange, but from then on Graphic() is no longer null.
TBitmap* TPicture::Bitmap() {
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->OnChange = Bind(this, &TPicture::Changed);
    }
    return bitmap_.get();
}

void TPicture::Assign(TPersistent* source) {
    if (!source) {
        // Deletes the bitmap, so pointers obtained earlier from Bitmap() or Graphic() end here.
        bitmap_.reset();
        Changed();
        return;
    }
    if (auto* picture = dynamic_cast<TPicture*>(source)) {
        if (picture == this) return;
        if (!picture->bitmap_) {
            Assign(nullptr);
            return;
        }
        source = picture->bitmap_.get();
    }
    if (dynamic_cast<TBitmap*>(source)) {
        // Copies into the existing bitmap, so pointers to it stay good. Its own OnChange leads to
        // TPicture::Changed(), which is why no call follows.
        Bitmap()->Assign(source);
        return;
    }
    TPersistent::Assign(source);
}

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}
