// Translate.h - the screens' texts through the optional translation library.
//
//   loadMultiLang();                       // once, at start-up
//   translatedText = translateStr("Stop");  // copy at once, then draw the copy
//
// Without TyMultiLang.dll beside the executable every text stays as written.
#pragma once

#include "vcl/System.h"

#include <string>

// The last translation a caller took; main thread only.
extern AnsiString translatedText;

// Loads TyMultiLang.dll from the executable's folder and resolves its lookup;
// falls back to the untranslated text when the library or its export is missing.
void loadMultiLang();

// As loadMultiLang, for the library at the full path `path`.
void loadMultiLangFrom(const std::string& path);

// The translation of `key`, or `key` itself. The text belongs to the library:
// copy it before the next call.
const char* translateStr(const char* key);
