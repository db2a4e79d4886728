// ArtGen: draws the skin pictures of res\ with GDI+ and saves them as PNG files.
//
//   ArtGen.exe OUTDIR    writes OUTDIR\bg_smoke02.png, OUTDIR\status\01\00.png, ...
//
// Every picture is drawn here from code, so that the look changes in one place.
#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Gdiplus;

namespace {

constexpr uint32_t kCyan = 0xFF30D8FF, kAmber = 0xFFFFB030, kGreen = 0xFF3CE67A;

Color argb(uint32_t c, double opacity = 1) {
    return Color(static_cast<BYTE>(((c >> 24) & 0xFF) * opacity), (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

// A picture of its own size, transparent, drawn antialiased.
struct Canvas {
    Canvas(int w, int h) : bitmap(w, h, PixelFormat32bppARGB), g(&bitmap) {
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
        g.SetPixelOffsetMode(PixelOffsetModeHalf);
        g.Clear(Color(0, 0, 0, 0));
    }
    Bitmap bitmap;
    Graphics g;
};

CLSID pngEncoder() {
    UINT count = 0, bytes = 0;
    GetImageEncodersSize(&count, &bytes);
    std::vector<uint8_t> buffer(bytes);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    GetImageEncoders(count, bytes, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") return codecs[i].Clsid;
    throw std::runtime_error("no PNG encoder");
}

std::wstring outDir;

void save(Canvas& canvas, const std::wstring& name) {
    // Folders on the way, one level at a time.
    for (size_t slash = name.find(L'\\'); slash != std::wstring::npos; slash = name.find(L'\\', slash + 1))
        CreateDirectoryW((outDir + name.substr(0, slash)).c_str(), nullptr);
    static const CLSID png = pngEncoder();
    const std::wstring path = outDir + name;
    if (canvas.bitmap.Save(path.c_str(), &png, nullptr) != Ok) throw std::runtime_error("cannot save a picture");
}

void roundRect(GraphicsPath& path, const RectF& box, float r) {
    const float d = 2 * r;
    path.AddArc(box.X, box.Y, d, d, 180, 90);
    path.AddArc(box.GetRight() - d, box.Y, d, d, 270, 90);
    path.AddArc(box.GetRight() - d, box.GetBottom() - d, d, d, 0, 90);
    path.AddArc(box.X, box.GetBottom() - d, d, d, 90, 90);
    path.CloseFigure();
}

void softLight(Graphics& g, float x, float y, float rx, float ry, Color centre) {
    GraphicsPath path;
    path.AddEllipse(x - rx, y - ry, 2 * rx, 2 * ry);
    PathGradientBrush brush(&path);
    brush.SetCenterColor(centre);
    Color edge(0, centre.GetR(), centre.GetG(), centre.GetB());
    INT one = 1;
    brush.SetSurroundColors(&edge, &one);
    g.FillPath(&brush, &path);
}

// A digit of solid strokes, joined at the corners, over the ink box `box`: the outer
// strokes lie along the box's edges, so the digit fills the box's height, and a "1"
// is one full bar. Nothing is drawn outside the box, so that where the layouts let
// neighbouring pictures overlap, no digit's ink runs into its neighbour's.
void strokeDigit(Graphics& g, int digit, const Rect& box, uint32_t color, int thickness) {
    const float t = static_cast<float>(thickness), half = t / 2;
    const float l = box.X + half, r = box.GetRight() - half, c = box.X + box.Width / 2.0f;
    const float top = box.Y + half, bottom = box.GetBottom() - half;
    const float mid = static_cast<float>(box.Y + (box.Height - thickness) / 2) + half;  // on whole pixels
    const PointF lt(l, top), rt(r, top), lm(l, mid), rm(r, mid), lb(l, bottom), rb(r, bottom);
    // Each digit as strokes through those points; a closed stroke repeats its first point.
    const std::vector<std::vector<PointF>> strokes[] = {
        {{lt, rt, rb, lb, lt}},
        {{PointF(c - box.Width / 4.0f, top + box.Width / 4.0f), PointF(c, top), PointF(c, bottom)}},
        {{lt, rt, rm, lm, lb, rb}},
        {{lt, rt, rb, lb}, {lm, rm}},
        {{lt, lm, rm}, {rt, rb}},
        {{rt, lt, lm, rm, rb, lb}},
        {{rt, lt, lb, rb, rm, lm}},
        {{lt, rt, rb}},
        {{lt, rt, rb, lb, lt}, {lm, rm}},
        {{lb, rb, rt, lt, lm, rm}},
    };
    Pen pen(argb(color), t);
    pen.SetLineJoin(LineJoinMiter);
    pen.SetStartCap(LineCapSquare);
    pen.SetEndCap(LineCapSquare);
    const Region ink(box);
    g.SetClip(&ink);
    for (const std::vector<PointF>& s : strokes[digit]) g.DrawLines(&pen, s.data(), static_cast<INT>(s.size()));
    g.ResetClip();
}

// The ten digits of one set: `w` x `h` pictures with their ink in `box`.
void digitSet(const std::wstring& folder, int w, int h, const Rect& box, uint32_t color, int thickness) {
    for (int d = 0; d <= 9; ++d) {
        Canvas c(w, h);
        strokeDigit(c.g, d, box, color, thickness);
        wchar_t name[8];
        swprintf(name, 8, L"%02d.png", d);
        save(c, folder + name);
    }
}

void label(Graphics& g, const wchar_t* text, const RectF& box, float pixels, uint32_t color,
           INT style = FontStyleBold) {
    const FontFamily family(L"Arial");
    const Font font(&family, pixels, style, UnitPixel);
    StringFormat format;
    format.SetAlignment(StringAlignmentCenter);
    format.SetLineAlignment(StringAlignmentCenter);
    const SolidBrush glow(argb(color, 0.25));
    for (float dx : {-1.0f, 1.0f})
        g.DrawString(text, -1, &font, RectF(box.X + dx, box.Y, box.Width, box.Height), &format, &glow);
    const SolidBrush ink(argb(color));
    g.DrawString(text, -1, &font, box, &format, &ink);
}

void statusSigns() {
    {  // The multiplication sign between base clock and ratio.
        Canvas c(12, 14);
        Pen pen(argb(kCyan), 2.4f);
        pen.SetStartCap(LineCapRound);
        pen.SetEndCap(LineCapRound);
        c.g.DrawLine(&pen, 3.0f, 4.0f, 9.0f, 10.0f);
        c.g.DrawLine(&pen, 9.0f, 4.0f, 3.0f, 10.0f);
        save(c, L"status\\01\\x.png");
    }
    {
        Canvas c(30, 14);
        label(c.g, L"MHz", RectF(0, 0, 30, 14), 11, kAmber);
        save(c, L"status\\02\\mhz.png");
    }
    {  // The arrow: a rising triangle over a short stem.
        Canvas c(12, 16);
        const SolidBrush fill(argb(kGreen));
        const PointF head[] = {PointF(6, 1.5f), PointF(11, 8), PointF(1, 8)};
        c.g.FillPolygon(&fill, head, 3);
        c.g.FillRectangle(&fill, RectF(4, 7.5f, 4, 7));
        save(c, L"status\\03\\up_pic.png");
    }
    {  // The percent sign: two rings and a slash.
        Canvas c(12, 16);
        const Pen pen(argb(kGreen), 1.6f);
        c.g.DrawEllipse(&pen, 1.5f, 2.0f, 3.5f, 4.0f);
        c.g.DrawEllipse(&pen, 7.0f, 9.5f, 3.5f, 4.0f);
        c.g.DrawLine(&pen, 10.0f, 2.0f, 2.0f, 14.0f);
        save(c, L"status\\03\\percent.png");
    }
}

// The backdrop: dark blue-grey smoke drifting in bands over near black, darker edges.
void smoke() {
    const int w = 1920, h = 1200;
    Canvas c(w, h);
    const LinearGradientBrush base(PointF(0, 0), PointF(0, static_cast<float>(h)), Color(255, 10, 13, 19),
                                   Color(255, 3, 4, 7));
    c.g.FillRectangle(&base, 0, 0, w, h);
    uint32_t seed = 20261217;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int band = 0; band < 5; ++band) {
        const double y0 = h * (0.15 + 0.18 * band), amplitude = 90 + 60 * random(), wave = 0.002 + 0.002 * random();
        for (int i = 0; i < 70; ++i) {
            const double x = random() * w;
            const double y = y0 + amplitude * std::sin(x * wave + band) + (random() - 0.5) * 120;
            const float rx = static_cast<float>(80 + 220 * random()),
                        ry = rx * static_cast<float>(0.35 + 0.3 * random());
            const BYTE grey = static_cast<BYTE>(60 + 50 * random());
            softLight(c.g, static_cast<float>(x), static_cast<float>(y), rx, ry,
                      Color(static_cast<BYTE>(12 + 18 * random()), grey, static_cast<BYTE>(grey + 12),
                            static_cast<BYTE>(grey + 28)));
        }
    }
    // Two faint coloured lights, and the edges darkened.
    softLight(c.g, w * 0.78f, h * 0.28f, 700, 420, Color(26, 48, 216, 255));
    softLight(c.g, w * 0.18f, h * 0.82f, 640, 380, Color(18, 255, 176, 48));
    GraphicsPath frame;
    frame.AddRectangle(RectF(-w * 0.25f, -h * 0.25f, w * 1.5f, h * 1.5f));
    PathGradientBrush vignette(&frame);
    vignette.SetCenterColor(Color(0, 0, 0, 0));
    Color dark(190, 0, 0, 0);
    INT one = 1;
    vignette.SetSurroundColors(&dark, &one);
    c.g.FillRectangle(&vignette, 0, 0, w, h);
    save(c, L"bg_smoke02.png");
}

// The logo: an emblem (a hexagon with a rising bolt) and the name with a line under it.
void logo(const std::wstring& name, float scale) {
    const int w = static_cast<int>(260 * scale), h = static_cast<int>(64 * scale);
    Canvas c(w, h);
    Graphics& g = c.g;
    g.ScaleTransform(scale, scale);
    PointF hexagon[6];
    for (int i = 0; i < 6; ++i) {
        const double a = (60 * i - 90) * 3.14159265358979 / 180;
        hexagon[i] = PointF(32 + 26 * static_cast<float>(std::cos(a)), 32 + 26 * static_cast<float>(std::sin(a)));
    }
    const LinearGradientBrush plate(PointF(6, 6), PointF(58, 58), Color(255, 24, 64, 92), Color(255, 8, 20, 32));
    g.FillPolygon(&plate, hexagon, 6);
    const Pen rim(argb(kCyan), 2.5f);
    g.DrawPolygon(&rim, hexagon, 6);
    const PointF bolt[] = {PointF(36, 12), PointF(22, 36), PointF(32, 36), PointF(27, 53),
                           PointF(44, 27), PointF(34, 27), PointF(39, 12)};
    const LinearGradientBrush boltFill(PointF(0, 12), PointF(0, 53), Color(255, 255, 236, 160), argb(kAmber));
    g.FillPolygon(&boltFill, bolt, 7);

    const FontFamily family(L"Arial");
    const Font wordFont(&family, 38, FontStyleBold, UnitPixel);
    const SolidBrush shadow(Color(150, 0, 0, 0));
    g.DrawString(L"PELLAM", -1, &wordFont, PointF(67, 3), &shadow);
    const LinearGradientBrush wordFill(PointF(0, 6), PointF(0, 44), Color(255, 255, 255, 255),
                                       Color(255, 150, 210, 235));
    g.DrawString(L"PELLAM", -1, &wordFont, PointF(65, 1), &wordFill);
    const LinearGradientBrush line(PointF(70, 0), PointF(250, 0), argb(kCyan), Color(0, 48, 216, 255));
    g.FillRectangle(&line, RectF(70, 46, 180, 2));
    const FontFamily small(L"Arial");
    const Font tagFont(&small, 9.5f, FontStyleBold, UnitPixel);
    const SolidBrush tagInk(Color(255, 140, 170, 190));
    g.DrawString(L"S Y S T E M   T U N I N G", -1, &tagFont, PointF(70, 50), &tagInk);
    save(c, name);
}

// The completion panel: dark glass, a green rim and header glow, a check badge left of
// where the status line goes.
void completionPanel() {
    const int w = 460, h = 240;
    Canvas c(w, h);
    Graphics& g = c.g;
    const RectF box(1.5f, 1.5f, w - 3.0f, h - 3.0f);
    GraphicsPath shape;
    roundRect(shape, box, 14);
    const LinearGradientBrush glass(PointF(0, 0), PointF(0, static_cast<float>(h)), Color(255, 18, 26, 34),
                                    Color(255, 6, 9, 13));
    g.FillPath(&glass, &shape);
    Region inside(&shape);
    g.SetClip(&inside);
    softLight(g, w * 0.5f, 0, w * 0.7f, 70, argb(kGreen, 0.22));
    const LinearGradientBrush header(PointF(0, 0), PointF(static_cast<float>(w), 0), argb(kGreen, 0.28),
                                     Color(0, 60, 230, 122));
    g.FillRectangle(&header, RectF(0, 56, static_cast<float>(w), 1.5f));
    g.ResetClip();
    const Pen rim(argb(kGreen, 0.85), 2);
    g.DrawPath(&rim, &shape);
    // The badge.
    softLight(g, 60, 110, 52, 52, argb(kGreen, 0.35));
    const SolidBrush disc(argb(kGreen));
    g.FillEllipse(&disc, 32.0f, 82.0f, 56.0f, 56.0f);
    Pen check(Color(255, 8, 24, 14), 7);
    check.SetStartCap(LineCapRound);
    check.SetEndCap(LineCapRound);
    check.SetLineJoin(LineJoinRound);
    const PointF mark[] = {PointF(46, 111), PointF(56, 121), PointF(75, 100)};
    g.DrawLines(&check, mark, 3);
    // A thin line above the date.
    const LinearGradientBrush rule(PointF(110, 0), PointF(440, 0), Color(0, 140, 170, 190), Color(120, 140, 170, 190));
    g.FillRectangle(&rule, RectF(110, 164, 330, 1));
    save(c, L"successful.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ArtGen OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    outDir.assign(dir.begin(), dir.end());
    if (!outDir.empty() && outDir.back() != L'\\' && outDir.back() != L'/') outDir += L'\\';
    CreateDirectoryW(outDir.c_str(), nullptr);
    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
    int result = 0;
    try {
        smoke();
        logo(L"logo01.png", 1.0f);
        logo(L"logo02.png", 1.25f);
        logo(L"logo03.png", 1.5f);
        completionPanel();
        // The status line's digits keep their ink clear of the columns that the next
        // picture covers: each run advances 13 pixels (first row), 13 or 14 (MHz) and
        // 9 or 11 (percent), and the "%" covers the last percent digit from column 10.
        // The first row ends above the MHz digits' first ink row.
        digitSet(L"status\\01\\", 16, 20, Rect(1, 0, 11, 20), kCyan, 3);
        digitSet(L"status\\02\\", 16, 22, Rect(1, 1, 11, 21), kAmber, 3);
        digitSet(L"status\\03\\", 14, 16, Rect(0, 0, 8, 16), kGreen, 2);
        statusSigns();
        digitSet(L"Frenquency\\size01\\", 45, 46, Rect(5, 2, 35, 42), 0xFFFFE7A0, 6);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ArtGen: %s\n", e.what());
        result = 1;
    }
    GdiplusShutdown(token);
    return result;
}
