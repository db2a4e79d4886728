// TyMultiLang.cpp - TyMultiLang.dll: translations chosen by the user's interface language.
#include "companions/TyMultiLang/TyMultiLang.h"
#include "companions/TyMultiLang/Catalog.h"

#include <type_traits>

extern "C" __declspec(dllexport) const char* __cdecl TyTranslateStr(const char* key) {
    if (!key) return key;
    try {
        // Built on the first call with a key, so a later change of interface language has no
        // effect. If building throws, the next call tries again.
        static const Catalog catalog(GetUserDefaultUILanguage());
        return catalog.lookup(key);
    } catch (...) {
        return key;
    }
}

static_assert(std::is_same_v<decltype(&TyTranslateStr), TyTranslateStrProc>);
