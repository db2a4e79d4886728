// Movie.h - a movie: the look its file gives, the state its functions set, and its
// drawing with GDI+.
//
//   std::unique_ptr<Movie> movie = loadMovie(L"res2\\clock_big.swf");  // null: draws nothing
//   movie->call(L"doPercentage", L"42");
//   movie->advance(0.05);                          // animation time, while shown
//   movie->draw(graphics, 130, 130);
//
// GDI+ must be running. One thread at a time.
#pragma once

#include "companions/Vidora/MovieFile.h"

#include <windows.h>

#include <objidl.h>  // PROPID, which the lean windows.h leaves out

#include <gdiplus.h>

#include <memory>
#include <optional>
#include <string>

class Movie {
public:
    // Reads "design W H" (the size the movie is drawn for) and "background".
    explicit Movie(const MovieSheet& sheet);
    virtual ~Movie() = default;
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // Runs a function of the movie; false, with the movie unchanged, when it has no such
    // function or the argument does not fit it.
    virtual bool call(const std::wstring& name, const std::wstring& argument) = 0;
    // Whether the movie moves by itself (and so wants advance() while it is shown).
    virtual bool animated() const { return true; }
    // Moves the animation on by `seconds`.
    void advance(double seconds) { clock_ += seconds; }
    // Draws the whole movie on width x height, its design size stretched to it.
    void draw(Gdiplus::Graphics& g, int width, int height) const;

    // A button movie takes clicks; it is drawn raised under the pointer and pressed
    // while held.
    virtual bool isButton() const { return false; }
    void setPointer(bool over, bool pressed) {
        over_ = over;
        pressed_ = pressed;
    }

    // The size the movie is drawn for.
    float designWidth() const { return designWidth_; }
    float designHeight() const { return designHeight_; }

protected:
    // Fills the whole design size; by default with the background colour.
    virtual void drawBackground(Gdiplus::Graphics& g) const;
    // Draws on the design size, over the background.
    virtual void drawDesign(Gdiplus::Graphics& g) const = 0;

    uint32_t background() const { return background_; }

    double clock() const { return clock_; }
    bool over() const { return over_; }
    bool pressed() const { return pressed_; }

private:
    float designWidth_ = 0;
    float designHeight_ = 0;
    uint32_t background_ = 0;
    double clock_ = 0;
    bool over_ = false;
    bool pressed_ = false;
};

// The movie the sheet's "kind" names; raises MovieError for an unknown kind or a value
// it cannot read.
std::unique_ptr<Movie> makeMovie(const MovieSheet& sheet);
// The movie of a file; null when the file is missing or damaged.
std::unique_ptr<Movie> loadMovie(const std::wstring& path);

// The decimal integer the text holds (an optional "-" and digits, nothing else, within
// the int range).
std::optional<int> integerArgument(const std::wstring& text);
