// LibraryLoader.h - loading the program's libraries from safe folders only.
//
//   HMODULE loadmon = loadProgramLibrary("Loadmon.dll");
//   if (!loadmon) ...;  // reason in GetLastError
//
// Every library the program loads comes from the program's own folder or the
// system folder, never from the current folder or PATH.
#pragma once

#include "vcl/Handle.h"

#include <windows.h>

using vcl::libraryFunction;

// Loads `name` (a bare file name, searched in the program's folder and then the
// system folder, or a full path) and restricts every later library search of the
// process the same way. The module stays loaded for the life of the program.
// Returns nullptr on failure, with the reason in GetLastError.
HMODULE loadProgramLibrary(const char* name);
