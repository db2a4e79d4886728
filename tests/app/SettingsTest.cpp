#include "app/Settings.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"

#include <gtest/gtest.h>

namespace {

void expectDefaults(const Settings& s) {
    EXPECT_TRUE(s.tuning);
    EXPECT_TRUE(s.watchdog);
    EXPECT_TRUE(s.cpustress);
    EXPECT_FALSE(s.opengl);
    EXPECT_TRUE(s.memory);
    EXPECT_TRUE(s.voltage);
    EXPECT_TRUE(s.thermal);
    EXPECT_TRUE(s.warmboot);
    EXPECT_FALSE(s.gui);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.step, 2);
    EXPECT_EQ(s.testSec, 30);
    EXPECT_EQ(s.saveback, 3);
    EXPECT_EQ(s.saveback2, 9);
    EXPECT_EQ(s.saveback3, 12);
    EXPECT_EQ(s.safeboot, 5);
    EXPECT_EQ(s.breakSec, 0);
}

TEST(SettingsFile, MissingFileReadsAsDefaultsAndIsNotCreated) {
    testsupport::TempDir dir;
    std::string path = dir.file("p.ini");
    expectDefaults(readSettings(path.c_str()));
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), -1);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SettingsFile, KeysInAnyCaseNumbersInHexAndBadValuesAsDefaults) {
    testsupport::TempDir dir;
    std::string path = dir.file("p.ini");
    testsupport::writeFile(path,
                           "[MAIN]\r\nSafeboot=7\r\nTUNING=yes\r\nwatchdog=2\r\ncpustress=0\r\nopengl=-1\r\n"
                           "memory=\r\nmode=0\r\nstep=0x10\r\ntestsec=$3C\r\nSaveback=abc\r\nSaveback2=-4\r\n"
                           "saveback3=99999\r\nbreak=7\r\ngui=1\r\nlastworkingfsb=33\r\n");
    Settings s = readSettings(path.c_str());
    EXPECT_EQ(s.safeboot, 7);
    EXPECT_TRUE(s.tuning) << "not a number: the default";
    EXPECT_TRUE(s.watchdog) << "any number but 0 is checked";
    EXPECT_FALSE(s.cpustress);
    EXPECT_TRUE(s.opengl);
    EXPECT_TRUE(s.memory) << "empty value: the default";
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.step, 16);
    EXPECT_EQ(s.testSec, 60);
    EXPECT_EQ(s.saveback, 3);
    EXPECT_EQ(s.saveback2, -4);
    EXPECT_EQ(s.saveback3, 99999);
    EXPECT_EQ(s.breakSec, 7);
    EXPECT_TRUE(s.gui);
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), 33);
}

TEST(SettingsFile, WriteCreatesTheSectionInItsOrderAndKeyNames) {
    testsupport::TempDir dir;
    std::string path = dir.file("p.ini");
    Settings s;
    s.step = -3;
    s.testSec = 5;
    s.opengl = true;
    s.tuning = false;
    s.mode = 2;
    writeSettings(path.c_str(), s);
    EXPECT_EQ(testsupport::readFile(path),
              "[main]\r\nstep=-3\r\nTestSec=5\r\nSaveback=3\r\nSaveback2=9\r\nSaveback3=12\r\nSafeboot=5\r\n"
              "Break=0\r\ntuning=0\r\nwatchdog=1\r\ncpustress=1\r\nopengl=1\r\nmemory=1\r\nvoltage=1\r\n"
              "thermal=1\r\nwarmboot=1\r\ngui=0\r\nmode=2\r\n");
    Settings back = readSettings(path.c_str());
    EXPECT_EQ(back.step, -3);
    EXPECT_FALSE(back.tuning);
    EXPECT_TRUE(back.opengl);
    EXPECT_EQ(back.mode, 2);
}

TEST(SettingsFile, LastWorkingFsbIsKeptApartFromTheOtherSettings) {
    testsupport::TempDir dir;
    std::string path = dir.file("p.ini");
    writeLastWorkingFsb(path.c_str(), 41);
    writeSettings(path.c_str(), Settings{});
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), 41);
    writeLastWorkingFsb(path.c_str(), -1);
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), -1);
    expectDefaults(readSettings(path.c_str()));
}

TEST(SettingsFile, UnwritableFileRaisesTheLibraryError) {
    testsupport::TempDir dir;
    EXPECT_THROW(writeSettings(dir.file("missing\\p.ini").c_str(), Settings{}), EIniFileException);
}

}  // namespace
