// Handle.h - move-only owners of Win32 handles, one type per kind of handle.
//
//   vcl::unique_handle event(CreateEventA(nullptr, FALSE, TRUE, nullptr));
//   if (!event) throw ...;
//   WaitForSingleObject(event.get(), 1000);
//
// Each owner closes its handle with the one function that belongs to its kind.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <cstdint>
#include <utility>

namespace vcl {

// unique_any<T, Close, InvalidValue>: owns one handle of pointer type T that is
// closed by Close unless it equals the invalid value (given as an integer, since
// INVALID_HANDLE_VALUE cannot be a template argument of pointer type).
template <typename T, auto Close, std::intptr_t InvalidValue = 0>
class unique_any {
    static T invalid() noexcept { return reinterpret_cast<T>(InvalidValue); }

public:
    unique_any() noexcept = default;
    explicit unique_any(T value) noexcept : value_(value) {}
    ~unique_any() { reset(); }

    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;

    unique_any(unique_any&& other) noexcept : value_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    T get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != invalid(); }
    // For owners of interface pointers: calls through to the object.
    T operator->() const noexcept { return value_; }

    // Closes the owned value and takes `value` instead.
    void reset(T value = invalid()) noexcept {
        T old = std::exchange(value_, value);
        if (old != invalid()) Close(old);
    }

    // Gives up ownership without closing.
    T release() noexcept { return std::exchange(value_, invalid()); }

    // Address for out-parameters; closes what was held first.
    T* put() noexcept {
        reset();
        return &value_;
    }

private:
    T value_ = invalid();
};

namespace detail {
inline void closeHandle(HANDLE h) noexcept {
    ::CloseHandle(h);
}
inline void freeLibrary(HMODULE h) noexcept {
    ::FreeLibrary(h);
}
inline void regCloseKey(HKEY h) noexcept {
    ::RegCloseKey(h);
}
inline void destroyWindow(HWND h) noexcept {
    ::DestroyWindow(h);
}
inline void deleteDC(HDC h) noexcept {
    ::DeleteDC(h);
}
inline void deleteObject(HGDIOBJ h) noexcept {
    ::DeleteObject(h);
}
inline void findClose(HANDLE h) noexcept {
    ::FindClose(h);
}
inline void releaseInterface(IUnknown* p) noexcept {
    p->Release();
}
}  // namespace detail

// Kernel objects: events, threads, processes, mutexes.
using unique_handle = unique_any<HANDLE, detail::closeHandle>;
// Files and devices, whose invalid value is INVALID_HANDLE_VALUE.
using unique_hfile = unique_any<HANDLE, detail::closeHandle, -1>;
using unique_hfind = unique_any<HANDLE, detail::findClose, -1>;
using unique_hmodule = unique_any<HMODULE, detail::freeLibrary>;

// The export `name` of `module` as a function of type F; nullptr when missing.
template <class F>
F libraryFunction(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}
using unique_hkey = unique_any<HKEY, detail::regCloseKey>;
using unique_hwnd = unique_any<HWND, detail::destroyWindow>;
// A DC made by CreateCompatibleDC or CreateDC.
using unique_hdc = unique_any<HDC, detail::deleteDC>;

// GDI objects, each kind its own type.
template <typename T>
using unique_gdi = unique_any<T, detail::deleteObject>;
using unique_hbitmap = unique_gdi<HBITMAP>;
using unique_hbrush = unique_gdi<HBRUSH>;
using unique_hpen = unique_gdi<HPEN>;
using unique_hfont = unique_gdi<HFONT>;
using unique_hrgn = unique_gdi<HRGN>;

// A COM interface pointer: one reference, given back with Release.
//
//   vcl::unique_com<IStream> stream;
//   if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) throw ...;
//   stream->Write(data, size, nullptr);
template <typename T>
using unique_com = unique_any<T*, detail::releaseInterface>;

namespace detail {
// A DC that a window lends until GiveBack(window, lent) returns it; Lent is what the
// lending call gives (the DC, or the PAINTSTRUCT that holds it), DcOf picks the DC.
template <typename Lent, auto DcOf, auto GiveBack>
class unique_window_dc {
public:
    unique_window_dc() noexcept = default;
    ~unique_window_dc() { reset(); }
    unique_window_dc(const unique_window_dc&) = delete;
    unique_window_dc& operator=(const unique_window_dc&) = delete;
    unique_window_dc(unique_window_dc&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), lent_(std::exchange(other.lent_, Lent{})) {}
    unique_window_dc& operator=(unique_window_dc&& other) noexcept {
        if (this != &other) {
            reset();
            window_ = std::exchange(other.window_, nullptr);
            lent_ = std::exchange(other.lent_, Lent{});
        }
        return *this;
    }
    HDC get() const noexcept { return DcOf(lent_); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    void reset() noexcept {
        if (get()) GiveBack(window_, lent_);
        window_ = nullptr;
        lent_ = Lent{};
    }

protected:
    HWND window_ = nullptr;
    Lent lent_{};
};

inline HDC windowDc(HDC dc) noexcept {
    return dc;
}
inline void releaseDC(HWND window, HDC dc) noexcept {
    ::ReleaseDC(window, dc);
}
inline HDC paintDc(const PAINTSTRUCT& paint) noexcept {
    return paint.hdc;
}
inline void endPaint(HWND window, const PAINTSTRUCT& paint) noexcept {
    ::EndPaint(window, &paint);
}
}  // namespace detail

// A window's DC from GetDC, given back with ReleaseDC.
class unique_hdc_window : public detail::unique_window_dc<HDC, detail::windowDc, detail::releaseDC> {
public:
    unique_hdc_window() noexcept = default;
    explicit unique_hdc_window(HWND window) noexcept {
        window_ = window;
        lent_ = ::GetDC(window);
    }
};

// A window's paint DC from BeginPaint (in WM_PAINT), given back with EndPaint; paint()
// tells what to paint.
class unique_hdc_paint : public detail::unique_window_dc<PAINTSTRUCT, detail::paintDc, detail::endPaint> {
public:
    unique_hdc_paint() noexcept = default;
    explicit unique_hdc_paint(HWND window) noexcept {
        window_ = window;
        lent_.hdc = ::BeginPaint(window, &lent_);
    }
    const PAINTSTRUCT& paint() const noexcept { return lent_; }
};

// Selects a GDI object into a DC and selects the previous one back on destruction.
class unique_select_object {
public:
    unique_select_object(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~unique_select_object() {
        if (old_) ::SelectObject(dc_, old_);
    }
    unique_select_object(const unique_select_object&) = delete;
    unique_select_object& operator=(const unique_select_object&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace vcl
