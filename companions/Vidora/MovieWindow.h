// MovieWindow.h - the window of one movie: the class "MyOleControl", a layered window
// showing its movie with the movie's alpha (what the movie leaves transparent shows
// the windows below), animated by a timer only while it is visible, a button movie's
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
    static constexpr UINT_PTR animationTimer = 1;
    // The shortest time between two frames; a movie that takes longer to draw gets
    // twice its drawing time, so that the message queue runs empty between frames.
    static constexpr UINT animationMs = 40;

    // A hidden top-level window owned by `owner` playing `movie` (null: a window that
    // draws nothing and lets every click through), at the movie's design size; null when
    // the window cannot be made.
    static HWND create(HWND owner, std::unique_ptr<Movie> movie);
    // The movie window behind a handle of this process; null for any other window.
    static MovieWindow* of(HWND window);

    MovieWindow(const MovieWindow&) = delete;
    MovieWindow& operator=(const MovieWindow&) = delete;

    // Runs a movie function and redraws; false when the movie did not run it.
    bool call(const std::wstring& name, const std::wstring& argument);
    void setCallback(FlashCallback callback) { callback_ = callback; }

private:
    static constexpr UINT kCallOut = WM_APP + 1;

    explicit MovieWindow(std::unique_ptr<Movie> movie) : movie_(std::move(movie)) {}
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void onPrintClient(HDC dc);
    void onWindowPosChanged(const WINDOWPOS& change);
    void onTimer();
    void onMouseMove();
    void onMouseLeave();
    void onButtonDown();
    void onButtonUp(LPARAM point);
    void onCallOut(LPARAM point);

    // Draws the movie into the frame; false when there is nothing to draw.
    bool render();
    // Renders and makes the frame the window's content, while the window is visible.
    void present();
    void pointerChanged(bool over, bool pressed);
    void startTimer(UINT interval);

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
    bool timerRunning_ = false;
    UINT interval_ = animationMs;
    ULONGLONG lastTick_ = 0;
    bool over_ = false;
    bool pressed_ = false;
};
