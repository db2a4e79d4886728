// Runs under a German user interface (LC_ALL=de_DE.UTF-8, see CMakeLists.txt), so
// that the real library visibly translates.
#include "screens/Translate.h"
#include "support/ScreenKeys.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using testsupport::kScreenKeys;

// Points the translation loader at different library files and checks what lookups give
// afterwards. The loaded library is shared state that outlives a test, so teardown loads from a
// path in the temporary folder where no usable library lies. Two helpers describe the possible
// outcomes: keys that come back unchanged, or German texts.
const std::string kLibrary = "TyMultiLang.dll";

void expectUntranslated() {
    for (const char* key : kScreenKeys) {
        translatedText = translateStr(key);
        EXPECT_EQ(translatedText, key);
    }
}

void expectGerman() {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_GERMAN) << "run with LC_ALL=de_DE.UTF-8";
    translatedText = translateStr("Stop");
    EXPECT_EQ(translatedText, "Stopp");
    translatedText = translateStr("Stability Test");
    // The expected text is in the ANSI code page, where the umlaut is the single byte E4.
    EXPECT_EQ(translatedText, "Stabilit\xE4tstest");
}

class TranslateTest : public testing::Test {
protected:
    void TearDown() override { loadMultiLangFrom(dir_.file(kLibrary)); }  // back to no library

    void copyAsLibrary(const std::string& source, const std::string& folder) {
        ASSERT_TRUE(CopyFileA((testsupport::binDir() + source).c_str(), (folder + kLibrary).c_str(), FALSE)) << folder;
    }

    testsupport::TempDir dir_;
};

TEST_F(TranslateTest, WithoutTheLibraryEveryTextStaysAsWritten) {
    expectUntranslated();  // before any load
    loadMultiLangFrom(dir_.file(kLibrary));
    expectUntranslated();
}

TEST_F(TranslateTest, LibraryWithoutTheExportIsNotUsed) {
    // A real DLL under the library's name: it loads, but the lookup function is not in it.
    copyAsLibrary("Loadmon.dll", dir_.path());
    loadMultiLangFrom(dir_.file(kLibrary));
    expectUntranslated();
}

TEST_F(TranslateTest, LibraryTranslatesAndUnknownTextsStay) {
    loadMultiLangFrom(testsupport::binDir() + kLibrary);
    expectGerman();
    translatedText = translateStr("Not a screen text");
    EXPECT_EQ(translatedText, "Not a screen text");
}

TEST_F(TranslateTest, EachLookupReplacesTheLastOneButNotACopy) {
    loadMultiLangFrom(testsupport::binDir() + kLibrary);
    translatedText = translateStr("Stop");
    AnsiString kept = translatedText;
    translatedText = translateStr("OK");
    EXPECT_EQ(translatedText, "OK");
    EXPECT_EQ(kept, "Stopp");
}

TEST_F(TranslateTest, LibraryComesFromTheExecutablesFolderNotTheCurrentOne) {
    copyAsLibrary("Loadmon.dll", dir_.path());  // a decoy without the export
    {
        testsupport::CurrentFolder current(dir_.path());
        ASSERT_TRUE(current.changed());
        // If the current folder were searched, the decoy would be taken and the texts would stay
        // English.
        loadMultiLang();
    }
    expectGerman();
}

TEST_F(TranslateTest, FolderLongerThanAFixedPathBuffer) {
    // A folder of 245 characters, as long as a folder can be: with the library's
    // name the path passes 260 characters.
    std::string folder = dir_.path();
    // Each pass adds at most 60 letters and a backslash, and the last one fills up to exactly 246
    // characters. From 100 the sizes are 161, 222 and 246.
    while (folder.size() < 246) {
        folder += std::string(std::min<size_t>(60, 246 - folder.size() - 1), 'x') + "\\";
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
    }
    // 246 characters and the 15 of the library's name make 261.
    ASSERT_GT((folder + kLibrary).size(), 260u);
    copyAsLibrary("TyMultiLang.dll", folder);
    loadMultiLangFrom(folder + kLibrary);
    expectGerman();
}

}  // namespace
