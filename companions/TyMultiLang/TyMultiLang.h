// TyMultiLang.h - the export of TyMultiLang.dll, the translation library.
//
//   auto translate = libraryFunction<TyTranslateStrProc>(module, "TyTranslateStr");
//   const char* caption = translate("Stop");
#pragma once

extern "C" {

// Translates the English text `key` (NUL-terminated, ANSI code page) into the
// user's interface language. Returns the translation in the ANSI code page, owned
// by the library and valid while it stays loaded, or `key` itself when there is
// none.
using TyTranslateStrProc = const char*(__cdecl*)(const char* key);
}
