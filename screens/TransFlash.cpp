/*
 * Hosts a Flash movie window created by functions from Vidora.dll and sends calls into it. The
 * library is loaded into a FlashLibrary, whose function pointers the constructor uses to create
 * movieWindow. Position, size and visibility are applied with SetWindowPos, while CallFunction
 * wraps a name and argument in an XML request that CallXml passes on as a system string inside a
 * FlashRequest. Without a movie window those three setters only record their values, and calls
 * into the movie do nothing.
 */
#include "screens/TransFlash.h"

#include "base/LibraryLoader.h"

#include <oleauto.h>

#include <cstring>
#include <exception>

namespace {

// A system string from SysAllocString, freed with SysFreeString.
void freeBstr(BSTR text) noexcept {
    SysFreeString(text);
}
using unique_bstr = vcl::unique_any<BSTR, freeBstr>;

constexpr UINT kSetPosition = SWP_NOSIZE | SWP_NOZORDER;
constexpr UINT kSetSize = SWP_NOMOVE | SWP_NOZORDER;
constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;

}  // namespace

const FlashLibrary& loadFlashLibrary() {
    static FlashLibrary library;
    loadFlashLibrary(library, "Vidora.dll");
    return library;
}

void loadFlashLibrary(FlashLibrary& library, const char* name) {
    // A loaded module ends the work here; after a failed load the module stays null, so the next
    // call tries again.
    if (library.module) return;
    library.module = loadProgramLibrary(name);
    if (!library.module) return;
    library.create = vcl::libraryFunction<FlashCreateProc>(library.module, "flash_create");
    library.setCallback = vcl::libraryFunction<FlashSetCallbackProc>(library.module, "flash_setFlashCallCallbackFunc");
    library.callFunction = vcl::libraryFunction<FlashCallFunctionProc>(library.module, "flash_callFunction");
}

std::wstring flashInvokeRequest(const std::wstring& name, const std::wstring& argument) {
    std::wstring escaped;
    // The argument is escaped for XML, so a<b becomes a&lt;b; the name is inserted as given.
    for (wchar_t c : argument) {
        switch (c) {
            case L'&':
                escaped += L"&amp;";
                break;
            case L'<':
                escaped += L"&lt;";
                break;
            case L'>':
                escaped += L"&gt;";
                break;
            case L'"':
                escaped += L"&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return L"<invoke name=\"" + name + L"\" returntype=\"xml\"><arguments><string>" + escaped +
           L"</string></arguments></invoke>";
}

std::array<uint8_t, 16> flashRequestBytes(uint64_t address, unsigned pointerSize) {
    std::array<uint8_t, 16> bytes{};
    bytes[0] = VT_BSTR;
    // The address goes in from byte 8, lowest byte first: 0x12345678 with a pointerSize of 4 gives
    // 78 56 34 12 in bytes 8 to 11, and bytes 12 to 15 stay 0.
    for (unsigned i = 0; i < pointerSize; ++i) bytes[8 + i] = static_cast<uint8_t>(address >> (8 * i));
    return bytes;
}

TTransFlash::TTransFlash(HWND owner, const std::wstring& path, const FlashLibrary& flash)
    : library(flash), ownerWindow(owner) {
    if (library.ready()) movieWindow = library.create(owner, path.c_str());
}

void TTransFlash::SetPosition(int x, int y) {
    offsetX = x;
    offsetY = y;
    if (!movieWindow) return;
    RECT owner{};
    GetWindowRect(ownerWindow, &owner);
    // Offsets count from the owner's top-left corner: an owner at (100, 50) with offset (10, 20)
    // puts the movie at (110, 70).
    SetWindowPos(movieWindow, nullptr, owner.left + x, owner.top + y, 0, 0, kSetPosition);
}

void TTransFlash::SetSize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    if (movieWindow) SetWindowPos(movieWindow, nullptr, 0, 0, width, height, kSetSize);
}

void TTransFlash::SetVisible(bool value) {
    visible = value;
    UpdateVisibility();
}

void TTransFlash::UpdateVisibility() {
    if (movieWindow)
        SetWindowPos(movieWindow, nullptr, 0, 0, 0, 0, kKeepPlace | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TTransFlash::SetCallback(FlashCallback callback) {
    if (movieWindow) library.setCallback(movieWindow, callback);
}

void TTransFlash::CallFunction(const std::wstring& name, const std::wstring& argument) {
    try {
        CallXml(flashInvokeRequest(name, argument));
    } catch (const std::exception&) {
        // A call that fails is dropped: the progress windows go on without it.
    }
}

void TTransFlash::CallFunction(const std::wstring& name, int argument) {
    CallFunction(name, std::to_wstring(argument));
}

void TTransFlash::CallXml(const std::wstring& request) {
    if (!movieWindow) return;
    // The request holds only the address of this string, so text has to outlive callFunction; it
    // is freed when the function returns.
    const unique_bstr text(SysAllocStringLen(request.data(), static_cast<UINT>(request.size())));
    if (!text) return;
    const auto bytes = flashRequestBytes(reinterpret_cast<uintptr_t>(text.get()), sizeof(void*));
    FlashRequest value;
    static_assert(sizeof value == sizeof bytes, "FlashRequest layout");
    std::memcpy(&value, bytes.data(), sizeof value);
    library.callFunction(movieWindow, value);
}
