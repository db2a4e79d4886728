/*
 * Name lists for colours and Booleans, and the lookups that work on class tables and on ordinals a
 * component keeps as text.
 */
#include "vcl/TypInfo.h"

#include <cstdlib>

const TIdentList ColorIdents = {
    {"clBlack", clBlack},     {"clMaroon", clMaroon},     {"clGreen", clGreen},   {"clNavy", clNavy},
    {"clGray", clGray},       {"clRed", clRed},           {"clLime", clLime},     {"clYellow", clYellow},
    {"clBlue", clBlue},       {"clFuchsia", clFuchsia},   {"clAqua", clAqua},     {"clSilver", clSilver},
    {"clWhite", clWhite},     {"clBtnFace", clBtnFace},   {"clWindow", clWindow}, {"clWindowText", clWindowText},
    {"clBtnText", clBtnText}, {"clGrayText", clGrayText}, {"clNone", clNone},     {"clDefault", clDefault},
};

const TIdentList BooleanIdents = {{"False", 0}, {"True", 1}};

const TPropInfo* TClassInfo::Find(const AnsiString& name) const {
    // Inherited properties are found without following Parent, because TClassBuilder starts each
    // table with a copy of the parent's.
    for (const TPropInfo& p : Published)
        if (lstrcmpiA(p.Name.c_str(), name.c_str()) == 0) return &p;
    return nullptr;
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    // The walk starts at this table, so a class inherits from itself; a null other gives false.
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == other) return true;
    return false;
}

long long StoredOrdinal(TObject* component, const AnsiString& name, std::optional<long long> def) {
    const AnsiString text = static_cast<TComponent*>(component)->StoredValue(name);
    // The default stands in for empty text only: "12x" reads as 12, and text that starts with no
    // number as 0.
    if (text.IsEmpty()) return def.value_or(0);
    return std::strtoll(text.c_str(), nullptr, 10);
}
