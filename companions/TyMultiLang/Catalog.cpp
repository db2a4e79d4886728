/*
 * Turns a built-in table of UTF-16 translations into a map of ANSI strings for one language. The
 * constructor does all the work: it finds the table entry for the language, converts each text
 * through toAnsi and stores it under its English key. From then on lookup only reads the map, so
 * the pointers it returns into the stored strings stay good. An empty map is a valid state, in
 * which each lookup gives back the caller's own pointer.
 */
#include "companions/TyMultiLang/Catalog.h"

#include <optional>
#include <vector>

namespace {

struct Translation {
    const char* key;
    const wchar_t* text;
};

struct Language {
    // A primary language without its sublanguage, so that one entry serves Austrian and Swiss
    // German too.
    WORD primary;
    std::vector<Translation> texts;
};

// Built on the first call and then shared. The keys must match the callers' English texts byte for
// byte, since lookup compares them exactly.
const std::vector<Language>& languages() {
    static const std::vector<Language> table = {
        {LANG_GERMAN,
         {
             {"Physical Memory", L"Arbeitsspeicher"},
             {"CPU Usage", L"CPU-Auslastung"},
             {"Stability Test", L"Stabilitätstest"},
             {"Stop", L"Stopp"},
             {"Congratulations!", L"Herzlichen Glückwunsch!"},
             {"performance boost achieved!", L"Leistungssteigerung erreicht!"},
             {"Pellam will start in 1 minute to pursue higher system performance, or click \"Stop\" button to keep "
              "current system setting.",
              L"Pellam startet in 1 Minute, um eine höhere Systemleistung zu erzielen. Klicken Sie auf "
              L"\"Stopp\", um die aktuelle Systemeinstellung beizubehalten."},
             {"OK", L"OK"},
             {"Pellam Successful!", L"Pellam erfolgreich!"},
         }},
        {LANG_FRENCH,
         {
             {"Physical Memory", L"Mémoire physique"},
             {"CPU Usage", L"Charge du processeur"},
             {"Stability Test", L"Test de stabilité"},
             {"Stop", L"Arrêter"},
             {"Congratulations!", L"Félicitations !"},
             {"performance boost achieved!", L"gain de performances obtenu !"},
             {"Pellam will start in 1 minute to pursue higher system performance, or click \"Stop\" button to keep "
              "current system setting.",
              L"Pellam redémarrera dans 1 minute pour améliorer encore les performances du système. Cliquez sur "
              L"« Arrêter » pour conserver les réglages actuels du système."},
             {"OK", L"OK"},
             {"Pellam Successful!", L"Pellam a réussi !"},
         }},
        {LANG_RUSSIAN,
         {
             {"Physical Memory", L"Физическая память"},
             {"CPU Usage", L"Загрузка ЦП"},
             {"Stability Test", L"Тест стабильности"},
             {"Stop", L"Стоп"},
             {"Congratulations!", L"Поздравляем!"},
             {"performance boost achieved!", L"производительность повышена!"},
             {"Pellam will start in 1 minute to pursue higher system performance, or click \"Stop\" button to keep "
              "current system setting.",
              L"Pellam запустится через 1 минуту, чтобы ещё повысить производительность системы. Нажмите "
              L"«Стоп», чтобы сохранить текущие настройки системы."},
             {"OK", L"ОК"},
             {"Pellam Successful!", L"Pellam: успешно!"},
         }},
    };
    return table;
}

// `text` in the ANSI code page; nothing when a character has no exact equivalent there.
std::optional<std::string> toAnsi(const wchar_t* text) {
    // The length of -1 makes the size count the terminating zero, so even an empty text gives 1
    // and 0 can only mean failure.
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string result(static_cast<size_t>(size), '\0');
    BOOL lossy = FALSE;
    // Without the no-best-fit flag, a similar-looking character could be substituted without
    // setting lossy, and an altered text would pass as exact.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, result.data(), size, nullptr, &lossy);
    if (lossy) return std::nullopt;
    // Drops the terminating zero that was converted along with the text: "Stopp" needs size 6 and
    // keeps 5 characters.
    result.resize(static_cast<size_t>(size - 1));
    return result;
}

}  // namespace

Catalog::Catalog(LANGID language) {
    for (const Language& entry : languages()) {
        if (entry.primary != PRIMARYLANGID(language)) continue;
        for (const Translation& t : entry.texts) {
            std::optional<std::string> text = toAnsi(t.text);
            if (!text) {
                texts_.clear();  // all or nothing: no screen mixes two languages
                return;
            }
            texts_.emplace(t.key, std::move(*text));
        }
    }
}

// Key must not be null, because a std::string is built from it for the search.
const char* Catalog::lookup(const char* key) const {
    auto found = texts_.find(key);
    return found == texts_.end() ? key : found->second.c_str();
}
