#include "companions/Vidora/MovieWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace {

HMODULE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// A region, deleted on destruction unless a window took it.
struct RegionOwner {
    HRGN region;
    ~RegionOwner() {
        if (region) DeleteObject(region);
    }
};

}  // namespace

// The one animation timer of the movie windows: it runs while a movie that shows
// moves, and moves every such movie on at each tick. Main thread only.
class Animation {
public:
    static void join(MovieWindow* movie) {
        if (std::find(movies_.begin(), movies_.end(), movie) != movies_.end()) return;
        movies_.push_back(movie);
        if (!timer_) {
            last_ = GetTickCount64();
            start(MovieWindow::animationMs);
        }
    }
    static void leave(MovieWindow* movie) {
        movies_.erase(std::remove(movies_.begin(), movies_.end(), movie), movies_.end());
        if (movies_.empty() && timer_) {
            KillTimer(nullptr, timer_);
            timer_ = 0;
        }
    }

private:
    static void start(UINT interval) {
        interval_ = interval;
        timer_ = SetTimer(nullptr, timer_, interval, tick);
    }

    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        const ULONGLONG now = GetTickCount64();
        // A long gap (a busy machine) moves the animation by one step, not by the gap.
        const ULONGLONG step = now - last_ > 500 ? interval_ : now - last_;
        last_ = now;
        // A movie may leave (or its window go) while the others draw.
        const std::vector<MovieWindow*> moving = movies_;
        for (MovieWindow* movie : moving)
            if (std::find(movies_.begin(), movies_.end(), movie) != movies_.end()) try {
                    movie->onTick(static_cast<double>(step) / 1000.0);
                } catch (const std::exception&) {
                    // Out of memory while drawing: the frame is skipped.
                }
        const auto took = static_cast<UINT>(GetTickCount64() - now);
        if (timer_ && std::max<UINT>(2 * took, MovieWindow::animationMs) != interval_)
            start(std::max<UINT>(2 * took, MovieWindow::animationMs));
    }

    static inline std::vector<MovieWindow*> movies_;
    static inline UINT_PTR timer_ = 0;
    static inline UINT interval_ = MovieWindow::animationMs;
    static inline ULONGLONG last_ = 0;
};

HWND MovieWindow::create(HWND owner, std::unique_ptr<Movie> movie) {
    static const ATOM registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = windowProc;
        wc.hInstance = thisModule();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        return RegisterClassExW(&wc);
    }();
    if (!registered) return nullptr;
    const bool empty = !movie;
    const int width = empty ? 1 : static_cast<int>(movie->designWidth());
    const int height = empty ? 1 : static_cast<int>(movie->designHeight());
    // The window takes the object at WM_NCCREATE and deletes it at WM_NCDESTROY.
    std::unique_ptr<MovieWindow> object(new MovieWindow(std::move(movie)));
    // Layered: what the movie leaves transparent shows the windows below.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_LAYERED, className, L"", WS_POPUP, 0, 0, width, height,
                                  owner, nullptr, thisModule(), &object);
    if (!window) return nullptr;
    if (empty) {
        RegionOwner nothing{CreateRectRgn(0, 0, 0, 0)};
        if (SetWindowRgn(window, nothing.region, FALSE)) nothing.region = nullptr;
    }
    return window;
}

MovieWindow* MovieWindow::of(HWND window) {
    if (!window || !IsWindow(window) ||
        GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&windowProc))
        return nullptr;
    return reinterpret_cast<MovieWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

MovieWindow::~MovieWindow() {
    Animation::leave(this);
}

bool MovieWindow::call(const std::wstring& name, const std::wstring& argument) {
    if (!movie_ || !movie_->call(name, argument)) return false;
    // A movie that starts to move draws its first frame on the next tick.
    animate();
    if (!movie_->moving()) present();
    return true;
}

LRESULT CALLBACK MovieWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner =
            static_cast<std::unique_ptr<MovieWindow>*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        MovieWindow* object = owner->release();
        object->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    auto* object = reinterpret_cast<MovieWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!object) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete object;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return object->handle(message, wParam, lParam);
    } catch (const std::exception&) {
        // Out of memory while drawing: the frame is skipped.
        return 0;
    }
}

LRESULT MovieWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool button = movie_ && movie_->isButton();
    switch (message) {
        case WM_PRINTCLIENT:
            onPrintClient(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_WINDOWPOSCHANGED:
            onWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
            break;
        case WM_NCHITTEST:
            // Only a button takes the mouse; elsewhere clicks reach what lies below.
            if (!button) return HTTRANSPARENT;
            break;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_MOUSEMOVE:
            if (button) onMouseMove();
            return 0;
        case WM_MOUSELEAVE:
            onMouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
            if (button) onButtonDown();
            return 0;
        case WM_LBUTTONUP:
            if (button) onButtonUp(lParam);
            return 0;
        case WM_CAPTURECHANGED:
            if (pressed_) pointerChanged(over_, false);
            return 0;
        case kCallOut:
            onCallOut(lParam);
            return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

MovieWindow::Frame::Frame(int w, int h) : dc(CreateCompatibleDC(nullptr)), width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && bitmap) old = SelectObject(dc, bitmap);
}

MovieWindow::Frame::~Frame() {
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
}

bool MovieWindow::render() {
    RECT client{};
    GetClientRect(window_, &client);
    if (!movie_ || client.right <= 0 || client.bottom <= 0) return false;
    if (!frame_ || frame_->width != client.right || frame_->height != client.bottom)
        frame_ = std::make_unique<Frame>(client.right, client.bottom);
    if (!frame_->old) return false;
    movie_->render(static_cast<uint32_t*>(frame_->bits), client.right, client.bottom);
    return true;
}

void MovieWindow::present(bool always) {
    if (!shown_ || !movie_ || !(always || movie_->changed()) || !render()) return;
    SIZE size{frame_->width, frame_->height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // The size only when it changes: under Wine a call with a size costs more.
    const bool resized = size.cx != presentedSize_.cx || size.cy != presentedSize_.cy;
    if (UpdateLayeredWindow(window_, nullptr, nullptr, resized ? &size : nullptr, frame_->dc, &origin, 0, &blend,
                            ULW_ALPHA))
        presentedSize_ = size;
}

void MovieWindow::onPrintClient(HDC dc) {
    if (!render()) return;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, 0, 0, frame_->width, frame_->height, frame_->dc, 0, 0, frame_->width, frame_->height, blend);
}

void MovieWindow::onWindowPosChanged(const WINDOWPOS& change) {
    if (!movie_) return;
    const bool shown = IsWindowVisible(window_) != 0;
    // A window that shows again or takes a new size needs a new frame.
    if (shown != shown_ || !(change.flags & SWP_NOSIZE)) {
        shown_ = shown;
        movie_->setShown(shown);
        present(true);
    }
    animate();
}

void MovieWindow::animate() {
    if (shown_ && movie_ && movie_->moving())
        Animation::join(this);
    else
        Animation::leave(this);
}

void MovieWindow::onTick(double seconds) {
    movie_->advance(seconds);
    present();
    animate();
}

void MovieWindow::onMouseMove() {
    if (!over_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        TrackMouseEvent(&track);
    }
    pointerChanged(true, pressed_);
}

void MovieWindow::onMouseLeave() {
    pointerChanged(false, pressed_);
}

void MovieWindow::onButtonDown() {
    SetCapture(window_);
    pointerChanged(true, true);
}

void MovieWindow::onButtonUp(LPARAM point) {
    const bool wasPressed = pressed_;
    RECT client{};
    GetClientRect(window_, &client);
    const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    const bool inside = PtInRect(&client, at) != 0;
    pointerChanged(inside, false);
    if (GetCapture() == window_) ReleaseCapture();
    // The host hears of the click once this message is handled, from the message loop.
    if (wasPressed && inside) PostMessageW(window_, kCallOut, 0, point);
}

void MovieWindow::onCallOut(LPARAM point) {
    // The call-back may destroy this window and so this object: nothing follows it.
    if (callback_) callback_(1, GET_X_LPARAM(point), GET_Y_LPARAM(point), 0);
}

void MovieWindow::pointerChanged(bool over, bool pressed) {
    if (!movie_ || (over == over_ && pressed == pressed_)) return;
    over_ = over;
    pressed_ = pressed;
    movie_->setPointer(over, pressed);
    present();
}
