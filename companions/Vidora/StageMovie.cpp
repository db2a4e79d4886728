// The tuning-stage animation: a circuit board seen from above. The stage being played
// lights its part of the board (voltage: the regulators, CPU: the processor, stress
// test: processor, memory and slots) and sends pulses along its traces; the end lights
// the whole board and shows a check mark. Four steps under the board tell the stage.
#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

#include <cmath>
#include <vector>

using namespace Gdiplus;

namespace {

// The values index steps_ and lights_ and follow the order of the command names in call(), so all
// of these must be changed together. Waiting is -1, outside those arrays, so code that reads
// lights_[stage_] has to rule it out first.
enum Stage { Waiting = -1, Voltage, Cpu, Stress, End };

// The end points are in board space. No trace has the group End, so none of them pulses in that
// stage.
struct Trace {
    PointF from, to;
    int group;  // the stage whose pulses run along it
};

// The board is drawn in its own space and shown at 0.8 of its size from (200, 56), so
// that the movie's lower part stays free for the number displays of the CPU stage.
const RectF kBoard(150, 70, 500, 400);
const RectF kCpu(350, 170, 110, 110);
const RectF kChipset(520, 370, 44, 44);
// The row of steps is placed in movie units, not board space. The scaled board ends at y = (470 -
// 70) * 0.8 + 56 = 376, which keeps it clear of the row at 400.
constexpr float kStepWidth = 150, kStepsY = 400;
constexpr double kPi = 3.14159265358979323846;
// The lights breathe at kBreath radians a second while a stage plays, and it comes to
// rest fully lit at a breath's peak about Movie::kPlaySeconds after it began.
constexpr double kBreath = 3.2;
// The sine peaks at a quarter turn plus whole turns; with two whole turns that is 14.137 / 3.2,
// about 4.42 seconds. The breath is then 0.6 + 0.4 = 1.0, the value drawMoving uses at rest, so
// the lights stop without a jump.
constexpr double kRestAt = (kPi / 2 + 4 * kPi) / kBreath;

// GDI+ prepends each transform by default, so a point goes through these calls from the last to
// the first. The corner (150, 70) becomes (-250, 0), then (-200, 0), then (200, 56). The transform
// stays on g, so callers save and restore its state around this.
void boardSpace(Graphics& g) {
    g.TranslateTransform(400, 56);
    g.ScaleTransform(0.8f, 0.8f);
    g.TranslateTransform(-400, -70);
}

// call() sets the stage and its start time, and both pictures follow from those two values.
// drawStill paints the board and the step row; drawMoving adds lights worked out from the time
// since the start, so no animation state is carried from frame to frame.
class StageMovie : public Movie {
public:
    explicit StageMovie(const MovieSheet& sheet)
        : Movie(sheet),
          steps_{sheet.text("step1"), sheet.text("step2"), sheet.text("step3"), sheet.text("step4")},
          lights_{sheet.color("light1"), sheet.color("light2"), sheet.color("light3"), sheet.color("light4")},
          board_(sheet.color("board")),
          copper_(sheet.color("copper")) {
        // Six traces run from the choke column to the processor's left edge and six from the choke
        // row to its top. Their starts keep the chokes' spacing of 24 and 18 in drawStill, so the
        // two loops must change together.
        for (int i = 0; i < 6; ++i) {
            traces_.push_back({PointF(232, 162 + 24.0f * i), PointF(350, 182 + 17.0f * i), Voltage});
            traces_.push_back({PointF(360 + 18.0f * i, 120), PointF(360 + 18.0f * i, 170), Voltage});
        }
        // From the processor to the memory slots, then down toward the expansion slots.
        for (int i = 0; i < 4; ++i)
            traces_.push_back({PointF(460, 185 + 25.0f * i), PointF(540, 160 + 60.0f * i), Stress});
        for (int i = 0; i < 3; ++i)
            traces_.push_back({PointF(380 + 25.0f * i, 280), PointF(380 + 25.0f * i, 360), Stress});
        traces_.push_back({PointF(460, 262), PointF(520, 380), Cpu});
        traces_.push_back({PointF(405, 280), PointF(405, 330), Cpu});
    }

    // Names and arguments must match exactly; anything else returns false and leaves the stage as
    // it was.
    bool call(const std::wstring& name, const std::wstring& argument) override {
        static const wchar_t* const stages[] = {L"playvoltage", L"playcpu", L"playstress", L"playend"};
        if (name != L"externalCommand") return false;
        for (int i = 0; i < 4; ++i)
            if (argument == stages[i]) {
                stage_ = i;
                // Repeating the command of the stage already playing starts its animation again.
                startedAt_ = clock();
                // The step row belongs to the still picture and depends on stage_, so that picture
                // is out of date too.
                stillChanged();
                return true;
            }
        return false;
    }

    // A stage plays for a while, then rests lit.
    bool moving() const override { return stage_ != Waiting && clock() - startedAt_ < kRestAt; }

protected:
    // While Waiting this draws nothing: -1 matches no stage test and no trace group, and the step
    // light has its own guard, so lights_ is never read at -1.
    void drawMoving(Graphics& g) const override {
        const double t = clock() - startedAt_;
        const bool resting = t >= kRestAt;
        // Swings between 0.2 and 1.0, starting from 0.6.
        const double breath = resting ? 1.0 : 0.6 + 0.4 * std::sin(t * kBreath);
        const GraphicsState screen = g.Save();
        boardSpace(g);
        if (stage_ == Voltage || stage_ == Stress) regulators(g, lights_[stage_], breath);
        // A time of -1 asks processor() and pulse() for their resting look, without rings or
        // running dots.
        if (stage_ == Cpu || stage_ == Stress) processor(g, lights_[stage_], resting ? -1 : t);
        if (stage_ == Stress) memory(g, lights_[Stress], breath);
        // The check mark fades in over 0.8 seconds and then stays: 0.4 seconds in, it is half
        // shown.
        if (stage_ == End) finished(g, std::min(1.0, t / 0.8));
        for (const Trace& trace : traces_) {
            const bool runs = stage_ == trace.group || stage_ == Stress;
            // The scaled time counts trips along a trace, 1.6 a second in the stress test and 0.9
            // otherwise, so long and short traces take equally long.
            if (runs) pulse(g, trace, resting ? -1 : t * (stage_ == Stress ? 1.6 : 0.9), lights_[stage_]);
        }
        // stepX and kStepsY are in movie units, so the board's transform has to go first.
        g.Restore(screen);
        if (stage_ >= 0) {
            const float cx = stepX(stage_);
            // The colour's own alpha is replaced by 176 * breath, which stays within 35 to 176 and
            // so fits the top byte. The dot is filled after the light so that the glow lies around
            // it, not over it.
            paint::light(g, cx, kStepsY, 22,
                         (lights_[stage_] & 0x00FFFFFF) | (static_cast<uint32_t>(176 * breath) << 24));
            const SolidBrush dot(paint::color(lights_[stage_]));
            g.FillEllipse(&dot, cx - 8, kStepsY - 8, 16.0f, 16.0f);
        }
    }

    // The board and the steps under it.
    void drawStill(Graphics& g) const override {
        const GraphicsState screen = g.Save();
        boardSpace(g);
        const LinearGradientBrush pcb(PointF(kBoard.X, kBoard.Y), PointF(kBoard.GetRight(), kBoard.GetBottom()),
                                      paint::color(paint::lighter(board_, 0.12)),
                                      paint::color(paint::lighter(board_, -0.35)));
        paint::fillRoundRect(g, pcb, kBoard, 10);
        const Pen edge(paint::color(paint::lighter(board_, 0.3)), 2);
        paint::drawRoundRect(g, edge, kBoard, 10);
        const Pen trace(paint::faded(copper_, 0.55), 2);
        // Drawn before the chips and slots, so that those cover the ends of the lines.
        for (const Trace& each : traces_) g.DrawLine(&trace, each.from, each.to);
        // Mounting holes.
        const SolidBrush hole(Color(255, 12, 14, 18));
        const Pen ring(paint::faded(copper_, 0.8), 2);
        for (const PointF& p : {PointF(168, 88), PointF(632, 88), PointF(168, 452), PointF(632, 452)}) {
            g.FillEllipse(&hole, p.X - 6, p.Y - 6, 12.0f, 12.0f);
            g.DrawEllipse(&ring, p.X - 6, p.Y - 6, 12.0f, 12.0f);
        }
        // Regulators: a column and a row of chokes.
        const SolidBrush choke(Color(255, 52, 56, 64));
        const Pen chokeRim(Color(255, 110, 116, 128), 1);
        for (int i = 0; i < 6; ++i) {
            // The centres are (217, 160 + 24 * i) and (358 + 18 * i, 107), the points that
            // regulators() lights.
            for (const RectF& r : {RectF(204, 150 + 24.0f * i, 26, 20), RectF(350 + 18.0f * i, 96, 16, 22)}) {
                g.FillRectangle(&choke, r);
                g.DrawRectangle(&chokeRim, r);
            }
        }
        // Processor socket and heat spreader.
        const SolidBrush socket(Color(255, 36, 40, 46));
        g.FillRectangle(&socket, kCpu);
        const LinearGradientBrush lid(PointF(kCpu.X, kCpu.Y), PointF(kCpu.GetRight(), kCpu.GetBottom()),
                                      Color(255, 190, 196, 204), Color(255, 112, 118, 128));
        const RectF spreader(kCpu.X + 14, kCpu.Y + 14, kCpu.Width - 28, kCpu.Height - 28);
        paint::fillRoundRect(g, lid, spreader, 6);
        paint::text(g, L"CPU", spreader, 20, true, 0xFF3A4048u);
        // Memory slots, expansion slots and the chipset.
        const SolidBrush slot(Color(255, 24, 26, 30));
        const Pen slotRim(Color(255, 90, 96, 108), 1);
        for (int i = 0; i < 4; ++i) {
            const RectF r(540 + 20.0f * i, 120, 10, 230);
            g.FillRectangle(&slot, r);
            g.DrawRectangle(&slotRim, r);
        }
        for (int i = 0; i < 2; ++i) {
            const RectF r(200, 370 + 44.0f * i, 290, 12);
            g.FillRectangle(&slot, r);
            g.DrawRectangle(&slotRim, r);
        }
        const SolidBrush chip(Color(255, 30, 32, 36));
        g.FillRectangle(&chip, kChipset);
        g.DrawRectangle(&chokeRim, kChipset);
        g.Restore(screen);
        steps(g);
    }

private:
    void regulators(Graphics& g, uint32_t color, double breath) const {
        for (int i = 0; i < 6; ++i) {
            paint::light(g, 217, 160 + 24.0f * i, 22,
                         (color & 0x00FFFFFF) | (static_cast<uint32_t>(150 * breath) << 24));
            paint::light(g, 358 + 18.0f * i, 107, 18,
                         (color & 0x00FFFFFF) | (static_cast<uint32_t>(150 * breath) << 24));
        }
    }

    // The processor lit, with rings running out of it at `t` (none when negative).
    void processor(Graphics& g, uint32_t color, double t) const {
        const float cx = kCpu.X + kCpu.Width / 2, cy = kCpu.Y + kCpu.Height / 2;
        paint::light(g, cx, cy, 110, (color & 0x00FFFFFF) | 0xA0000000u);
        // Three rings a third of a cycle apart, each growing from radius 60 to 170 in 1.25
        // seconds. At t = 0 the radii are 60, about 97 and about 133. Opacity falls to 0 as the
        // phase nears 1, which hides the jump back to the small radius.
        for (int k = 0; t >= 0 && k < 3; ++k) {
            const double phase = std::fmod(t * 0.8 + k / 3.0, 1.0);
            const float r = static_cast<float>(60 + 110 * phase);
            const Pen ring(paint::faded(color, 1 - phase), 2.5f);
            g.DrawEllipse(&ring, cx - r, cy - r, 2 * r, 2 * r);
        }
        const Pen rim(paint::color(color), 3);
        g.DrawRectangle(&rim, kCpu);
    }

    // The lit bars lie just inside the slots of drawStill, so the slot rims stay visible; moving a
    // slot there means moving its bar here.
    void memory(Graphics& g, uint32_t color, double breath) const {
        const SolidBrush lit(paint::faded(color, 0.35 + 0.5 * breath));
        for (int i = 0; i < 4; ++i) g.FillRectangle(&lit, RectF(541 + 20.0f * i, 122, 8, 226));
        for (int i = 0; i < 2; ++i) g.FillRectangle(&lit, RectF(202, 372 + 44.0f * i, 286, 8));
    }

    // `shown` runs from 0 to 1 and scales the opacity of each part, so the wash, edge, light,
    // badge and check mark appear together.
    void finished(Graphics& g, double shown) const {
        const uint32_t color = lights_[End];
        const SolidBrush wash(paint::faded(color, 0.18 * shown));
        paint::fillRoundRect(g, wash, kBoard, 10);
        const Pen edge(paint::faded(color, shown), 3);
        paint::drawRoundRect(g, edge, kBoard, 10);
        const float cx = kCpu.X + kCpu.Width / 2, cy = kCpu.Y + kCpu.Height / 2;
        paint::light(g, cx, cy, 120, (color & 0x00FFFFFF) | (static_cast<uint32_t>(170 * shown) << 24));
        const SolidBrush badge(paint::faded(color, shown));
        g.FillEllipse(&badge, cx - 40, cy - 40, 80.0f, 80.0f);
        Pen check(paint::faded(0xFF0B1A12u, shown), 9);
        check.SetStartCap(LineCapRound);
        check.SetEndCap(LineCapRound);
        check.SetLineJoin(LineJoinRound);
        const PointF mark[] = {PointF(cx - 20, cy + 2), PointF(cx - 5, cy + 17), PointF(cx + 21, cy - 14)};
        g.DrawLines(&check, mark, 3);
    }

    // A lit trace with a pulse on it at `t` (none when negative).
    void pulse(Graphics& g, const Trace& trace, double t, uint32_t color) const {
        const Pen lit(paint::faded(color, 0.6), 2.5f);
        g.DrawLine(&lit, trace.from, trace.to);
        if (t < 0) return;
        // The start point gives each trace a fixed head start, so that neighbours do not pulse in
        // step. The first trace, from (232, 162), gets 3.016 + 1.134 = 4.15, so 0.15 of the way.
        const double offset = std::fmod(trace.from.X * 0.013 + trace.from.Y * 0.007, 1.0);
        const float along = static_cast<float>(std::fmod(t + offset, 1.0));
        const float x = trace.from.X + (trace.to.X - trace.from.X) * along;
        const float y = trace.from.Y + (trace.to.Y - trace.from.Y) * along;
        const SolidBrush halo(paint::faded(color, 0.35)), core(paint::color(paint::lighter(color, 0.5)));
        g.FillEllipse(&halo, x - 7, y - 7, 14.0f, 14.0f);
        g.FillEllipse(&core, x - 3.5f, y - 3.5f, 7.0f, 7.0f);
    }

    // The middle of a step's column, with the four columns centred in the movie. In a width of 800
    // the row starts at 100 and the middles are 175, 325, 475 and 625.
    float stepX(int step) const { return (designWidth() - 4 * kStepWidth) / 2 + kStepWidth * (step + 0.5f); }

    // The four steps in a row under the board, the one playing lit, the ones before it done.
    void steps(Graphics& g) const {
        const Pen line(Color(255, 60, 68, 80), 2);
        g.DrawLine(&line, stepX(0), kStepsY, stepX(3), kStepsY);
        for (int i = 0; i < 4; ++i) {
            const float cx = stepX(i);
            // In the stress test steps 0 and 1 are done, 2 is lit and 3 is grey. At End the last
            // step is both, and `now` is tested first. While Waiting, neither holds for any step.
            const bool now = i == stage_, done = stage_ == End || i < stage_;
            const uint32_t color = now ? lights_[i] : done ? lights_[End] : 0xFF3C4450u;
            const SolidBrush dot(paint::color(color));
            g.FillEllipse(&dot, cx - 8, kStepsY - 8, 16.0f, 16.0f);
            paint::text(g, steps_[i], RectF(cx - kStepWidth / 2, kStepsY + 14, kStepWidth, 24), 15, now,
                        now    ? paint::lighter(color, 0.4)
                        : done ? 0xFFB8C6D6u
                               : 0xFF687484u);
        }
    }

    std::wstring steps_[4];
    uint32_t lights_[4];
    uint32_t board_, copper_;
    // In board space, filled once by the constructor; both drawing methods go through it.
    std::vector<Trace> traces_;
    int stage_ = Waiting;
    // A clock() reading, meaningful once a stage has been set; moving() tests for Waiting before
    // using it.
    double startedAt_ = 0;
};

}  // namespace

std::unique_ptr<Movie> makeStageMovie(const MovieSheet& sheet) {
    return std::make_unique<StageMovie>(sheet);
}
