// The gauges: the progress bar (a track filled to value / maximum, stripes running
// through the fill while it grows) and the load dial (an arc of 270 degrees, a needle
// that moves to each new load, and the percent).
#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;

namespace {

constexpr double kPi = 3.14159265358979323846;

class ProgressMovie : public Movie {
public:
    explicit ProgressMovie(const MovieSheet& sheet)
        : Movie(sheet), track_(sheet.color("track")), fillColour_(sheet.color("fill")), ink_(sheet.color("ink")) {}

    bool call(const std::wstring& name, const std::wstring& argument) override {
        const std::optional<int> number = integerArgument(argument);
        if (!number) return false;
        if (name == L"setMax" && *number > 0) {
            max_ = *number;
        } else if (name == L"doPercentage") {
            value_ = *number;
        } else {
            return false;
        }
        const double part = std::clamp(static_cast<double>(value_) / max_, 0.0, 1.0);
        if (part != fill_.target() || !shown()) {
            const int before = percent();
            fill_.set(part, clock(), shown());
            if (percent() != before)
                coverChanged();
            else
                movingChanged();
        }
        return true;
    }
    bool moving() const override { return fill_.moving(clock()); }

protected:
    void drawStill(Graphics& g) const override {
        const RectF track = trackBox();
        const LinearGradientBrush trough(PointF(0, track.Y), PointF(0, track.GetBottom()),
                                         paint::color(paint::lighter(track_, -0.4)), paint::color(track_));
        paint::fillRoundRect(g, trough, track, track.Height / 2);
    }

    // The fill: its gradient with the stripes, shifted by their run, let through by the
    // track's shape cut to the fill's length (the round end moved to where it ends).
    // Both are kept as pictures, so that a frame is a copy, with no drawing.
    bool composeMoving(uint32_t* pixels) override {
        const int width = frameWidth(), height = frameHeight();
        if (width != keptWidth_ || height != keptHeight_) keepFill();
        const double part = fill_.at(clock());
        if (part <= 0) return true;
        const RectF track = trackBox();
        const double scale = width / designWidth();
        const float step = 2 * track.Height;
        const int shift = static_cast<int>(std::lround(std::fmod(clock() * 40.0, step) * scale));
        const int trackRight = std::min(width, static_cast<int>(std::ceil(track.GetRight() * scale)) + 1);
        const double filled = track.X + std::max(track.Height, static_cast<float>(track.Width * part));
        const int fillRight = std::min(trackRight, static_cast<int>(std::ceil(filled * scale)) + 1);
        const int roundEnd = fillRight - (static_cast<int>(std::ceil(track.Height / 2 * scale)) + 2);
        const int stripWidth = width + period_;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < fillRight; ++x) {
                const int shapeX = x < roundEnd ? x : x + trackRight - fillRight;
                const uint32_t coverage = shape_[static_cast<size_t>(y) * width + shapeX] >> 24;
                if (coverage == 0) continue;
                uint32_t& pixel = pixels[static_cast<size_t>(y) * width + x];
                pixel = paint::over(
                    paint::covered(strip_[static_cast<size_t>(y) * stripWidth + x + period_ - shift], coverage), pixel);
            }
        return true;
    }

    // The rim and the percent over the fill.
    void drawCover(Graphics& g) const override {
        const RectF track = trackBox();
        const float r = track.Height / 2;
        const Pen rim(Color(110, 255, 255, 255), 1);
        paint::drawRoundRect(g, rim, track, r);
        paint::glowText(g, std::to_wstring(percent()) + L"%", RectF(track.X, track.Y, track.Width - r, track.Height),
                        designHeight() * 0.5f, ink_, 0xA0000000u, StringAlignmentFar);
    }
    bool hasCover() const override { return true; }

private:
    RectF trackBox() const { return RectF(2, 3, designWidth() - 4, designHeight() - 6); }
    // The percent that the cover shows.
    int percent() const { return static_cast<int>(fill_.target() * 100); }

    // Draws the pictures of the fill for frames of the present size: the track's shape,
    // and the gradient with the stripes over the whole track and one run of the stripes
    // (a period) to its left.
    void keepFill() {
        const int width = frameWidth();
        const RectF track = trackBox();
        const float step = 2 * track.Height;
        period_ = static_cast<int>(std::ceil(step * width / designWidth())) + 1;
        drawPicture(shape_, width, [&](Graphics& g) {
            const SolidBrush white(Color(255, 255, 255, 255));
            paint::fillRoundRect(g, white, track, track.Height / 2);
        });
        drawPicture(strip_, width + period_, [&](Graphics& g) {
            g.TranslateTransform(static_cast<REAL>(period_), 0, MatrixOrderAppend);
            // A little beyond the track, so that its edges are whole; the shape cuts it.
            const float over = 1;
            LinearGradientBrush bar(PointF(0, track.Y), PointF(0, track.GetBottom()),
                                    paint::color(paint::lighter(fillColour_, 0.35)),
                                    paint::color(paint::lighter(fillColour_, -0.3)));
            bar.SetWrapMode(WrapModeTileFlipXY);
            const float left = track.X - 2 * step, right = designWidth() + step;
            g.FillRectangle(&bar, RectF(left, track.Y - over, right - left, track.Height + 2 * over));
            GraphicsPath stripes;
            for (float x = left; x < right; x += step) {
                const PointF band[] = {PointF(x - over, track.GetBottom() + over),
                                       PointF(x + track.Height - over, track.GetBottom() + over),
                                       PointF(x + 2 * track.Height + over, track.Y - over),
                                       PointF(x + track.Height + over, track.Y - over)};
                stripes.AddPolygon(band, 4);
            }
            const SolidBrush stripe(Color(45, 255, 255, 255));
            g.FillPath(&stripe, &stripes);
        });
        keptWidth_ = width;
        keptHeight_ = frameHeight();
    }

    uint32_t track_, fillColour_, ink_;
    int max_ = 100;
    int value_ = 0;
    Easing fill_{1.0};
    // The pictures of the fill (keepFill) and the frame size they are for.
    std::vector<uint32_t> shape_, strip_;
    int period_ = 0, keptWidth_ = 0, keptHeight_ = 0;
};

class DialMovie : public Movie {
public:
    explicit DialMovie(const MovieSheet& sheet)
        : Movie(sheet),
          face_(sheet.color("face")),
          low_(sheet.color("low")),
          mid_(sheet.color("mid")),
          high_(sheet.color("high")),
          ink_(sheet.color("ink")),
          caption_(sheet.text("caption", L"")) {}

    bool call(const std::wstring& name, const std::wstring& argument) override {
        const std::optional<int> number = integerArgument(argument);
        if (name != L"doPercentage" || !number) return false;
        const int value = std::clamp(*number, 0, 100);
        if (value != needle_.target() || !shown()) {
            needle_.set(value, clock(), shown());
            coverChanged();
        }
        return true;
    }
    bool moving() const override { return needle_.moving(clock()); }

protected:
    // The face: a dark disc with a lit rim, and the track of the scale.
    void drawStill(Graphics& g) const override {
        const Geometry d = geometry();
        GraphicsPath disc;
        disc.AddEllipse(d.cx - d.outer, d.cy - d.outer, 2 * d.outer, 2 * d.outer);
        PathGradientBrush faceFill(&disc);
        faceFill.SetCenterColor(paint::color(paint::lighter(face_, 0.15)));
        Color rimColor = paint::color(paint::lighter(face_, -0.5));
        INT one = 1;
        faceFill.SetSurroundColors(&rimColor, &one);
        g.FillPath(&faceFill, &disc);
        const Pen rim(paint::faded(low_, 0.55), d.size * 0.02f);
        g.DrawEllipse(&rim, d.cx - d.outer, d.cy - d.outer, 2 * d.outer, 2 * d.outer);
        // A track of 270 degrees from the lower left.
        Pen track(Color(255, 40, 46, 58), d.thick);
        g.DrawArc(&track, d.ring, 135, 270);
    }

    // The load lit along the scale, the needle with a light at its tip.
    void drawMoving(Graphics& g) const override {
        const Geometry d = geometry();
        const double value = needle_.at(clock());
        const uint32_t lit = blend(value / 100.0);
        if (value > 0) {
            Pen load(paint::color(lit), d.thick);
            g.DrawArc(&load, d.ring, 135, static_cast<REAL>(2.7 * value));
        }
        const double angle = (135 + 2.7 * value) * kPi / 180;
        const PointF tip(d.cx + d.arc * 0.92f * static_cast<float>(std::cos(angle)),
                         d.cy + d.arc * 0.92f * static_cast<float>(std::sin(angle)));
        paint::light(g, tip.X, tip.Y, d.thick * 1.2f, (lit & 0x00FFFFFF) | 0xC0000000u);
        Pen needle(paint::color(ink_), d.size * 0.025f);
        needle.SetStartCap(LineCapRound);
        needle.SetEndCap(LineCapRound);
        g.DrawLine(&needle, PointF(d.cx, d.cy), tip);
    }

    // The ticks, the hub, the percent and the caption.
    void drawCover(Graphics& g) const override {
        const Geometry d = geometry();
        const Pen tick(Color(160, 220, 230, 240), d.size * 0.012f);
        for (int i = 0; i <= 10; ++i) {
            const double a = (135 + 27.0 * i) * kPi / 180;
            const float inner = d.arc - d.thick * (i % 5 == 0 ? 1.3f : 0.9f);
            g.DrawLine(&tick, d.cx + inner * static_cast<float>(std::cos(a)),
                       d.cy + inner * static_cast<float>(std::sin(a)),
                       d.cx + (d.arc - d.thick * 0.6f) * static_cast<float>(std::cos(a)),
                       d.cy + (d.arc - d.thick * 0.6f) * static_cast<float>(std::sin(a)));
        }
        const SolidBrush hub(paint::color(paint::lighter(face_, 0.35)));
        g.FillEllipse(&hub, d.cx - d.size * 0.05f, d.cy - d.size * 0.05f, d.size * 0.1f, d.size * 0.1f);
        const int value = static_cast<int>(needle_.target());
        const std::wstring percent = std::to_wstring(value) + L"%";
        paint::glowText(g, percent, RectF(d.cx - d.outer, d.cy + d.outer * 0.3f, 2 * d.outer, d.outer * 0.4f),
                        d.size * 0.15f, ink_, blend(value / 100.0));
        if (!caption_.empty())
            paint::text(g, caption_, RectF(d.cx - d.outer, d.cy + d.outer * 0.68f, 2 * d.outer, d.outer * 0.25f),
                        d.size * 0.08f, true, 0xFF8FA3B8u);
    }
    bool hasCover() const override { return true; }
    std::optional<int> coverKey() const override { return static_cast<int>(needle_.target()); }

private:
    struct Geometry {
        float size, cx, cy, outer, arc, thick;
        RectF ring;
    };
    Geometry geometry() const {
        Geometry d;
        d.size = std::min(designWidth(), designHeight());
        d.cx = designWidth() / 2, d.cy = designHeight() / 2;
        d.outer = d.size / 2 - 2;
        d.arc = d.outer * 0.78f;
        d.thick = d.size * 0.09f;
        d.ring = RectF(d.cx - d.arc, d.cy - d.arc, 2 * d.arc, 2 * d.arc);
        return d;
    }

    // The light of the scale at `part` of it: from the low colour through the middle one
    // to the high one.
    uint32_t blend(double part) const {
        const uint32_t from = part < 0.5 ? low_ : mid_, to = part < 0.5 ? mid_ : high_;
        const double t = part < 0.5 ? part * 2 : part * 2 - 1;
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
            out |= static_cast<uint32_t>(a + (b - a) * t) << shift;
        }
        return out;
    }

    uint32_t face_, low_, mid_, high_, ink_;
    std::wstring caption_;
    Easing needle_{100};
};

}  // namespace

std::unique_ptr<Movie> makeProgressMovie(const MovieSheet& sheet) {
    return std::make_unique<ProgressMovie>(sheet);
}

std::unique_ptr<Movie> makeDialMovie(const MovieSheet& sheet) {
    return std::make_unique<DialMovie>(sheet);
}
