// The voltage panel: three rows of a voltage's name, its starting value, an arrow and
// its new value. "in" lights the starting values, "inout" sends them along the arrows
// to the new ones (the arrows run for a while, then rest), "out" settles on the new
// values.
#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

#include <cmath>

using namespace Gdiplus;

namespace {

// Idle shows empty boxes, In the starting values, InOut both sets with running arrows, and Out the
// new values with the starting ones dimmed.
enum class Stage { Idle, In, InOut, Out };

// The host fills in values and picks the stage through call(), in either order, since values are
// stored in any stage and the stage decides which are drawn. drawStill paints the panel and boxes,
// drawMoving the arrows.
class VoltageMovie : public Movie {
public:
    explicit VoltageMovie(const MovieSheet& sheet)
        : Movie(sheet),
          title_(sheet.text("title")),
          names_{sheet.text("name1"), sheet.text("name2"), sheet.text("name3")},
          start_(sheet.color("start")),
          next_(sheet.color("next")),
          frame_(sheet.color("frame")) {}

    // The line names store their argument as a value; externalCmd switches the stage. An unknown
    // name or command returns false and changes nothing.
    bool call(const std::wstring& name, const std::wstring& argument) override {
        static const wchar_t* const lines[] = {L"line1", L"line2", L"line3"};
        static const wchar_t* const nextLines[] = {L"nextline1", L"nextline2", L"nextline3"};
        for (int i = 0; i < 3; ++i) {
            if (name == lines[i]) return set(startValues_[i], argument);
            if (name == nextLines[i]) return set(nextValues_[i], argument);
        }
        const Stage before = stage_;
        if (name != L"externalCmd") return false;
        if (argument == L"initialize") {
            stage_ = Stage::Idle;
            // Both sets of values are cleared, while the title and names from the sheet stay.
            for (int i = 0; i < 3; ++i) startValues_[i] = nextValues_[i] = std::wstring();
        } else if (argument == L"in") {
            stage_ = Stage::In;
        } else if (argument == L"inout") {
            stage_ = Stage::InOut;
        } else if (argument == L"out") {
            stage_ = Stage::Out;
        } else {
            return false;
        }
        // The arrows' time starts on entering InOut, or when the command comes while the movie is
        // not shown. A repeated "inout" on a visible panel leaves it alone, so the arrows do not
        // jump back.
        if (stage_ == Stage::InOut && (before != Stage::InOut || !shown())) lapStart_ = clock();
        stillChanged();
        return true;
    }
    // The arrows run for a while after the new values came.
    bool moving() const override { return stage_ == Stage::InOut && clock() - lapStart_ < kPlaySeconds; }

protected:
    void drawStill(Graphics& g) const override {
        const float w = designWidth();
        const RectF panel(4, 4, w - 8, designHeight() - 8);
        const LinearGradientBrush back(PointF(0, panel.Y), PointF(0, panel.GetBottom()), Color(235, 20, 26, 36),
                                       Color(235, 8, 10, 16));
        paint::fillRoundRect(g, back, panel, 12);
        const Pen rim(paint::color(frame_), 1.5f);
        paint::drawRoundRect(g, rim, panel, 12);
        paint::text(g, title_, RectF(24, 9, 400, 22), 15, true, paint::lighter(frame_, 0.45), StringAlignmentNear);

        const bool startLit = stage_ == Stage::In || stage_ == Stage::InOut;
        const bool nextShown = stage_ == Stage::InOut || stage_ == Stage::Out;
        for (int i = 0; i < 3; ++i) {
            // Rows start at 36, 74 and 112; boxes 32 high leave a gap of 6 between them.
            const float y = 36 + 38.0f * i;
            paint::text(g, names_[i], RectF(24, y, 210, 32), 16, true, 0xFFB8C6D6u, StringAlignmentNear);
            // A light of 0 keeps the text out, so a value stored while Idle stays unseen until the
            // stage changes. In Out the starting value is dimmed to 0.45.
            valueBox(g, RectF(240, y, 190, 32), startValues_[i], start_,
                     stage_ == Stage::Idle ? 0.0
                     : startLit            ? 1.0
                                           : 0.45);
            valueBox(g, RectF(560, y, 190, 32), nextShown ? nextValues_[i] : std::wstring(), next_,
                     nextShown ? 1.0 : 0.0);
            if (stage_ == Stage::Out) tick(g, 770, y + 16);
        }
    }

    void drawMoving(Graphics& g) const override {
        // Each arrow is centred on its row, 16 being half the box height, and fits the gap between
        // the boxes from 430 to 560.
        for (int i = 0; i < 3; ++i) arrow(g, 446, 36 + 38.0f * i + 16, i);
    }

private:
    // Returns true so that call() can pass it straight on as its own result.
    bool set(std::wstring& line, const std::wstring& value) {
        line = value;
        stillChanged();
        return true;
    }

    // A value in a rounded box, lit to `light` (0: an empty slot).
    void valueBox(Graphics& g, const RectF& box, const std::wstring& value, uint32_t color, double light) const {
        // The light moves the fill from 0.35 to full opacity and the rim from 0.25; at 0.45 they
        // come to about 0.64 and 0.59.
        const SolidBrush fill(paint::faded(paint::lighter(color, -0.82), 0.35 + 0.65 * light));
        paint::fillRoundRect(g, fill, box, 8);
        const Pen rim(paint::faded(color, 0.25 + 0.75 * light), 1.5f);
        paint::drawRoundRect(g, rim, box, 8);
        if (light > 0 && !value.empty()) paint::glowText(g, value, box, 19, paint::lighter(color, 0.5 * light), color);
    }

    // Three chevrons from the starting to the new value, running while the values pass.
    void arrow(Graphics& g, float x, float y, int row) const {
        for (int k = 0; k < 3; ++k) {
            // The faint look of Idle and In, before there is anything to pass along.
            double opacity = 0.2;
            if (stage_ == Stage::InOut) {
                // Past the end the time stays at kPlaySeconds, so a later redraw shows the arrows
                // exactly where they came to rest.
                const double t = std::min(clock() - lapStart_, kPlaySeconds);
                // Each chevron trails the one to its left by 0.33 of a cycle, so the brightness
                // runs to the right; each row is 0.15 ahead of the one above.
                const double phase = std::fmod(t * 2.5 - k * 0.33 + row * 0.15, 1.0);
                // fmod keeps the sign of its first operand, so a negative phase is moved up by
                // one. At t = 0 in the first row the phases 0, -0.33 and -0.66 become 0, 0.67 and
                // 0.34, giving opacities of about 0.25, 0.75 and 0.51.
                opacity = 0.25 + 0.75 * (phase < 0 ? phase + 1 : phase);
            } else if (stage_ == Stage::Out) {
                opacity = 0.55;
            }
            Pen pen(paint::faded(next_, opacity), 4);
            pen.SetStartCap(LineCapRound);
            pen.SetEndCap(LineCapRound);
            pen.SetLineJoin(LineJoinRound);
            const float cx = x + 22 + 30.0f * k;
            const PointF chevron[] = {PointF(cx - 8, y - 10), PointF(cx + 4, y), PointF(cx - 8, y + 10)};
            g.DrawLines(&pen, chevron, 3);
        }
    }

    void tick(Graphics& g, float x, float y) const {
        const SolidBrush disc(paint::color(next_));
        g.FillEllipse(&disc, x - 11, y - 11, 22.0f, 22.0f);
        Pen pen(Color(255, 10, 16, 22), 3);
        pen.SetLineJoin(LineJoinRound);
        const PointF check[] = {PointF(x - 6, y), PointF(x - 2, y + 5), PointF(x + 6, y - 5)};
        g.DrawLines(&pen, check, 3);
    }

    std::wstring title_;
    std::wstring names_[3];
    uint32_t start_, next_, frame_;
    Stage stage_ = Stage::Idle;
    std::wstring startValues_[3];
    std::wstring nextValues_[3];
    // The clock() reading the arrows run from; it is used in the InOut stage alone.
    double lapStart_ = 0;
};

}  // namespace

std::unique_ptr<Movie> makeVoltageMovie(const MovieSheet& sheet) {
    return std::make_unique<VoltageMovie>(sheet);
}
