// ProgramFiles.h - names of the program's own files beside its executable.
#pragma once

#include "vcl/System.h"

// The executable's full path with its extension replaced by `extension`
// (".ini", ".aging.log", ...): for C:\x\tool.exe and ".ini", C:\x\tool.ini.
AnsiString programFileName(const char* extension);

// The executable's folder with its trailing backslash.
AnsiString programFolder();
