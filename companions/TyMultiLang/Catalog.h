// Catalog.h - the translations of one language, in the system's ANSI code page.
//
//   Catalog german(MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
//   german.lookup("Stop");  // "Stopp"
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>

class Catalog {
public:
    // Only the primary language counts. A language without a table, or one whose
    // texts the ANSI code page cannot represent, translates nothing.
    explicit Catalog(LANGID language);

    // The translation of `key`, or `key` itself when there is none. The text stays
    // valid for the life of the catalog.
    const char* lookup(const char* key) const;

private:
    std::unordered_map<std::string, std::string> texts_;
};
