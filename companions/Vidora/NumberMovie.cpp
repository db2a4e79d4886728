// The number display: a card at the top of the movie, "cardx" from its left edge (the
// displays of one screen stand close together) with a caption and the unit over a large lit number,
// the unlit cells of a segment display behind it; a new number flares up and settles.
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
          frame_(sheet.color("frame")),
          card_(static_cast<REAL>(sheet.number("cardx")), 0, static_cast<REAL>(sheet.number("cardwidth")),
                static_cast<REAL>(sheet.number("cardheight"))) {
        if (digits_ < 1 || digits_ > 9) throw MovieError("bad digits");
        if (card_.X < 0 || card_.Width < 40 || card_.Height < 40 || card_.GetRight() > designWidth() ||
            card_.Height > designHeight())
            throw MovieError("bad card");
    }

    bool call(const std::wstring& name, const std::wstring& argument) override {
        if (name != L"set2Digit") return false;
        const std::optional<int> number = integerArgument(argument);
        if (!number) return false;
        // The unlit cells follow the number's length.
        if (shownText(*number).size() != shownText(value_).size()) stillChanged();
        value_ = *number;
        changedAt_ = shown() ? clock() : -kFlareSeconds;
        movingChanged();
        return true;
    }
    bool moving() const override { return clock() - changedAt_ < kFlareSeconds; }

protected:
    // The card with its caption and unit, and the unlit cells behind the number.
    void drawStill(Graphics& g) const override {
        const RectF panel = panelBox();
        const LinearGradientBrush back(PointF(0, panel.Y), PointF(0, panel.GetBottom()), Color(235, 22, 28, 38),
                                       Color(235, 8, 10, 16));
        paint::fillRoundRect(g, back, panel, 8);
        const Pen rim(paint::color(frame_), 1.5f);
        paint::drawRoundRect(g, rim, panel, 8);
        const RectF top(panel.X + 10, panel.Y + 5, panel.Width - 20, 14);
        paint::text(g, caption_, top, 10, true, paint::lighter(frame_, 0.4), StringAlignmentNear);
        paint::text(g, unit_, top, 10, true, ink_, StringAlignmentFar);
        const std::wstring shown = shownText(value_);
        paint::text(g, std::wstring(shown.size(), L'8'), numberBox(), digitSize(shown), true, dim_);
    }

    // The number, flaring up when it is new.
    void drawMoving(Graphics& g) const override {
        const std::wstring shown = shownText(value_);
        const double flare = std::max(0.0, 1.0 - (clock() - changedAt_) / kFlareSeconds);
        paint::glowText(g, shown, numberBox(), digitSize(shown), paint::lighter(ink_, 0.6 * flare), ink_);
    }

private:
    std::wstring caption_, unit_;
    int digits_;
    uint32_t ink_, dim_, frame_;
    RectF card_;
    RectF panelBox() const { return RectF(card_.X + 1, card_.Y + 1, card_.Width - 2, card_.Height - 2); }
    RectF numberBox() const {
        const RectF panel = panelBox();
        return RectF(panel.X + 6, panel.Y + 18, panel.Width - 12, panel.Height - 20);
    }
    float digitSize(const std::wstring& shown) const {
        const RectF box = numberBox();
        return std::min(box.Height * 0.9f, box.Width / (0.62f * shown.size()));
    }
    // The number as shown: at least `digits` digits, zeros in front.
    std::wstring shownText(int value) const {
        std::wstring shown = std::to_wstring(std::abs(static_cast<long long>(value)));
        if (shown.size() < static_cast<size_t>(digits_)) shown.insert(0, digits_ - shown.size(), L'0');
        if (value < 0) shown.insert(0, 1, L'-');
        return shown;
    }

    static constexpr double kFlareSeconds = 0.6;

    int value_ = 0;
    double changedAt_ = -kFlareSeconds;
};

}  // namespace

std::unique_ptr<Movie> makeNumberMovie(const MovieSheet& sheet) {
    return std::make_unique<NumberMovie>(sheet);
}
