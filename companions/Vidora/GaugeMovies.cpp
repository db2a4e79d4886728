// The gauges: the progress bar (a track filled to value / maximum, stripes running
// through the fill) and the load dial (an arc of 270 degrees, a needle and the percent).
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
        : Movie(sheet), track_(sheet.color("track")), fill_(sheet.color("fill")), ink_(sheet.color("ink")) {}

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
        return true;
    }

protected:
    void drawDesign(Graphics& g) const override {
        const float w = designWidth(), h = designHeight();
        const RectF track(2, 3, w - 4, h - 6);
        const float r = track.Height / 2;
        const LinearGradientBrush trough(PointF(0, track.Y), PointF(0, track.GetBottom()),
                                         paint::color(paint::lighter(track_, -0.4)), paint::color(track_));
        paint::fillRoundRect(g, trough, track, r);
        const double part = std::clamp(static_cast<double>(value_) / max_, 0.0, 1.0);
        if (part > 0) {
            const RectF filled(track.X, track.Y, std::max(track.Height, static_cast<float>(track.Width * part)),
                               track.Height);
            GraphicsPath shape;
            paint::roundRect(shape, filled, r);
            const LinearGradientBrush bar(PointF(0, filled.Y), PointF(0, filled.GetBottom()),
                                          paint::color(paint::lighter(fill_, 0.35)),
                                          paint::color(paint::lighter(fill_, -0.3)));
            g.FillPath(&bar, &shape);
            // Stripes running to the right, cut to the fill.
            Region inside(&shape);
            g.SetClip(&inside);
            const SolidBrush stripe(Color(45, 255, 255, 255));
            const float step = 2 * track.Height;
            const float shift = static_cast<float>(std::fmod(clock() * 40.0, step));
            for (float x = track.X - step + shift; x < filled.GetRight(); x += step) {
                const PointF band[] = {PointF(x, track.GetBottom()), PointF(x + track.Height, track.GetBottom()),
                                       PointF(x + 2 * track.Height, track.Y), PointF(x + track.Height, track.Y)};
                g.FillPolygon(&stripe, band, 4);
            }
            g.ResetClip();
        }
        const Pen rim(Color(110, 255, 255, 255), 1);
        paint::drawRoundRect(g, rim, track, r);
        const std::wstring percent = std::to_wstring(static_cast<int>(part * 100)) + L"%";
        paint::glowText(g, percent, RectF(track.X, track.Y, track.Width - r, track.Height), h * 0.5f, ink_, 0xA0000000u,
                        StringAlignmentFar);
    }

private:
    uint32_t track_, fill_, ink_;
    int max_ = 100;
    int value_ = 0;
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
        value_ = std::clamp(*number, 0, 100);
        return true;
    }

protected:
    void drawDesign(Graphics& g) const override {
        const float size = std::min(designWidth(), designHeight());
        const float cx = designWidth() / 2, cy = designHeight() / 2;
        const float outer = size / 2 - 2;
        // The face: a dark disc with a lit rim.
        GraphicsPath disc;
        disc.AddEllipse(cx - outer, cy - outer, 2 * outer, 2 * outer);
        PathGradientBrush faceFill(&disc);
        faceFill.SetCenterColor(paint::color(paint::lighter(face_, 0.15)));
        Color rimColor = paint::color(paint::lighter(face_, -0.5));
        INT one = 1;
        faceFill.SetSurroundColors(&rimColor, &one);
        g.FillPath(&faceFill, &disc);
        const Pen rim(paint::faded(low_, 0.55), size * 0.02f);
        g.DrawEllipse(&rim, cx - outer, cy - outer, 2 * outer, 2 * outer);

        // The scale: a track of 270 degrees from the lower left, the load lit along it.
        const float arc = outer * 0.78f;
        const float thick = size * 0.09f;
        const RectF ring(cx - arc, cy - arc, 2 * arc, 2 * arc);
        Pen track(Color(255, 40, 46, 58), thick);
        g.DrawArc(&track, ring, 135, 270);
        const uint32_t lit = blend(value_ / 100.0);
        if (value_ > 0) {
            Pen load(paint::color(lit), thick);
            g.DrawArc(&load, ring, 135, 270.0f * value_ / 100);
        }
        const Pen tick(Color(160, 220, 230, 240), size * 0.012f);
        for (int i = 0; i <= 10; ++i) {
            const double a = (135 + 27.0 * i) * kPi / 180;
            const float inner = arc - thick * (i % 5 == 0 ? 1.3f : 0.9f);
            g.DrawLine(&tick, cx + inner * static_cast<float>(std::cos(a)),
                       cy + inner * static_cast<float>(std::sin(a)),
                       cx + (arc - thick * 0.6f) * static_cast<float>(std::cos(a)),
                       cy + (arc - thick * 0.6f) * static_cast<float>(std::sin(a)));
        }

        // The needle with a breathing light at its tip.
        const double angle = (135 + 2.7 * value_) * kPi / 180;
        const PointF tip(cx + arc * 0.92f * static_cast<float>(std::cos(angle)),
                         cy + arc * 0.92f * static_cast<float>(std::sin(angle)));
        const float pulse = static_cast<float>(0.75 + 0.25 * std::sin(clock() * 4));
        paint::light(g, tip.X, tip.Y, thick * 1.6f * pulse, (lit & 0x00FFFFFF) | 0xC0000000u);
        Pen needle(paint::color(ink_), size * 0.025f);
        needle.SetStartCap(LineCapRound);
        needle.SetEndCap(LineCapRound);
        g.DrawLine(&needle, PointF(cx, cy), tip);
        const SolidBrush hub(paint::color(paint::lighter(face_, 0.35)));
        g.FillEllipse(&hub, cx - size * 0.05f, cy - size * 0.05f, size * 0.1f, size * 0.1f);

        const std::wstring percent = std::to_wstring(value_) + L"%";
        paint::glowText(g, percent, RectF(cx - outer, cy + outer * 0.3f, 2 * outer, outer * 0.4f), size * 0.15f, ink_,
                        lit);
        if (!caption_.empty())
            paint::text(g, caption_, RectF(cx - outer, cy + outer * 0.68f, 2 * outer, outer * 0.25f), size * 0.08f,
                        true, 0xFF8FA3B8u);
    }

private:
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
    int value_ = 0;
};

}  // namespace

std::unique_ptr<Movie> makeProgressMovie(const MovieSheet& sheet) {
    return std::make_unique<ProgressMovie>(sheet);
}

std::unique_ptr<Movie> makeDialMovie(const MovieSheet& sheet) {
    return std::make_unique<DialMovie>(sheet);
}
