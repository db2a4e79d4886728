// Dialogs.h - ShowMessage: a plain message box with an OK button.
#pragma once

#include "vcl/System.h"

// Shows `text` in a modal box owned by the calling thread's active window (none
// when it has none), captioned with the application's title (the program's name
// while it has none), and waits for OK.
void ShowMessage(const AnsiString& text);
