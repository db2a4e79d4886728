// MovieWindow.h - the window of one movie: the class "MyOleControl", a layered window
// showing its movie with the movie's alpha (what the movie leaves transparent shows
// the windows below), drawn when the movie changes and, while it moves and shows, on
// the ticks of one animation timer shared by all movie windows; a button movie's
// clicks passed to the host's call-back from the message loop.
//
//   HWND window = MovieWindow::create(owner, loadMovie(path));  // hidden
//   MovieWindow* movie = MovieWindow::of(window);               // null: not a movie
//   movie->call(L"doPercentage", L"40");
#pragma once

#include "companions/Vidora/Movie.h"
#include "companions/Vidora/Vidora.h"

#include <windows.h>

#include <memory>
#include <string>

class MovieWindow {
public:
    static constexpr const wchar_t* className = L"MyOleControl";
    // The shortest time between two frames; frames that take longer to draw get
    // twice their drawing time, so that the message queue runs empty between them.
    static constexpr UINT animationMs = 40;

    // A hidden top-level window owned by `owner` playing `movie` (null: a window that
    // draws nothing and lets every click through), at the movie's design size; null when
    // the window cannot be made.
    static HWND create(HWND owner, std::unique_ptr<Movie> movie);
    // The movie window behind a handle of this process; null for any other window.
    static MovieWindow* of(HWND window);

    ~MovieWindow();
    MovieWindow(const MovieWindow&) = delete;
    MovieWindow& operator=(const MovieWindow&) = delete;

    // Runs a movie function and redraws; false when the movie did not run it.
    bool call(const std::wstring& name, const std::wstring& argument);
    void setCallback(FlashCallback callback) { callback_ = callback; }

private:
    friend class Animation;
    static constexpr UINT kCallOut = WM_APP + 1;

    explicit MovieWindow(std::unique_ptr<Movie> movie) : movie_(std::move(movie)) {}
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void onPrintClient(HDC dc);
    void onWindowPosChanged(const WINDOWPOS& change);
    void onMouseMove();
    void onMouseLeave();
    void onButtonDown();
    void onButtonUp(LPARAM point);
    void onCallOut(LPARAM point);
    // One tick of the animation timer: the movie moved on by `seconds`.
    void onTick(double seconds);

    // Draws the movie into the frame; false when there is nothing to draw.
    bool render();
    // Makes a new frame the window's content when the window shows and the movie
    // changed (or `always`); a hidden window draws when it is shown.
    void present(bool always = false);
    void pointerChanged(bool over, bool pressed);
    // Joins or leaves the animation as the movie moves and the window shows.
    void animate();

    // The frame: 32-bit premultiplied pixels, top row first, kept while the window keeps
    // its size.
    struct Frame {
        Frame(int width, int height);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        void* bits = nullptr;
        HGDIOBJ old = nullptr;
        int width, height;
    };

    HWND window_ = nullptr;
    std::unique_ptr<Movie> movie_;
    FlashCallback callback_ = nullptr;
    std::unique_ptr<Frame> frame_;
    SIZE presentedSize_{0, 0};  // the size of the window's content since its last update
    bool shown_ = false;        // the window showed at its last change of place or state
    bool over_ = false;
    bool pressed_ = false;
};
