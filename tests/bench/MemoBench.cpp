// A memo's Lines()->Add against a plain multi-line edit control of the same styles
// appended at its end: the time of the last 1,000 of 20,000 lines of each, and their
// ratio. A memo whose lines cost more as its text grows shows a ratio well above 1
// (the edit control's own cost per line grows with the text under Wine).
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kLines = 20000;
constexpr int kTimed = 1000;

AnsiString logLine(int i) {
    return Format("%05d: Apply BCLK 133.33 MHz, ratio 24, VCore 1.2500 V", i);
}

// Seconds on the performance counter.
double now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / frequency;
}

}  // namespace

int main() {
    std::unique_ptr<TForm> form(Create<TForm>(nullptr));
    form->SetBounds(0, 0, 640, 420);
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(8, 8, 305, 385);
    // The form stays hidden: a shown edit control also draws through the X server at
    // each line, a cost of the platform that would drown what the memo adds.
    form->HandleNeeded();

    // The plain control: the memo's window styles and font, beside it on the form.
    HWND memoWindow = memo->Handle();
    vcl::unique_hwnd plain(CreateWindowExA(static_cast<DWORD>(GetWindowLongPtrA(memoWindow, GWL_EXSTYLE)), "EDIT", "",
                                           static_cast<DWORD>(GetWindowLongPtrA(memoWindow, GWL_STYLE)), 320, 8, 305,
                                           385, form->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr));
    if (!plain) {
        std::printf("cannot create the plain edit control (%lu)\n", GetLastError());
        return 1;
    }
    SendMessageA(plain.get(), WM_SETFONT, SendMessageA(memoWindow, WM_GETFONT, 0, 0), FALSE);
    SendMessageA(plain.get(), EM_LIMITTEXT, 0, 0);

    // Line by line in turn, so that both see the same load of the shared machine.
    double memoSeconds = 0, plainSeconds = 0;
    for (int i = 0; i < kLines; ++i) {
        const AnsiString line = logLine(i);
        const AnsiString text = line + "\r\n";
        const bool timed = i >= kLines - kTimed;
        const double start = now();
        memo->Lines()->Add(line);
        const double between = now();
        const int end = GetWindowTextLengthA(plain.get());
        SendMessageA(plain.get(), EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageA(plain.get(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        if (timed) {
            memoSeconds += between - start;
            plainSeconds += now() - between;
        }
    }

    // Both hold every line, and the same text.
    std::string plainText(static_cast<size_t>(GetWindowTextLengthA(plain.get())) + 1, '\0');
    plainText.resize(
        static_cast<size_t>(GetWindowTextA(plain.get(), plainText.data(), static_cast<int>(plainText.size()))));
    if (memo->Lines()->Count() != kLines || memo->Text() != plainText) {
        std::printf("lines lost: the memo has %d of %d lines\n", memo->Lines()->Count(), kLines);
        return 1;
    }
    std::printf("memo: last %d of %d lines in %.3f s\n", kTimed, kLines, memoSeconds);
    std::printf("plain edit: last %d of %d lines in %.3f s\n", kTimed, kLines, plainSeconds);
    std::printf("memo / plain: %.2f\n", memoSeconds / plainSeconds);
    return 0;
}
