// What a movie draws again for a frame and what it keeps, with a movie of the test's
// own: a value eased like a needle, drawn as a shade (the moving part) under its
// number's width of bars (the cover). And the progress bar, whose fill a frame copies
// from pictures it keeps.
#include "companions/Vidora/Movie.h"
#include "vcl/GdiplusSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;

constexpr int kSize = 40;

MovieSheet sheet() {
    return *MovieSheet::parse("pellam-movie 1\ndesign 40 40\nbackground #FF000000\n");
}

class ShadeMovie : public Movie {
public:
    ShadeMovie() : Movie(sheet()) {}

    bool call(const std::wstring&, const std::wstring& argument) override {
        value_.set(*integerArgument(argument), clock(), shown());
        coverChanged();
        return true;
    }
    bool moving() const override { return value_.moving(clock()); }

    mutable int movingDraws = 0, coverDraws = 0;

protected:
    void drawMoving(Graphics& g) const override {
        ++movingDraws;
        const auto shade = static_cast<BYTE>(value_.at(clock()) * 2.55);
        const SolidBrush brush(Color(255, shade, shade, shade));
        g.FillRectangle(&brush, 0, 0, kSize, kSize);
    }
    void drawCover(Graphics& g) const override {
        ++coverDraws;
        const SolidBrush brush(Color(255, 200, 40, 40));
        g.FillRectangle(&brush, 0.0f, 0.0f, static_cast<REAL>(value_.target() * kSize / 100.0), 4.0f);
    }
    bool hasCover() const override { return true; }
    std::optional<int> coverKey() const override { return static_cast<int>(value_.target()); }

private:
    Easing value_{100};
};

std::vector<uint32_t> frame(Movie& movie) {
    std::vector<uint32_t> pixels(kSize * kSize, 0);
    movie.render(pixels.data(), kSize, kSize);
    return pixels;
}

// Sets the value and lets the movie come to rest, a frame for each step on the way.
void settle(ShadeMovie& movie, int value) {
    movie.call(L"set", std::to_wstring(value));
    while (movie.moving()) {
        movie.advance(0.04);
        frame(movie);
    }
}

TEST(Movie, AValueThatComesBackAtRestIsNotDrawnAgainAndLooksTheSame) {
    const vcl::GdiplusSession gdiplus;
    ShadeMovie movie;
    movie.setShown(true);
    settle(movie, 60);
    const std::vector<uint32_t> at60 = frame(movie);

    // A load going up and down by a point, as under a stress test: each value drawn once.
    settle(movie, 61);
    const std::vector<uint32_t> at61 = frame(movie);
    EXPECT_NE(at61, at60);
    const int moving = movie.movingDraws, covers = movie.coverDraws;
    for (int i = 0; i < 5; ++i) {
        settle(movie, 60);
        EXPECT_EQ(frame(movie), at60);
        settle(movie, 61);
        EXPECT_EQ(frame(movie), at61);
    }
    EXPECT_EQ(movie.movingDraws, moving);
    EXPECT_EQ(movie.coverDraws, covers);

    // A long move is drawn frame by frame, and comes to rest where it should.
    movie.call(L"set", L"10");
    movie.advance(0.04);
    const std::vector<uint32_t> onTheWay = frame(movie);
    EXPECT_GT(movie.movingDraws, moving);
    settle(movie, 10);
    const std::vector<uint32_t> at10 = frame(movie);
    EXPECT_NE(onTheWay, at10);
    ShadeMovie direct;  // hidden: its value is set at once
    direct.call(L"set", L"10");
    EXPECT_EQ(frame(direct), at10);

    // Leaving a value on its way (not at rest) does not keep a frame of the way for it.
    movie.call(L"set", L"90");
    movie.advance(0.04);
    frame(movie);
    movie.call(L"set", L"10");
    movie.advance(0.04);
    frame(movie);
    settle(movie, 10);
    EXPECT_EQ(frame(movie), at10);
}

TEST(Easing, AMoveOfUpToThreePointsOfADialIsMadeAtOnceALongerOneEases) {
    struct Case {
        double from, to;
        bool eases;
    };
    for (const Case c : {Case{50, 51, false}, Case{50, 47, false}, Case{99, 96, false}, Case{50, 54, true},
                         Case{96, 100, true}, Case{0, 100, true}}) {
        Easing needle(100);
        needle.set(c.from, 0, false);
        needle.set(c.to, 1, true);
        EXPECT_EQ(needle.moving(1), c.eases) << c.from << " to " << c.to;
        EXPECT_EQ(needle.at(5), c.to);
    }
}

TEST(Movie, AValueKeptAtOneSizeIsDrawnAgainAtAnother) {
    const vcl::GdiplusSession gdiplus;
    ShadeMovie movie;
    movie.setShown(true);
    settle(movie, 30);
    frame(movie);
    const int moving = movie.movingDraws;
    std::vector<uint32_t> twice(4 * kSize * kSize, 0);
    movie.render(twice.data(), 2 * kSize, 2 * kSize);
    EXPECT_EQ(movie.movingDraws, moving + 1);
    ShadeMovie direct;
    direct.call(L"set", L"30");
    std::vector<uint32_t> expected(4 * kSize * kSize, 0);
    direct.render(expected.data(), 2 * kSize, 2 * kSize);
    EXPECT_EQ(twice, expected);
}

// The columns of `row` from `begin` to `end` in which `a` and `b` differ.
int differingColumns(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width, int row, int begin,
                     int end) {
    int count = 0;
    for (int x = begin; x < end; ++x)
        count += a[static_cast<size_t>(row) * width + x] != b[static_cast<size_t>(row) * width + x];
    return count;
}

TEST(Movie, AProgressBarIsFilledToItsValueWithARoundEndAndStripesThatRun) {
    const vcl::GdiplusSession gdiplus;
    const MovieSheet bar = *MovieSheet::parse(
        "pellam-movie 1\nkind progress\ndesign 200 30\nbackground #00000000\ntrack #FF1A222E\n"
        "fill #FFFFC640\nink #FFFFFFFF\n");
    for (const int scale : {1, 2}) {
        const int width = 200 * scale, height = 30 * scale;
        // The track runs from 2 to 198 design pixels, 24 high; the percent shows at its right end.
        const int middle = 15 * scale, nearTop = 4 * scale, textStart = 150 * scale;
        const auto render = [&](Movie& movie) {
            std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
            movie.render(pixels.data(), width, height);
            return pixels;
        };
        const std::unique_ptr<Movie> empty = makeMovie(bar);
        const std::vector<uint32_t> none = render(*empty);
        for (const int percent : {20, 50, 70}) {
            SCOPED_TRACE("scale " + std::to_string(scale) + ", " + std::to_string(percent) + "%");
            const std::unique_ptr<Movie> movie = makeMovie(bar);
            movie->call(L"setMax", L"100");
            movie->call(L"doPercentage", std::to_wstring(percent));
            const std::vector<uint32_t> filled = render(*movie);
            const int length = differingColumns(filled, none, width, middle, 0, textStart);
            EXPECT_NEAR(length, 196 * scale * percent / 100, 2 * scale);
            const int end = 2 * scale + length;
            EXPECT_EQ(differingColumns(filled, none, width, middle, end, textStart), 0) << "the fill has a gap";
            // The end is round: near the track's top the fill ends sooner.
            EXPECT_EQ(differingColumns(filled, none, width, nearTop, end - 3 * scale, textStart), 0);
            EXPECT_GT(differingColumns(filled, none, width, nearTop, end - 9 * scale, end), 0);

            // The stripes run through the fill; nothing beyond it moves.
            movie->advance(0.3);
            const std::vector<uint32_t> later = render(*movie);
            EXPECT_GT(differingColumns(later, filled, width, middle, 0, length), length / 4);
            // (The fill's last columns are partly covered, as its end is.)
            EXPECT_EQ(differingColumns(later, filled, width, middle, end, width), 0);
        }
    }
}

}  // namespace
