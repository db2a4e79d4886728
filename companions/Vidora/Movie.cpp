/*
 * Builds each frame from three layers and keeps what it can between frames. render() redraws the
 * still layer when it is stale or the size changed, copies it out, puts the moving parts on it and
 * blends the cover over them. Movies that give a coverKey() also get their covers and resting
 * frames stored, so a returning value costs only a copy. Easing supplies the positions for motion
 * on the movie's clock, and the functions at the end turn a sheet or a file into the right kind of
 * movie.
 */
#include "companions/Vidora/Movie.h"

#include "companions/Vidora/MovieKinds.h"
#include "companions/Vidora/Paint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>
#include <map>

using namespace Gdiplus;

Movie::Movie(const MovieSheet& sheet) : background_(sheet.color("background")) {
    const std::wstring design = sheet.text("design");
    int width = 0, height = 0;
    wchar_t extra = 0;
    // The third field catches trailing text: "130 130" converts two values and passes, "130 130 x"
    // converts three and is refused.
    if (swscanf(design.c_str(), L"%d %d %lc", &width, &height, &extra) != 2 || width < 8 || height < 8 ||
        width > 4096 || height > 4096)
        throw MovieError("bad design size");
    designWidth_ = static_cast<float>(width);
    designHeight_ = static_cast<float>(height);
}

void Movie::setPointer(bool over, bool pressed) {
    over_ = over;
    pressed_ = pressed;
    stillChanged();
}

void Movie::render(uint32_t* pixels, int width, int height) {
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!stillValid_ || width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        drawLayer(still_, &Movie::drawStillLayer);
        stillValid_ = true;
        // The cover and the kept pictures have the old frame size, and the resting frames also
        // contain the old still layer, so none may outlive it.
        coverValid_ = false;
        kept_.clear();
    }
    // A value that comes back at rest: its frame as drawn before. The cover stays as it
    // is until a frame is drawn again.
    const bool resting = !moving();
    Kept* const keptNow = resting ? kept() : nullptr;
    if (keptNow && !keptNow->resting.empty()) {
        std::copy(keptNow->resting.begin(), keptNow->resting.end(), pixels);
        changed_ = false;
        return;
    }
    if (!coverValid_) {
        if (hasCover()) refreshCover();
        coverValid_ = true;
    }
    std::copy(still_.begin(), still_.end(), pixels);
    // A movie that composes its own pixels skips GDI+ here; otherwise the bitmap draws directly
    // into the caller's buffer, without a copy.
    if (!composeMoving(pixels)) {
        Bitmap frame(width, height, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels));
        Graphics g(&frame);
        prepare(g);
        drawMoving(g);
    }
    if (hasCover())
        for (size_t i = 0; i < count; ++i)
            if (cover_[i] >> 24) pixels[i] = paint::over(cover_[i], pixels[i]);
    // Looked up again, because refreshCover() may have added or erased entries and left the
    // earlier pointer dangling.
    if (Kept* const rested = resting ? kept() : nullptr) rested->resting.assign(pixels, pixels + count);
    changed_ = false;
}

Movie::Kept* Movie::kept() {
    const std::optional<int> key = coverKey();
    if (!key) return nullptr;
    const auto found = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == *key; });
    return found == kept_.end() ? nullptr : &*found;
}

void Movie::refreshCover() {
    if (const Kept* const found = kept()) {
        cover_ = found->cover;
        return;
    }
    drawLayer(cover_, &Movie::drawCover);
    const std::optional<int> key = coverKey();
    if (!key) return;
    // The oldest entry goes first, by when it was added, not by when it was last used.
    if (kept_.size() == kKeptKeys) kept_.erase(kept_.begin());
    kept_.push_back({*key, cover_, {}});
}

void Movie::drawLayer(std::vector<uint32_t>& picture, void (Movie::*layer)(Graphics&) const) {
    drawPicture(picture, width_, [&](Graphics& g) { (this->*layer)(g); });
}

void Movie::drawPicture(std::vector<uint32_t>& picture, int width, const std::function<void(Graphics&)>& draw) const {
    // Cleared to transparent, so that whatever a cover leaves undrawn lets the layers below show
    // through.
    picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height_), 0);
    Bitmap target(width, height_, 4 * width, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(picture.data()));
    Graphics g(&target);
    prepare(g);
    draw(g);
}

void Movie::drawStillLayer(Graphics& g) const {
    drawBackground(g);
    drawStill(g);
}

void Movie::prepare(Graphics& g) const {
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetTextRenderingHint(TextRenderingHintAntiAliasGridFit);
    g.SetPixelOffsetMode(PixelOffsetModeHalf);
    // Drawing code works in design units: a design 100 wide in a frame 200 wide is scaled by 2.
    // The two axes scale separately, so proportions may change.
    g.ScaleTransform(width_ / designWidth_, height_ / designHeight_);
}

void Movie::drawBackground(Graphics& g) const {
    g.Clear(Color(static_cast<ARGB>(background_)));
}

void Easing::set(double target, double now, bool animated) {
    // Must come before to_ and start_ change: a new target given in mid-move starts from the value
    // now showing, so nothing jumps.
    from_ = animated ? at(now) : target;
    to_ = target;
    start_ = now;
    // The square root shortens small moves less than in proportion: with a range of 100, a move of
    // 25 takes 0.3 seconds, half the full time.
    duration_ = animated ? kFullMoveSeconds * std::sqrt(std::min(1.0, std::abs(to_ - from_) / range_)) : 0;
    if (duration_ < kShortestMoveSeconds) duration_ = 0;
}

double Easing::at(double now) const {
    if (!moving(now)) return to_;
    const double t = 1 - (now - start_) / duration_;
    // t runs from 1 down to 0, and its cube makes the fast start: halfway through the time, 87.5
    // percent of the way is done. The duration is not zero here, as moving() was true.
    return to_ + (from_ - to_) * t * t * t;
}

std::unique_ptr<Movie> makeMovie(const MovieSheet& sheet) {
    using Maker = std::unique_ptr<Movie> (*)(const MovieSheet&);
    static const std::map<std::wstring, Maker> kinds = {{L"stage", makeStageMovie},   {L"voltage", makeVoltageMovie},
                                                        {L"number", makeNumberMovie}, {L"progress", makeProgressMovie},
                                                        {L"dial", makeDialMovie},     {L"button", makeButtonMovie}};
    const auto kind = kinds.find(sheet.text("kind"));
    if (kind == kinds.end()) throw MovieError("unknown kind");
    return kind->second(sheet);
}

std::unique_ptr<Movie> loadMovie(const std::wstring& path) {
    const std::optional<MovieSheet> sheet = MovieSheet::read(path);
    if (!sheet) return nullptr;
    try {
        return makeMovie(*sheet);
    } catch (const MovieError&) {
        // A sheet that was read but holds an unusable value ends like an unreadable file, while
        // direct callers of makeMovie() get the exception.
        return nullptr;
    }
}

std::optional<int> integerArgument(const std::wstring& text) {
    const size_t digits = !text.empty() && text[0] == L'-' ? 1 : 0;
    // Refuses an empty text and a lone "-". At most ten digits pass, so the sum below cannot
    // overflow before the range check.
    if (text.size() == digits || text.size() > digits + 10) return std::nullopt;
    long long value = 0;
    for (size_t i = digits; i < text.size(); ++i) {
        // iswdigit() may accept digits of other scripts, which the subtraction of '0' would turn
        // into wrong values.
        if (!iswdigit(text[i]) || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
    }
    if (digits) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}
