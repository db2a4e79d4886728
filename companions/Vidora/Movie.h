// Movie.h - a movie: the look its file gives, the state its functions set, and its
// drawing with GDI+. What changes only with its functions is drawn once and kept;
// a frame copies it and draws over it only what moves.
//
//   std::unique_ptr<Movie> movie = loadMovie(L"res2\\clock_big.swf");  // null: draws nothing
//   movie->setShown(true);                         // changes now animate
//   movie->call(L"doPercentage", L"42");           // the needle starts to move
//   while (movie->moving()) {
//       movie->advance(0.04);                      // animation time
//       movie->render(pixels, 130, 130);           // a frame
//   }
//
// GDI+ must be running. One thread at a time.
#pragma once

#include "companions/Vidora/MovieFile.h"

#include <windows.h>

#include <objidl.h>  // PROPID, which the lean windows.h leaves out

#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Movie {
public:
    // How long the motion that a stage, a lap of the arrows or the like sets off plays
    // before the movie comes to rest.
    static constexpr double kPlaySeconds = 5;

    // Reads "design W H" (the size the movie is drawn for) and "background".
    explicit Movie(const MovieSheet& sheet);
    virtual ~Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Runs a function of the movie; false, with the movie unchanged, when it has no such
    // function or the argument does not fit it.
    virtual bool call(const std::wstring& name, const std::wstring& argument) = 0;
    // Whether the picture moves by itself now (and so wants advance() and a frame for
    // each step); a movie at rest shows the same frame until it is changed.
    virtual bool moving() const { return false; }
    // Whether the picture differs from the last frame rendered.
    bool changed() const { return changed_ || moving(); }
    // Moves the animation on by `seconds`; a motion that ends meanwhile leaves its
    // resting picture to be drawn.
    void advance(double seconds) {
        const bool wasMoving = moving();
        clock_ += seconds;
        if (wasMoving && !moving()) changed_ = true;
    }
    // Whether the movie shows: a change while it is hidden takes effect at once, with
    // no motion toward it.
    void setShown(bool shown) { shown_ = shown; }

    // Draws the whole movie into `pixels` (32-bit premultiplied, top row first, width x
    // height), its design size stretched to it.
    void render(uint32_t* pixels, int width, int height);

    // A button movie takes clicks; it is drawn raised under the pointer and pressed
    // while held.
    virtual bool isButton() const { return false; }
    void setPointer(bool over, bool pressed);

    // The size the movie is drawn for.
    float designWidth() const { return designWidth_; }
    float designHeight() const { return designHeight_; }

protected:
    // The layers of a frame, each on the design size, bottom first. The background and
    // the still parts change only when the movie says so (stillChanged); the moving
    // parts are drawn for every frame, at rest too; the cover is kept as the still parts
    // and drawn over the moving ones.
    virtual void drawBackground(Gdiplus::Graphics& g) const;  // by default the background colour
    virtual void drawStill(Gdiplus::Graphics&) const {}
    virtual void drawMoving(Gdiplus::Graphics&) const {}
    // The moving parts composed straight into the frame's pixels (over the still parts,
    // at the size of frameWidth() x frameHeight()) instead of drawn: false, by default,
    // leaves them to drawMoving.
    virtual bool composeMoving(uint32_t* /*pixels*/) { return false; }
    virtual void drawCover(Gdiplus::Graphics&) const {}
    virtual bool hasCover() const { return false; }
    // A number that names the cover's look, and at rest the whole frame's, when they
    // show only the movie's value: covers and resting frames drawn for the last few such
    // numbers are kept, so that a value that comes back (a load going up and down) is
    // not drawn again. None by default.
    virtual std::optional<int> coverKey() const { return std::nullopt; }
    // The still parts or the cover change: both are drawn again for the next frame.
    void stillChanged() { stillValid_ = false, changed_ = true; }
    // Only the cover and the moving parts change: the still parts are kept.
    void coverChanged() { coverValid_ = false, changed_ = true; }
    // Only the moving parts change.
    void movingChanged() { changed_ = true; }

    // Draws `draw` on the design size, scaled as the frame, into a cleared picture of
    // the frame's height and `width` (which may differ from the frame's).
    void drawPicture(std::vector<uint32_t>& picture, int width,
                     const std::function<void(Gdiplus::Graphics&)>& draw) const;
    // The size of the frame being rendered.
    int frameWidth() const { return width_; }
    int frameHeight() const { return height_; }

    uint32_t background() const { return background_; }
    double clock() const { return clock_; }
    bool shown() const { return shown_; }
    bool over() const { return over_; }
    bool pressed() const { return pressed_; }

private:
    // Draws `layer` of the design into a cleared picture of the frame's size.
    void drawLayer(std::vector<uint32_t>& picture, void (Movie::*layer)(Gdiplus::Graphics&) const);
    void drawStillLayer(Gdiplus::Graphics& g) const;
    void prepare(Gdiplus::Graphics& g) const;
    // Covers and resting frames by coverKey(), oldest first, drawn since the still
    // parts were; a resting frame is empty until the movie has rested at its key.
    struct Kept {
        int key;
        std::vector<uint32_t> cover, resting;
    };
    // The kept pictures for the present key; null when the movie has no key.
    Kept* kept();
    // Makes cover_ the cover of the movie's present state.
    void refreshCover();

    float designWidth_ = 0;
    float designHeight_ = 0;
    uint32_t background_ = 0;
    double clock_ = 0;
    bool shown_ = false;
    bool over_ = false;
    bool pressed_ = false;
    bool changed_ = true;
    // The still parts and the cover at the size of the last frame.
    std::vector<uint32_t> still_, cover_;
    static constexpr size_t kKeptKeys = 8;
    std::vector<Kept> kept_;
    int width_ = 0, height_ = 0;
    bool stillValid_ = false;
    bool coverValid_ = false;
};

// A shown value that moves to each new one it is given, fast at first and settling
// (a needle, a bar): a move over the whole range takes kFullMoveSeconds, a shorter
// one less, as under a constant pull. A move so short that it would be over within
// kShortestMoveSeconds (three frames of the animation: a dial's needle moving by up to
// three points) is made at once: its frames would differ by a few degrees, and each
// frame is a window update.
class Easing {
public:
    static constexpr double kFullMoveSeconds = 0.6;
    static constexpr double kShortestMoveSeconds = 0.12;

    explicit Easing(double range) : range_(range) {}
    // Moves toward `target` from `now` on (the movie's clock), or jumps to it when not
    // `animated`.
    void set(double target, double now, bool animated);
    double at(double now) const;
    bool moving(double now) const { return now < start_ + duration_; }
    double target() const { return to_; }

private:
    double range_;
    double from_ = 0, to_ = 0;
    double start_ = 0, duration_ = 0;
};

// The movie the sheet's "kind" names; raises MovieError for an unknown kind or a value
// it cannot read.
std::unique_ptr<Movie> makeMovie(const MovieSheet& sheet);
// The movie of a file; null when the file is missing or damaged.
std::unique_ptr<Movie> loadMovie(const std::wstring& path);

// The decimal integer the text holds (an optional "-" and digits, nothing else, within
// the int range).
std::optional<int> integerArgument(const std::wstring& text);
