/*
 * Checks TRegistry against the real registry: opening, reading, writing and deleting keys and
 * values, and the errors raised when that fails. The fixture's tests work in a key of their own
 * under HKEY_CURRENT_USER, which TearDown removes. Many of them plant values or look at the result
 * with the system's own calls, through setRaw and rawValue, so that a mistake made alike in
 * reading and writing cannot hide itself. The test of the views works in HKEY_LOCAL_MACHINE
 * instead, so it needs the right to write there, and it deletes its key as part of the test.
 */
#include <vcl/Registry.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string parentKey = "Software\\PellamTest";

// A key of this process's own below HKCU\Software\PellamTest, removed afterwards
// (with the parent when nothing else is left in it).
class RegistryTest : public testing::Test {
protected:
    void TearDown() override {
        // Removes the key with all values and subkeys. The parent is then deleted with
        // RegDeleteKeyA, which fails while subkeys are left, so the key of another test process
        // running at the same time stays.
        RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
        RegDeleteKeyA(HKEY_CURRENT_USER, parentKey.c_str());
    }

    // Type and bytes of a value as the system holds them.
    static bool rawValue(const std::string& key, const char* name, DWORD& type, std::string& data) {
        // A value of more than 256 bytes does not fit, and the function then returns false as for
        // a missing one.
        char buffer[256];
        DWORD size = sizeof buffer;
        // RRF_NOEXPAND keeps %names% as they are stored. RegGetValue adds a missing null at the
        // end of string types, so this helper cannot show that a string was stored without one.
        if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &size) !=
            ERROR_SUCCESS)
            return false;
        // Given the size, the string keeps null bytes in the middle and at the end.
        data.assign(buffer, size);
        return true;
    }

    static void setRaw(const std::string& key, const char* name, DWORD type, const std::string& data) {
        // RegSetKeyValueA creates the key when it is missing, so a test can plant values before
        // any TRegistry has opened it. Just the bytes of data are stored: a closing null is there
        // only if the caller put it in.
        ASSERT_EQ(
            RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), name, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
    }

    std::string path = parentKey + "\\Registry-" + std::to_string(GetCurrentProcessId());
};

TEST_F(RegistryTest, OpensOnlyExistingKeysUnlessAskedToCreate) {
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.Access(), static_cast<REGSAM>(KEY_ALL_ACCESS));
    EXPECT_FALSE(reg.KeyExists(path));
    EXPECT_FALSE(reg.OpenKey(path, false));
    // A failed open leaves no key open.
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_FALSE(reg.OpenKeyReadOnly(path));
    ASSERT_TRUE(reg.OpenKey(path, true));
    EXPECT_NE(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.CurrentPath(), path);
    // The leading backslash starts the path at the root key. Without it the path would be looked
    // up below the key now open.
    EXPECT_TRUE(reg.KeyExists("\\" + path));
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_TRUE(reg.OpenKey(path, false));
}

TEST_F(RegistryTest, WritesAndReadsDwordsAndStrings) {
    {
        // The writer lives in a block of its own, so the values are read back later by a fresh
        // object.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(path, true));
        reg.WriteInteger("PellamFreq", 3);
        reg.WriteInteger("Minus", -1);
        reg.WriteString("BootExecute", "autocheck autochk *");
        reg.WriteString("Empty", "");
    }
    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(rawValue(path, "PellamFreq", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    // A DWORD is stored lowest byte first. The length is given because the literal would otherwise
    // end at its first null.
    EXPECT_EQ(data, std::string("\x03\0\0\0", 4));
    ASSERT_TRUE(rawValue(path, "Minus", type, data));
    EXPECT_EQ(data, "\xFF\xFF\xFF\xFF");
    ASSERT_TRUE(rawValue(path, "BootExecute", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The text has 19 characters and its closing null is stored with it, which makes 20 bytes.
    EXPECT_EQ(data, std::string("autocheck autochk *\0", 20));
    ASSERT_TRUE(rawValue(path, "Empty", type, data));
    // An empty string is still stored as one null byte, not as no data.
    EXPECT_EQ(data, std::string("\0", 1));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(path));
    EXPECT_EQ(reg.ReadInteger("PellamFreq"), 3);
    EXPECT_EQ(reg.ReadInteger("pellamfreq"), 3);  // names ignore case
    EXPECT_EQ(reg.ReadInteger("Minus"), -1);
    EXPECT_EQ(reg.ReadString("BootExecute"), "autocheck autochk *");
    EXPECT_EQ(reg.ReadString("Empty"), "");
    EXPECT_TRUE(reg.ValueExists("PellamFreq"));
    EXPECT_FALSE(reg.ValueExists("PellamVolt"));
    EXPECT_EQ(reg.GetDataType("PellamFreq"), rdInteger);
    EXPECT_EQ(reg.GetDataType("BootExecute"), rdString);
    // A missing value gives rdUnknown here and does not raise, unlike the Read methods.
    EXPECT_EQ(reg.GetDataType("PellamVolt"), rdUnknown);
}

TEST_F(RegistryTest, ReadsStringsAsStoredByOthers) {
    // 12 characters of %SystemRoot%, 2 of \x and the null make 15.
    setRaw(path, "Expand", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15));
    // Three bytes without a null: a reader that always cut off the last byte would return "ab".
    setRaw(path, "Unterminated", REG_SZ, "abc");
    setRaw(path, "Bytes", REG_BINARY, "\x01\x02");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, false));
    EXPECT_EQ(reg.ReadString("Expand"), "%SystemRoot%\\x");  // not expanded
    EXPECT_EQ(reg.GetDataType("Expand"), rdExpandString);
    EXPECT_EQ(reg.ReadString("Unterminated"), "abc");
    EXPECT_EQ(reg.GetDataType("Bytes"), rdBinary);
}

// The message of the exception `action` raises; fails the test when there is none.
template <typename Action>
std::string registryError(Action action) {
    try {
        action();
    } catch (const ERegistryException& e) {
        return e.Message().str();
    }
    // ADD_FAILURE does not stop the test; the empty string returned then fails the caller's
    // comparison as well.
    ADD_FAILURE() << "no ERegistryException";
    return std::string();
}

TEST_F(RegistryTest, WrongTypesAndMissingValuesRaiseNamingTheValue) {
    // Each value is wrong in one way: digits stored as text, a number where text is asked for, a
    // DWORD of only two bytes, and four bytes of the binary type. Nothing is converted, so
    // ReadInteger needs both the type and the size to be right.
    setRaw(path, "PellamVolt", REG_SZ, std::string("1\0", 2));
    setRaw(path, "Text", REG_DWORD, std::string("\x01\0\0\0", 4));
    setRaw(path, "Short", REG_DWORD, "\x01\x02");
    setRaw(path, "Bytes", REG_BINARY, std::string("\x01\0\0\0", 4));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, false));
    EXPECT_EQ(registryError([&] { reg.ReadInteger("PellamVolt"); }), "Invalid data type for 'PellamVolt'");
    EXPECT_EQ(registryError([&] { reg.ReadInteger("Short"); }), "Invalid data type for 'Short'");
    EXPECT_EQ(registryError([&] { reg.ReadInteger("Bytes"); }), "Invalid data type for 'Bytes'");
    EXPECT_EQ(registryError([&] { reg.ReadString("Text"); }), "Invalid data type for 'Text'");
    std::string missing = registryError([&] { reg.ReadInteger("Missing"); });
    EXPECT_NE(missing.find("'Missing'"), std::string::npos) << missing;
    EXPECT_NE(missing.find(path), std::string::npos) << missing;
    EXPECT_THROW(reg.ReadString("Missing"), ERegistryException);

    reg.CloseKey();
    // "Text" is a DWORD that could be read with the key open, so the exception comes from the
    // closed key.
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);  // no key open
}

TEST_F(RegistryTest, WriteWithoutAccessRaisesNamingTheValue) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    // Opens the same key again, now for reading only; the backslash is needed because a key is
    // already open.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\" + path));
    std::string message = registryError([&] { reg.WriteInteger("CrashDumpEnabled", 0); });
    EXPECT_NE(message.find("'CrashDumpEnabled'"), std::string::npos) << message;
    // The fixed words and the path alone give the length on the right, so a longer message must
    // carry something more.
    EXPECT_GT(message.size(), std::string("Failed to set data for 'CrashDumpEnabled' of key ''").size() + path.size())
        << message;  // with the system's text
    EXPECT_THROW(reg.WriteString("BootExecute", ""), ERegistryException);
    EXPECT_FALSE(reg.ValueExists("CrashDumpEnabled"));
    reg.CloseKey();  // a key that could not be opened: the write raises too
    EXPECT_THROW(reg.WriteInteger("CrashDumpEnabled", 0), ERegistryException);
}

TEST_F(RegistryTest, DeleteValue) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    reg.WriteString("TARKA ORVANE", "\"C:\\p.exe\" -contauto");
    EXPECT_TRUE(reg.DeleteValue("TARKA ORVANE"));
    EXPECT_FALSE(reg.ValueExists("TARKA ORVANE"));
    // The second delete finds nothing and reports that by its result, without raising.
    EXPECT_FALSE(reg.DeleteValue("TARKA ORVANE"));
}

// Raw data passes type and bytes unconverted: a multi-string with a character outside
// the ANSI code page comes back and goes out exactly as the system holds it.
TEST_F(RegistryTest, RawDataKeepsTypeAndBytes) {
    // 19 characters and a null, 6 characters, then two nulls: 28 in all, or 56 bytes. The count
    // must be given, as the text has nulls inside.
    const std::wstring multi(L"autocheck autochk *\0t\u0101sk \u2603\0\0", 28);
    const std::string multiBytes(reinterpret_cast<const char*>(multi.data()), multi.size() * sizeof(wchar_t));
    // Copying char by char into a wide string is enough here because the path holds only ASCII.
    // The wide call stores the characters without a trip through the ANSI code page.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, std::wstring(path.begin(), path.end()).c_str(), L"BootExecute",
                              REG_MULTI_SZ, multi.data(), static_cast<DWORD>(multiBytes.size())),
              ERROR_SUCCESS);
    setRaw(path, "CrashDumpEnabled", REG_DWORD, std::string("\x07\0\0\0", 4));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, false));
    TRegRawData boot = reg.ReadRawData("BootExecute");
    EXPECT_EQ(boot.type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(boot.bytes, multiBytes);
    TRegRawData crash = reg.ReadRawData("CrashDumpEnabled");
    EXPECT_EQ(crash.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(crash.bytes, std::string("\x07\0\0\0", 4));
    EXPECT_THROW(reg.ReadRawData("Missing"), ERegistryException);

    reg.WriteRawData("Copy", boot);
    reg.WriteRawData("Empty", {REG_MULTI_SZ, std::string("\0\0\0\0", 4)});
    reg.WriteRawData("Nothing", {REG_BINARY, ""});
    wchar_t buffer[64];
    // The size goes in and comes out in bytes, not in characters.
    DWORD type = 0, size = sizeof buffer;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, std::wstring(path.begin(), path.end()).c_str(), L"Copy",
                           RRF_RT_ANY | RRF_NOEXPAND, &type, buffer, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), size), multiBytes);
    std::string data;
    ASSERT_TRUE(rawValue(path, "Nothing", type, data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(data, "");
    // An empty multi-string keeps its four null bytes; they are not trimmed.
    EXPECT_EQ(reg.ReadRawData("Empty").bytes, std::string("\0\0\0\0", 4));

    reg.CloseKey();
    EXPECT_THROW(reg.WriteRawData("Copy", boot), ERegistryException);  // no key open
}

TEST_F(RegistryTest, RelativeAndAbsolutePaths) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    ASSERT_TRUE(reg.OpenKey("Sub", true));  // below the open key
    EXPECT_EQ(reg.CurrentPath(), path + "\\Sub");
    reg.WriteInteger("Level", 2);
    EXPECT_TRUE(reg.KeyExists("\\" + path + "\\Sub"));
    // The same text without the backslash now means a path below Sub, which does not exist.
    EXPECT_FALSE(reg.KeyExists(path));  // relative to Sub
    ASSERT_TRUE(reg.OpenKey("\\" + path, false));
    EXPECT_EQ(reg.CurrentPath(), path);
    EXPECT_TRUE(reg.KeyExists("Sub"));
    DWORD type = 0;
    std::string data;
    EXPECT_TRUE(rawValue(path + "\\Sub", "Level", type, data));
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeys) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path + "\\A\\B", true));
    reg.WriteInteger("x", 1);
    ASSERT_TRUE(reg.OpenKey("\\" + path + "\\C", true));
    // With no key open, the path given to DeleteKey counts from the root key.
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey(path));
    EXPECT_FALSE(reg.KeyExists(path));
    EXPECT_FALSE(reg.DeleteKey(path));
    // An empty name is refused with false and does not stand for the root key.
    EXPECT_FALSE(reg.DeleteKey(""));
}

TEST_F(RegistryTest, SetRootKeyClosesTheOpenKey) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    // The open key belongs to the old root, so it cannot stay the base for relative paths under
    // the new one.
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_EQ(reg.CurrentKey(), nullptr);
    EXPECT_EQ(reg.RootKey(), HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"));
    EXPECT_FALSE(reg.KeyExists(path));
}

// HKLM\Software is split into a 64-bit and a 32-bit view; the view flags of the
// access mask choose one for every open, test and delete.
TEST(RegistryViews, AccessMaskChoosesTheView) {
    const std::string key = "Software\\PellamTestView-" + std::to_string(GetCurrentProcessId());
    const std::string wow = "Software\\Wow6432Node\\PellamTestView-" + std::to_string(GetCurrentProcessId());
    TRegistry view32(KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    view32.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(view32.OpenKey(key, true));
    view32.WriteInteger("CrashDumpEnabled", 3);
    view32.CloseKey();

    TRegistry view64(KEY_ALL_ACCESS | KEY_WOW64_64KEY);
    view64.SetRootKey(HKEY_LOCAL_MACHINE);
    // The key was made in the 32-bit view, so the same name finds nothing here.
    EXPECT_FALSE(view64.KeyExists(key));
    EXPECT_FALSE(view64.OpenKey(key, false));
    EXPECT_TRUE(view64.KeyExists(wow));  // where the 32-bit view lies in the 64-bit one
    EXPECT_TRUE(view32.KeyExists(key));
    // Opening for reading only changes the rights but must keep the view flag, or the key would
    // not be found.
    ASSERT_TRUE(view32.OpenKeyReadOnly(key));
    EXPECT_EQ(view32.ReadInteger("CrashDumpEnabled"), 3);
    view32.CloseKey();

    // Deleting follows the view too: this one finds no such key, and the key is still there for
    // the 32-bit delete below.
    EXPECT_FALSE(view64.DeleteKey(key));
    EXPECT_TRUE(view32.DeleteKey(key));
    EXPECT_FALSE(view64.KeyExists(wow));
}

}  // namespace
