// vidora_showcase STATE: the ten movies of res2\ at the sizes the program gives them,
// over a dark window, driven into one state for a screenshot (tools/screenshot).
// STATE is voltage, cpu, stress or end; the program runs until it is ended.
#include "companions/Vidora/Vidora.h"

#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

// Both pointers are set in main before the first window is made; call() uses callFunction without
// checking it.
FlashCreateProc create;
FlashCallFunctionProc callFunction;

// Position and size are in pixels of the backdrop, which starts at the screen's corner; main fills
// in the window.
struct Movie {
    const wchar_t* file;
    int x, y, width, height;
    HWND window = nullptr;
};

// The order matters: drive() addresses the movies by their index here, from 0 for the stage to 9
// for the OK button.
Movie movies[] = {{L"motherboard001.swf", 0, 0, 800, 600}, {L"voltage03.swf", 0, 610, 800, 155},
                  {L"number.swf", 820, 10, 300, 200},      {L"number3.swf", 820, 220, 300, 200},
                  {L"number2.swf", 820, 430, 350, 200},    {L"progressBar.swf", 20, 790, 560, 30},
                  {L"clock_big.swf", 620, 780, 130, 130},  {L"clock_small.swf", 770, 780, 85, 85},
                  {L"stop02.swf", 900, 790, 130, 30},      {L"successful02.swf", 1060, 790, 115, 30}};

// The argument goes into the XML unescaped, so callers must pass text without & or <. For example,
// call(2, L"set2Digit", L"133") puts 133 between the string tags.
void call(int movie, const wchar_t* name, const std::wstring& argument) {
    const std::wstring request = std::wstring(L"<invoke name=\"") + name +
                                 L"\" returntype=\"xml\"><arguments><string>" + argument +
                                 L"</string></arguments></invoke>";
    BSTR text = SysAllocString(request.c_str());
    FlashRequest value{};
    value.type = VT_BSTR;
    value.request = text;
    callFunction(movies[movie].window, value);
    // The string still belongs to the caller after the request, so it is freed here.
    SysFreeString(text);
}

void drive(const std::string& state) {
    const bool voltage = state == "voltage", cpu = state == "cpu", stress = state == "stress", end = state == "end";
    call(0, L"externalCommand", voltage ? L"playvoltage" : cpu ? L"playcpu" : stress ? L"playstress" : L"playend");
    call(1, L"externalCmd", L"initialize");
    const wchar_t* starts[] = {L"1.200 V", L"1.050 V", L"1.500 V"};
    const wchar_t* nexts[] = {L"1.275 V", L"1.100 V", L"1.550 V"};
    for (int i = 0; i < 3; ++i) {
        // With i = 0 this calls line1 and then nextline1, up to line3 and nextline3 for i = 2.
        call(1, (L"line" + std::to_wstring(i + 1)).c_str(), starts[i]);
        call(1, (L"nextline" + std::to_wstring(i + 1)).c_str(), nexts[i]);
    }
    call(1, L"externalCmd", voltage ? L"inout" : cpu ? L"in" : L"out");
    call(2, L"set2Digit", end ? L"146" : L"133");
    call(3, L"set2Digit", L"20");
    call(4, L"set2Digit", end ? L"2920" : L"2660");
    // The range goes in before the value: 300 of 300 in the end state, 121 of 300 in the others.
    call(5, L"setMax", L"300");
    call(5, L"doPercentage", end ? L"300" : L"121");
    call(6, L"doPercentage", stress ? L"63" : L"27");
    call(7, L"doPercentage", stress ? L"88" : L"9");
    for (const wchar_t* f : {L"changeLabel3", L"changeLabel2", L"changeLabel1"}) {
        call(8, f, L"Stop");
        call(9, f, L"OK");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string state = argc > 1 ? argv[1] : "stress";
    HMODULE library = LoadLibraryA("Vidora.dll");
    create = reinterpret_cast<FlashCreateProc>(reinterpret_cast<void*>(GetProcAddress(library, "flash_create")));
    callFunction =
        reinterpret_cast<FlashCallFunctionProc>(reinterpret_cast<void*>(GetProcAddress(library, "flash_callFunction")));
    // A library that did not load and an export that was not found both end here, before any
    // window is made.
    if (!create || !callFunction) {
        std::fprintf(stderr, "Vidora.dll did not load\n");
        return 1;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = CreateSolidBrush(RGB(8, 10, 14));  // the class's for the program's life
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VidoraShowcase";
    RegisterClassW(&wc);
    // Covers the whole primary screen, so a screenshot has nothing but the dark brush behind the
    // movies, which it also owns.
    HWND backdrop =
        CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                        GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, wc.hInstance, nullptr);
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder.resize(folder.find_last_of(L'\\') + 1);
    for (Movie& m : movies) {
        m.window = create(backdrop, (folder + L"res2\\" + m.file).c_str());
        // Sizes and shows the movie in one step, without taking the focus.
        SetWindowPos(m.window, nullptr, m.x, m.y, m.width, m.height, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    // Must follow the loop above, since call() reads the window handles stored there.
    drive(state);
    MSG msg;
    // Keeps timers and painting running so that the movies can reach their state; the comparison
    // with 0 also ends the loop when GetMessageW fails with -1.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
