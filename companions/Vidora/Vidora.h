// Vidora.h - the exports of Vidora.dll, the movie library.
//
//   HWND movie = flash_create(owner, L"C:\\Pellam\\res2\\stop02.swf");  // hidden
//   flash_setFlashCallCallbackFunc(movie, onClick);
//   FlashRequest value{};
//   value.type = VT_BSTR;
//   value.request = SysAllocString(L"<invoke name=\"changeLabel1\" returntype=\"xml\">"
//                                  L"<arguments><string>Stop</string></arguments></invoke>");
//   flash_callFunction(movie, value);
//   SysFreeString(const_cast<BSTR>(value.request));  // the caller's; the library copies
//
// A movie window is a top-level window of the class "MyOleControl", owned by the given
// window, that draws its movie file; the caller moves, sizes, shows and hides it with
// SetWindowPos. Every function runs on the thread that created the movie, and a
// call-back runs there too, from its message loop, after the click that caused it has
// been handled: it may hide or destroy the movie and its owner.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

extern "C" {

// Called when a movie calls out to its host. A button movie calls it once a click,
// with (1, x, y, 0): x and y are where the click was, in the movie window.
using FlashCallback = void(__cdecl*)(int32_t event, int32_t x, int32_t y, int32_t reserved);

// The request passed to flash_callFunction: 16 bytes laid out as a VARIANT holding a
// BSTR, the type VT_BSTR (8) in bytes 0 and 1, the request's address at byte 8 (bytes
// 8 to 11 in a 32-bit process, 8 to 15 in a 64-bit one); every other byte 0.
struct FlashRequest {
    uint16_t type;
    uint16_t reserved[3];
    union {
        const wchar_t* request;
        uint64_t space;
    };
};

// A hidden movie window owned by `owner` for the movie file `path`; null only when no
// window can be made. A missing or damaged file gives a window that draws nothing.
using FlashCreateProc = HWND(__cdecl*)(HWND owner, const wchar_t* path);
// Makes the movie call `callback` when it calls out (null: no call-back).
using FlashSetCallbackProc = void(__cdecl*)(HWND movie, FlashCallback callback);
// Runs one ExternalInterface invoke request (an <invoke> element with one <string>
// argument, XML entities decoded) in the movie. Non-zero when the movie ran the
// function; a request it does not understand changes nothing.
using FlashCallFunctionProc = int(__cdecl*)(HWND movie, FlashRequest request);
}

static_assert(offsetof(FlashRequest, request) == 8, "FlashRequest layout");
static_assert(sizeof(FlashRequest) == 16, "FlashRequest layout");
