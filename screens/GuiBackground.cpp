#include "screens/GuiBackground.h"

#include "screens/GuiClock.h"
#include "screens/GuiCounter.h"
#include "screens/GuiMaster.h"
#include "screens/GuiSlave.h"
#include "screens/GuiStop.h"
#include "screens/Logo.h"
#include "screens/ProgressForm.h"
#include "screens/SkinDraw.h"

#include <algorithm>
#include <utility>
#include <vector>

TfrmGuiBackground* frmGuiBackground = nullptr;

namespace {

constexpr BYTE kBackdropAlpha = 248;

// How many owners lie between `window` and `root`; 0 when `root` does not own it.
int ownerDepth(HWND window, HWND root) {
    int depth = 1;
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER), ++depth)
        if (owner == root) return depth;
    return 0;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
    return TRUE;
}

}  // namespace

TfrmGuiBackground::TfrmGuiBackground(TComponent* owner) : TForm(owner) {
    SetName("frmGuiBackground");
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    Background = new TImage(this);
    Background->SetName("Background");
    Background->SetParent(this);
    OnCreate = Bind(this, &TfrmGuiBackground::FormCreate);
    OnShow = Bind(this, &TfrmGuiBackground::FormShow);
    OnClose = Bind(this, &TfrmGuiBackground::FormClose);
}

void TfrmGuiBackground::FormCreate(TObject*) {
    int width = 0, height = 0;
    getScreenSize(&width, &height);
    SetBounds(0, 0, width, height);
    clearImage(Background, width, height);
    drawPng(Background, 0, 0, "\\bg_smoke02.png");
    Background->SetAutoSize(false);
    Background->SetBounds(0, 0, width, height);
    layeredWindow.SetUseAlpha(true);
    layeredWindow.SetAlpha(kBackdropAlpha);
    layeredWindow.Apply(Handle());
}

void TfrmGuiBackground::showGui(int mode) {
    guiMode = mode;
    if (shown)
        FormShow(this);
    else
        ShowModal();
}

void TfrmGuiBackground::FormShow(TObject*) {
    if (guiMode == kTuningScreens) {
        frmGuiMaster->playStep(0);
        frmGuiMaster->Show();
        frmGuiSlave->Show();
        frmGuiClock->refreshStatus();
        frmGuiClock->Show();
    } else if (guiMode == kCountdownScreen) {
        frmGuiCounter->startCounter(static_cast<int>(presentationHost.countdownMs() / 1000));
    }
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    frmLogo->Show();
    frmGuiStop->Show();
    shown = true;
    keepFamilyInFront();
}

void TfrmGuiBackground::Dispatch(TMessage& message) {
    TForm::Dispatch(message);
    if (message.Msg != WM_WINDOWPOSCHANGED) return;
    const UINT flags = reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags;
    if (!(flags & SWP_NOZORDER) || (flags & SWP_SHOWWINDOW)) keepFamilyInFront();
}

// Wine restacks a window's X window only when the window moves to the top of its own
// order, so each window first goes to the bottom and then to the top (of the topmost
// windows when its owner is topmost): the nearest windows first, and those of one
// level from the bottom up, so that every one ends above its owner and windows of one
// level keep their order. Windows keeps them so by itself: there nothing is done.
void TfrmGuiBackground::keepFamilyInFront() {
    static const bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    if (!underWine || !HandleAllocated() || !IsWindowVisible(Handle())) return;
    std::vector<HWND> all;  // top first
    EnumWindows(collectWindow, reinterpret_cast<LPARAM>(&all));
    std::vector<std::pair<int, HWND>> family;
    for (auto window = all.rbegin(); window != all.rend(); ++window)
        if (const int depth = ownerDepth(*window, Handle()); depth > 0 && IsWindowVisible(*window))
            family.emplace_back(depth, *window);
    std::stable_sort(family.begin(), family.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (const auto& [depth, window] : family) {
        const bool topmost = GetWindowLongA(GetWindow(window, GW_OWNER), GWL_EXSTYLE) & WS_EX_TOPMOST;
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
        SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, kKeepPlace);
    }
}

// Each member of the family closes the backdrop in turn; those closes return at once.
void TfrmGuiBackground::FormClose(TObject*, TCloseAction&) {
    if (closing_) return;
    closing_ = true;
    shown = false;
    for (TForm* form :
         {static_cast<TForm*>(frmLogo), static_cast<TForm*>(frmGuiMaster), static_cast<TForm*>(frmGuiSlave),
          static_cast<TForm*>(frmGuiClock), static_cast<TForm*>(frmGuiStop), static_cast<TForm*>(frmGuiCounter)})
        form->Close();
    closing_ = false;
}
