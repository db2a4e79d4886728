/*
 * Sends each lookup through one function pointer that starts at a fallback returning its key, so
 * translateStr works before, without and after a successful load.
 */
#include "screens/Translate.h"

#include "base/LibraryLoader.h"
#include "base/ProgramFiles.h"
#include "companions/TyMultiLang/TyMultiLang.h"

AnsiString translatedText;

namespace {

const char* __cdecl translateStrFallback(const char* key) {
    return key;
}

TyTranslateStrProc lookup = translateStrFallback;

}  // namespace

void loadMultiLangFrom(const std::string& path) {
    // Reset first: a reload that fails must not keep an earlier library's function.
    lookup = translateStrFallback;
    // The library stays loaded for the life of the program.
    if (HMODULE module = loadProgramLibrary(path.c_str())) {
        if (auto found = libraryFunction<TyTranslateStrProc>(module, "TyTranslateStr")) lookup = found;
    }
}

void loadMultiLang() {
    loadMultiLangFrom((programFolder() + "TyMultiLang.dll").str());
}

const char* translateStr(const char* key) {
    return lookup(key);
}
