// Vidora.dll: movie windows that draw our own movie files with GDI+ and run the
// ExternalInterface invoke requests of their host.
#include "companions/Vidora/Vidora.h"

#include "companions/Vidora/InvokeRequest.h"
#include "companions/Vidora/MovieWindow.h"

#include <cwchar>

namespace {

// The longest request read; a longer one is not understood.
constexpr size_t kMaxRequest = 64 * 1024;

// GDI+ for the life of the process: it may not be started or stopped in DllMain, and
// the library is never unloaded.
bool startGdiplus() {
    static const bool started = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

}  // namespace

extern "C" {

__declspec(dllexport) HWND __cdecl flash_create(HWND owner, const wchar_t* path) {
    try {
        if (!startGdiplus()) return nullptr;
        return MovieWindow::create(owner, path ? loadMovie(path) : nullptr);
    } catch (const std::exception&) {
        return nullptr;
    }
}

__declspec(dllexport) void __cdecl flash_setFlashCallCallbackFunc(HWND movie, FlashCallback callback) {
    if (MovieWindow* window = MovieWindow::of(movie)) window->setCallback(callback);
}

__declspec(dllexport) int __cdecl flash_callFunction(HWND movie, FlashRequest request) {
    MovieWindow* window = MovieWindow::of(movie);
    if (!window || request.type != 8 /* VT_BSTR */ || !request.request) return 0;
    try {
        const size_t length = wcsnlen(request.request, kMaxRequest + 1);
        if (length > kMaxRequest) return 0;
        const std::optional<InvokeCall> call = parseInvoke(std::wstring(request.request, length));
        return call && window->call(call->name, call->argument) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
}
