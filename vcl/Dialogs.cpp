#include "vcl/Dialogs.h"

#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

void ShowMessage(const AnsiString& text) {
    // The application's title; the program's name until one is set.
    AnsiString caption = Application->Title();
    if (caption.IsEmpty()) caption = ChangeFileExt(ExtractFileName(ParamStr(0)), "");
    HWND owner = GetActiveWindow();
    // Without an owner the box still disables the thread's other windows.
    MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | (owner ? 0 : MB_TASKMODAL));
}
