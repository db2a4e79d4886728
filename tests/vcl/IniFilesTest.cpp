/*
 * Runs TIniFile against real files, checking what the object reads back and, in some tests, the
 * exact text on disk. The fixture is built anew for each test, so the path starts without a file
 * there; a test either writes the file directly or lets the object create it. Reads take a default
 * and return it when the value is absent or is not a number. Failed writes raise instead.
 */
#include <vcl/IniFiles.h>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class IniFileTest : public testing::Test {
protected:
    // Must stay above `path`, whose initialiser calls it; members are initialised in the order
    // they are declared.
    testsupport::TempDir dir;
    std::string path = dir.file("tool.ini");
};

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadString("main", "name", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("main", "step", 2), 2);
    EXPECT_TRUE(ini.ReadBool("main", "tuning", true));
    EXPECT_FALSE(ini.ReadBool("main", "opengl", false));
    EXPECT_FALSE(ini.SectionExists("main"));
    EXPECT_FALSE(ini.ValueExists("main", "step"));
    EXPECT_FALSE(FileExists(path));  // reading creates nothing
}

TEST_F(IniFileTest, WritesDecimalIntegersAndBooleansToTheFile) {
    {
        // The scope ends the object before the file is read, so the check sees what is left on
        // disk once it is gone.
        TIniFile ini(path);
        ini.WriteInteger("main", "step", 2);
        ini.WriteInteger("main", "lastWorkingFsb", -1);
        ini.WriteBool("main", "tuning", true);
        ini.WriteBool("main", "gui", false);
        ini.WriteString("other", "name", "a b");
    }
    // Keys keep the order of writing, booleans are stored as 1 and 0, and no blank line separates
    // the sections.
    EXPECT_EQ(testsupport::readFile(path),
              "[main]\r\nstep=2\r\nlastWorkingFsb=-1\r\ntuning=1\r\ngui=0\r\n[other]\r\nname=a b\r\n");
    TIniFile ini(path);
    // The defaults here differ from the stored values, so a read that fell back to its default
    // would show.
    EXPECT_EQ(ini.ReadInteger("main", "step", 0), 2);
    EXPECT_EQ(ini.ReadInteger("main", "lastWorkingFsb", 0), -1);
    EXPECT_TRUE(ini.ReadBool("main", "tuning", false));
    EXPECT_FALSE(ini.ReadBool("main", "gui", true));
    EXPECT_EQ(ini.ReadString("other", "name", ""), "a b");
    std::vector<AnsiString> keys = ini.ReadSection("main");
    EXPECT_EQ(keys, (std::vector<AnsiString>{"step", "lastWorkingFsb", "tuning", "gui"}));
}

TEST_F(IniFileTest, KeysAndSectionsIgnoreCase) {
    testsupport::writeFile(path, "[Main]\r\nSafeboot=7\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("main", "safeboot", 5), 7);
    EXPECT_TRUE(ini.ValueExists("MAIN", "SAFEBOOT"));
    EXPECT_TRUE(ini.SectionExists("main"));
    // Updates the existing key despite the different case; a second entry would make the section's
    // size 2.
    ini.WriteInteger("main", "SAFEBOOT", 8);
    EXPECT_EQ(ini.ReadInteger("MAIN", "Safeboot", 5), 8);
    EXPECT_EQ(ini.ReadSection("main").size(), 1u);
}

TEST_F(IniFileTest, NumbersAreDecimalOrHexadecimalElseTheDefault) {
    testsupport::writeFile(path,
                           "[main]\r\ndec=42\r\nneg=-5\r\nhex=0x10\r\ndollar=$1F\r\nword=yes\r\nempty=\r\n"
                           "two=2\r\nzero=0\r\nhexzero=0x0\r\nspaced=  12  \r\n");
    TIniFile ini(path);
    struct Case {
        const char* key;
        int value;  // with default -99
    };
    // The value -99 appears nowhere in the file, so it can only be the default. Both 0x and $ mark
    // hexadecimal, so $1F is 16 + 15 = 31, and blanks around a number are ignored.
    const Case cases[] = {{"dec", 42}, {"neg", -5}, {"hex", 16},    {"dollar", 31}, {"word", -99},   {"empty", -99},
                          {"two", 2},  {"zero", 0}, {"hexzero", 0}, {"spaced", 12}, {"missing", -99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadInteger("main", c.key, -99), c.value);
    }
    EXPECT_TRUE(ini.ReadBool("main", "word", true));  // not a number: the default
    EXPECT_FALSE(ini.ReadBool("main", "word", false));
    // A boolean is read as a number and any value but zero is true, so 2 counts as true and 0x0 as
    // false.
    EXPECT_TRUE(ini.ReadBool("main", "two", false));
    EXPECT_FALSE(ini.ReadBool("main", "hexzero", true));
}

TEST_F(IniFileTest, LongValuesAndManyKeysReadWhole) {
    TIniFile ini(path);
    std::string longValue(5000, 'v');
    ini.WriteString("main", "long", longValue);
    // Zero padding gives each name six characters, so the 200 names make 1200 characters in all,
    // and a list cut short would lose key199.
    for (int i = 0; i < 200; ++i) ini.WriteInteger("many", Format("key%03d", i), i);
    EXPECT_EQ(ini.ReadString("main", "long", ""), longValue);
    std::vector<AnsiString> keys = ini.ReadSection("many");
    ASSERT_EQ(keys.size(), 200u);
    EXPECT_EQ(keys.front(), "key000");
    EXPECT_EQ(keys.back(), "key199");
    EXPECT_TRUE(ini.ValueExists("many", "KEY199"));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSection) {
    TIniFile ini(path);
    ini.WriteInteger("main", "a", 1);
    ini.WriteInteger("main", "b", 2);
    ini.WriteInteger("other", "c", 3);
    ini.DeleteKey("main", "A");
    EXPECT_FALSE(ini.ValueExists("main", "a"));
    EXPECT_EQ(ini.ReadInteger("main", "b", 0), 2);
    // Deleting a key that does not exist is not an error.
    ini.DeleteKey("main", "absent");
    ini.EraseSection("MAIN");
    EXPECT_FALSE(ini.SectionExists("main"));
    EXPECT_EQ(ini.ReadInteger("main", "b", 0), 0);
    EXPECT_EQ(ini.ReadInteger("other", "c", 0), 3);
    // Erasing a section removes its header line as well as its keys.
    EXPECT_EQ(testsupport::readFile(path), "[other]\r\nc=3\r\n");
}

TEST_F(IniFileTest, WriteToAMissingFolderRaisesWithTheFileName) {
    // The folder itself is missing, so the file cannot be created on the first write as it is in
    // the other tests.
    std::string badPath = dir.file("no-such-folder\\tool.ini");
    TIniFile ini(badPath);
    try {
        ini.WriteInteger("main", "step", 2);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        // Pos counts from 1 and returns 0 when the text is not found.
        EXPECT_NE(e.Message().Pos(AnsiString(badPath)), 0) << e.Message();
        // The message has to be over 20 characters longer than the path, so the bare file name is
        // not enough.
        EXPECT_GT(e.Message().Length(), static_cast<int>(badPath.size()) + 20) << e.Message();
    }
    // Erasing is a write too and raises the same exception, even though there is no section to
    // remove.
    EXPECT_THROW(ini.EraseSection("main"), EIniFileException);
    EXPECT_FALSE(FileExists(badPath));
}

}  // namespace
