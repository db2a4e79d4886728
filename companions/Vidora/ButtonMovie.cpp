// The button movie: a rounded key with its caption, raised under the pointer and
// pressed while held.
#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

using namespace Gdiplus;

namespace {

// A key with three looks (at rest, under the pointer, held) that never moves by itself, so all of
// it is painted in the still layer. The sheet gives the colours and one starting label, which
// call() can then replace for each look. The base class records the pointer in setPointer() and
// marks the still layer stale; the next render() then reaches drawStill(), which picks the look
// and paints body, gloss, rim and caption in that order.
class ButtonMovie : public Movie {
public:
    explicit ButtonMovie(const MovieSheet& sheet)
        : Movie(sheet),
          face_(sheet.color("face")),
          edge_(sheet.color("edge")),
          ink_(sheet.color("ink")),
          glow_(sheet.color("glow")) {
        const std::wstring label = sheet.text("label");
        for (std::wstring& each : labels_) each = label;
    }

    bool call(const std::wstring& name, const std::wstring& argument) override {
        static const wchar_t* const functions[] = {L"changeLabel1", L"changeLabel2", L"changeLabel3"};
        for (int i = 0; i < 3; ++i)
            if (name == functions[i]) {
                labels_[i] = argument;
                stillChanged();
                return true;
            }
        return false;
    }
    bool isButton() const override { return true; }

protected:
    void drawStill(Graphics& g) const override {
        // Held wins over hovering. The number is also the index into labels_, so changeLabel3 sets
        // the caption shown while held.
        const int state = pressed() ? 2 : over() ? 1 : 0;
        const float w = designWidth(), h = designHeight();
        const float sink = state == 2 ? 1.0f : 0.0f;
        // The margin of 1.5 leaves room for the sink: a held key ends at h - 0.5, still inside the
        // design.
        const RectF key(1.5f, 1.5f + sink, w - 3, h - 3);
        const float r = h / 2 - 2;
        // Shifts both ends of the gradient together: 0.18 to -0.25 at rest, -0.02 to -0.45 while
        // held.
        const double lift = state == 1 ? 0.25 : state == 2 ? -0.2 : 0.0;
        const LinearGradientBrush fill(PointF(0, key.Y), PointF(0, key.GetBottom()),
                                       paint::color(paint::lighter(face_, lift + 0.18)),
                                       paint::color(paint::lighter(face_, lift - 0.25)));
        paint::fillRoundRect(g, fill, key, r);
        // A gloss over the upper half.
        const RectF gloss(key.X + 3, key.Y + 2, key.Width - 6, key.Height / 2 - 1);
        const LinearGradientBrush shine(PointF(0, gloss.Y), PointF(0, gloss.GetBottom() + 1), Color(70, 255, 255, 255),
                                        Color(0, 255, 255, 255));
        paint::fillRoundRect(g, shine, gloss, r - 2);
        const Pen rim(paint::color(state == 0 ? edge_ : glow_), state == 0 ? 1.0f : 1.5f);
        paint::drawRoundRect(g, rim, key, r);
        const RectF label(key.X, key.Y, key.Width, key.Height);
        paint::glowText(g, labels_[state], label, h * 0.46f, ink_, state == 0 ? 0x60000000u : glow_);
    }

private:
    uint32_t face_, edge_, ink_, glow_;
    std::wstring labels_[3];
};

}  // namespace

std::unique_ptr<Movie> makeButtonMovie(const MovieSheet& sheet) {
    return std::make_unique<ButtonMovie>(sheet);
}
