/*
 * Checks the translation of screen texts in two ways: directly on Catalog objects made for a
 * chosen language, and through the TyTranslateStr export of the loaded TyMultiLang.dll. A lookup
 * without a translation hands back the key pointer it was given, and several checks rest on that
 * identity instead of on equal text. The CatalogTest cases expect code page 1252 and are skipped
 * under another one. The library test takes the user interface language as it finds it and uses a
 * Catalog for that language as its reference.
 */
#include "companions/TyMultiLang/Catalog.h"
#include "companions/TyMultiLang/TyMultiLang.h"
#include "support/ScreenKeys.h"
#include "support/TestSupport.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using testsupport::kScreenKeys;

constexpr LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
constexpr LANGID kFrench = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);
constexpr LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

class CatalogTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so bytes such as \xE4 are never
        // compared under another code page.
        if (GetACP() != 1252) GTEST_SKIP() << "expected texts are written for code page 1252, this is " << GetACP();
    }
};

TEST_F(CatalogTest, TranslatesIntoTheAnsiCodePage) {
    struct Case {
        LANGID language;
        const char* key;
        const char* text;
    } cases[] = {
        {kGerman, "Stability Test", "Stabilit\xE4tstest"},
        {kGerman, "Congratulations!",
         "Herzlichen Gl\xFC"
         "ckwunsch!"},
        {kGerman, "Stop", "Stopp"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_SWISS), "CPU Usage", "CPU-Auslastung"},
        {kFrench, "Stop", "Arr\xEAter"},
        {kFrench, "Physical Memory", "M\xE9moire physique"},
        {kFrench, kScreenKeys[6],
         "Pellam red\xE9marrera dans 1 minute pour am\xE9liorer encore les performances du syst\xE8me. Cliquez sur "
         "\xAB Arr\xEAter \xBB pour conserver les r\xE9glages actuels du syst\xE8me."},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN), "Pellam Successful!", "Pellam a r\xE9ussi !"},
    };
    // The temporary Catalog lives until the end of the whole expression, so it still exists while
    // the looked-up text is compared.
    for (const Case& c : cases) EXPECT_STREQ(Catalog(c.language).lookup(c.key), c.text) << c.key;
}

TEST_F(CatalogTest, EveryScreenTextIsTranslated) {
    for (LANGID language : {kGerman, kFrench}) {
        Catalog catalog(language);
        for (const char* key : kScreenKeys) {
            const char* text = catalog.lookup(key);
            // Compares addresses, not characters: getting the key's own pointer back means that no
            // translation was found.
            EXPECT_NE(text, key) << std::hex << language << ": " << key;
            EXPECT_GT(std::string(text).size(), 0u);
        }
    }
}

TEST_F(CatalogTest, UnknownTextsAndLanguagesGiveTheKeyItself) {
    const char* unknown = "Not a screen text";
    EXPECT_EQ(Catalog(kGerman).lookup(unknown), unknown);
    EXPECT_EQ(Catalog(kGerman).lookup(""), std::string());
    for (LANGID language : {kEnglish, LANGID{MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)}}) {
        Catalog catalog(language);
        for (const char* key : kScreenKeys) EXPECT_EQ(catalog.lookup(key), key) << std::hex << language;
    }
}

TEST_F(CatalogTest, LanguageTheCodePageCannotShowStaysEnglish) {
    // Cyrillic has no place in code page 1252: no half-translated screen.
    Catalog russian(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
    for (const char* key : kScreenKeys) EXPECT_EQ(russian.lookup(key), key);
}

TEST(TyMultiLangDll, TranslatesIntoTheUserInterfaceLanguage) {
    vcl::unique_hmodule module(LoadLibraryA((testsupport::binDir() + "TyMultiLang.dll").c_str()));
    ASSERT_TRUE(module);
    auto translate =
        reinterpret_cast<TyTranslateStrProc>(reinterpret_cast<void*>(GetProcAddress(module.get(), "TyTranslateStr")));
    ASSERT_NE(translate, nullptr);

    // The expected texts follow the language of the machine, so the loop holds under any user
    // interface language.
    Catalog expected(GetUserDefaultUILanguage());
    for (const char* key : kScreenKeys) {
        std::string copy = key;  // the library must not depend on the key's address
        EXPECT_STREQ(translate(copy.c_str()), expected.lookup(key));
    }
    const char* unknown = "Not a screen text";
    // An unknown text must come back as the caller's own pointer, not as a copy.
    EXPECT_EQ(translate(unknown), unknown);
    EXPECT_EQ(translate(nullptr), nullptr);

    // Set by the run under a German user interface (see CMakeLists.txt).
    if (const char* ui = std::getenv("PELLAM_TEST_GERMAN_UI"); ui && *ui == '1') {
        // Confirms first that the run really has a German interface; otherwise a wrong "Stop"
        // would point at the wrong cause.
        EXPECT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN);
        EXPECT_STREQ(translate("Stop"), "Stopp");
    }
}

}  // namespace
