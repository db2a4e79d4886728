/*
 * Checks how the settings are read from and written to an ini file, each test with a path in a
 * temporary folder of its own. Text written by hand goes through readSettings and is compared with
 * a Settings value, and writeSettings is compared with the exact bytes of the file. The last
 * working FSB has its own pair of functions but shares the file, so the tests also check that
 * neither side disturbs the other.
 */
#include "app/Settings.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures print every setting by its key.
void PrintTo(const Settings& s, std::ostream* out) {
    // GoogleTest finds this function by the namespace of Settings, so it has to stay outside the
    // unnamed one below.
    for (const SettingField& field : kSettingFields) *out << field.writtenKey << '=' << s.*field.value << ' ';
}

namespace {

// The defaults, worked out by hand.
void expectDefaults(const Settings& s) {
    // Plain numbers instead of a comparison with Settings{}, so that a default changed by mistake
    // fails here.
    EXPECT_EQ(s.tuning, 1);
    EXPECT_EQ(s.watchdog, 1);
    EXPECT_EQ(s.cpustress, 1);
    EXPECT_EQ(s.opengl, 0);
    EXPECT_EQ(s.memory, 1);
    EXPECT_EQ(s.voltage, 1);
    EXPECT_EQ(s.thermal, 1);
    EXPECT_EQ(s.warmboot, 1);
    EXPECT_EQ(s.gui, 0);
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
    // -1 stands for no stored value.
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
    // Starts from the defaults, which voltage, thermal and warmboot keep because the text has no
    // keys for them. Both hex forms are read: 0x10 is 16 and $3C is 60. Numbers are not limited to
    // a range, so -4 and 99999 come through.
    Settings expected;
    expected.safeboot = 7;
    expected.tuning = 1;    // not a number: the default
    expected.watchdog = 1;  // any number but 0 is set
    expected.cpustress = 0;
    expected.opengl = 1;
    expected.memory = 1;  // empty value: the default
    expected.mode = 0;
    expected.step = 16;
    expected.testSec = 60;
    expected.saveback = 3;
    expected.saveback2 = -4;
    expected.saveback3 = 99999;
    expected.breakSec = 7;
    expected.gui = 1;
    EXPECT_EQ(readSettings(path.c_str()), expected);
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
    // Compared as a whole, so order, spelling and line ends all count; no lastworkingfsb key may
    // appear.
    EXPECT_EQ(testsupport::readFile(path),
              "[main]\r\nstep=-3\r\nTestSec=5\r\nSaveback=3\r\nSaveback2=9\r\nSaveback3=12\r\nSafeboot=5\r\n"
              "Break=0\r\ntuning=0\r\nwatchdog=1\r\ncpustress=1\r\nopengl=1\r\nmemory=1\r\nvoltage=1\r\n"
              "thermal=1\r\nwarmboot=1\r\ngui=0\r\nmode=2\r\n");
    EXPECT_EQ(readSettings(path.c_str()), s);
}

TEST(SettingsFile, LastWorkingFsbIsKeptApartFromTheOtherSettings) {
    testsupport::TempDir dir;
    std::string path = dir.file("p.ini");
    writeLastWorkingFsb(path.c_str(), 41);
    // Writes into the file that already holds the 41, which must survive.
    writeSettings(path.c_str(), Settings{});
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), 41);
    writeLastWorkingFsb(path.c_str(), -1);
    EXPECT_EQ(readLastWorkingFsb(path.c_str()), -1);
    expectDefaults(readSettings(path.c_str()));
}

TEST(SettingsFile, UnwritableFileRaisesTheLibraryError) {
    testsupport::TempDir dir;
    // The folder "missing" is never created, so the file cannot be either.
    EXPECT_THROW(writeSettings(dir.file("missing\\p.ini").c_str(), Settings{}), EIniFileException);
}

}  // namespace
