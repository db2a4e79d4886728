// The number display: a caption over a large lit number with its unit, the unlit
// cells of a segment display behind it; a new number flares up and settles.
#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

#include <algorithm>
#include <cstdlib>

using namespace Gdiplus;

namespace {

class NumberMovie : public Movie {
public:
    explicit NumberMovie(const MovieSheet& sheet)
        : Movie(sheet),
          caption_(sheet.text("caption")),
          unit_(sheet.text("unit")),
          digits_(sheet.number("digits")),
          ink_(sheet.color("ink")),
          dim_(sheet.color("dim")),
          frame_(sheet.color("frame")) {
        if (digits_ < 1 || digits_ > 9) throw MovieError("bad digits");
    }

    bool call(const std::wstring& name, const std::wstring& argument) override {
        if (name != L"set2Digit") return false;
        const std::optional<int> number = integerArgument(argument);
        if (!number) return false;
        value_ = *number;
        changedAt_ = clock();
        return true;
    }

protected:
    void drawDesign(Graphics& g) const override {
        const float w = designWidth(), h = designHeight();
        const RectF panel(6, 6, w - 12, h - 12);
        const LinearGradientBrush back(PointF(0, panel.Y), PointF(0, panel.GetBottom()), Color(255, 22, 28, 38),
                                       Color(255, 8, 10, 16));
        paint::fillRoundRect(g, back, panel, 14);
        const Pen rim(paint::color(frame_), 2);
        paint::drawRoundRect(g, rim, panel, 14);
        paint::text(g, caption_, RectF(panel.X + 18, panel.Y + 10, panel.Width - 36, h * 0.16f), h * 0.11f, true,
                    paint::lighter(frame_, 0.4), StringAlignmentNear);

        std::wstring shown = std::to_wstring(std::abs(static_cast<long long>(value_)));
        if (shown.size() < static_cast<size_t>(digits_)) shown.insert(0, digits_ - shown.size(), L'0');
        if (value_ < 0) shown.insert(0, 1, L'-');
        const std::wstring unlit(shown.size(), L'8');
        const RectF numberBox(panel.X + 10, panel.Y + h * 0.2f, panel.Width - 20, h * 0.5f);
        const float size = std::min(h * 0.42f, numberBox.Width / (0.62f * shown.size()));
        paint::text(g, unlit, numberBox, size, true, dim_);
        const double flare = std::max(0.0, 1.0 - (clock() - changedAt_) / 0.6);
        paint::glowText(g, shown, numberBox, size, paint::lighter(ink_, 0.6 * flare), ink_);
        paint::text(g, unit_, RectF(panel.X + 18, panel.GetBottom() - h * 0.2f, panel.Width - 36, h * 0.14f), h * 0.1f,
                    true, ink_, StringAlignmentFar);
    }

private:
    std::wstring caption_, unit_;
    int digits_;
    uint32_t ink_, dim_, frame_;
    int value_ = 0;
    double changedAt_ = -1;
};

}  // namespace

std::unique_ptr<Movie> makeNumberMovie(const MovieSheet& sheet) {
    return std::make_unique<NumberMovie>(sheet);
}
