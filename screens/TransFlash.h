// TransFlash.h - the movie host: one movie window of Vidora.dll, placed over a
// progress window and driven by invoke requests.
//
//   TTransFlash* movie = new TTransFlash(form->Handle(), exeFolder + L"res2\\stop02.swf");
//   movie->SetSize(130, 30);
//   movie->SetPosition(W - 140, H - 40);     // from the owner's top-left corner
//   movie->CallFunction(L"changeLabel1", L"Stop");
//   movie->SetCallback(onStopClicked);       // called on the main thread
//   movie->SetVisible(true);
//
// Hosts are never destroyed and the library is never unloaded. Main thread only.
#pragma once

#include "companions/Vidora/Vidora.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

// The movie library's module and exports, shared by every host.
struct FlashLibrary {
    HMODULE module = nullptr;
    FlashCreateProc create = nullptr;
    FlashSetCallbackProc setCallback = nullptr;
    FlashCallFunctionProc callFunction = nullptr;

    bool ready() const { return create && setCallback && callFunction; }
};

// Loads Vidora.dll (program folder or system folder only) into the program's shared
// library state, unless a module is already there; returns that state. A library
// that did not load is tried again at the next call; a loaded one with an export
// missing stays as it is, not ready.
const FlashLibrary& loadFlashLibrary();
// The same for `library` from the library `name` (a bare name or a full path).
void loadFlashLibrary(FlashLibrary& library, const char* name);

// The invoke request that calls `name` with one string argument; the characters & < >
// and " of the argument are written as XML entities.
std::wstring flashInvokeRequest(const std::wstring& name, const std::wstring& argument);
// The 16 bytes of a FlashRequest for a process whose pointers are `pointerSize` (4 or
// 8) bytes wide: VT_BSTR in bytes 0 and 1, `address` from byte 8 little-endian, zeros.
std::array<uint8_t, 16> flashRequestBytes(uint64_t address, unsigned pointerSize);

class TTransFlash {
public:
    // Creates the hidden movie window for `path`, owned by `owner`, through `library`
    // (by default the program's, loaded if needed); without a ready library the host
    // has no movie and does nothing. The library outlives the host.
    TTransFlash(HWND owner, const std::wstring& path, const FlashLibrary& library = loadFlashLibrary());
    TTransFlash(const TTransFlash&) = delete;
    TTransFlash& operator=(const TTransFlash&) = delete;

    // Moves the movie to the owner's window rectangle's top-left + (x, y), taken now.
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    // Records the request and applies it (SetWindowPos even when nothing changes).
    void SetVisible(bool value);
    void UpdateVisibility();
    void SetCallback(FlashCallback callback);
    // Calls a movie function with one text argument; a failing call is dropped.
    void CallFunction(const std::wstring& name, const std::wstring& argument);
    // The same with the integer as decimal text.
    void CallFunction(const std::wstring& name, int argument);
    // Hands an invoke request to the library; the host owns the request's copy.
    void CallXml(const std::wstring& request);

    HWND MovieWindow() const { return movieWindow; }
    bool Visible() const { return visible; }

private:
    const FlashLibrary& library;
    HWND movieWindow = nullptr;
    HWND ownerWindow = nullptr;
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
};
