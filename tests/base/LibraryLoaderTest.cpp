/*
 * Checks where loadProgramLibrary looks for a library, by planting a loadable one in a folder that
 * is both current and first in PATH. A bare name must miss it, while libraries of the program
 * folder and the system folder, and a full path, must still load.
 */
#include "base/LibraryLoader.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keeps the trailing backslash, so that the result compares equal to binDir().
std::string moduleFolder(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// Runs in a temporary current folder that also leads PATH, and restores both.
class PlantedFolder : public testing::Test {
protected:
    void SetUp() override {
        GetCurrentDirectoryA(MAX_PATH, savedDir_);
        DWORD n = GetEnvironmentVariableA("PATH", nullptr, 0);
        savedPath_.resize(n);
        GetEnvironmentVariableA("PATH", savedPath_.data(), n);
        // The sizing call counts the terminating null, which is dropped here; n is 0 when PATH is
        // not set.
        savedPath_.resize(n ? n - 1 : 0);
        ASSERT_TRUE(SetCurrentDirectoryA(dir_.path().c_str()));
        SetEnvironmentVariableA("PATH", (dir_.path() + ";" + savedPath_).c_str());
    }
    void TearDown() override {
        // Windows does not delete a process's current folder, so it is left before dir_ is
        // destroyed.
        SetCurrentDirectoryA(savedDir_);
        SetEnvironmentVariableA("PATH", savedPath_.c_str());
    }

    testsupport::TempDir dir_;
    char savedDir_[MAX_PATH] = {};
    std::string savedPath_;
};

TEST_F(PlantedFolder, LibrariesComeFromTheProgramFolderOnly) {
    std::string planted = dir_.file("PellamPlanted.dll");
    // A copy of a real library, so a null result below comes from the search and not from a bad
    // file.
    ASSERT_TRUE(CopyFileA((testsupport::binDir() + "Loadmon.dll").c_str(), planted.c_str(), FALSE));

    EXPECT_EQ(loadProgramLibrary("PellamPlanted.dll"), nullptr) << "taken from the current folder or PATH";
    EXPECT_EQ(LoadLibraryA("PellamPlanted.dll"), nullptr) << "later plain loads are restricted as well";

    HMODULE own = loadProgramLibrary("Loadmon.dll");
    ASSERT_NE(own, nullptr) << "error " << GetLastError();
    EXPECT_EQ(moduleFolder(own), testsupport::binDir());

    EXPECT_NE(loadProgramLibrary("kernel32.dll"), nullptr) << "the system folder is searched";
    // Stays last: once the planted library is loaded, a bare name could match the loaded module
    // without any search.
    EXPECT_NE(loadProgramLibrary(planted.c_str()), nullptr) << "a full path names its library";
}

}  // namespace
