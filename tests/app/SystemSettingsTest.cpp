// The boot status file and the crash-dump and boot-time settings, in the Wine
// registry of the test prefix.
#include "app/run/SystemSettings.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "vcl/Registry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace std::string_literals;

namespace {

// Both paths are relative to HKEY_LOCAL_MACHINE, the root that the helpers below pass with them; a
// test process without write access there cannot set up its values.
const wchar_t kCrashControl[] = L"SYSTEM\\CurrentControlSet\\Control\\CrashControl";
const wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// A registry value as the system keeps it; `exists` false for none.
struct RegValue {
    // Type and bytes mean something only while this is true; a default-constructed value stands
    // for "no such value".
    bool exists = false;
    DWORD type = REG_NONE;
    std::string bytes;
    // Two missing values are equal whatever their type and bytes hold, so a failed read compares
    // equal to kNone. Existing values must match in type as well as in bytes: the same text as
    // REG_SZ and as REG_EXPAND_SZ differs.
    bool operator==(const RegValue& o) const {
        return exists == o.exists && (!exists || (type == o.type && bytes == o.bytes));
    }
};

// GoogleTest finds this by argument-dependent lookup when an EXPECT_EQ fails, so it has to stay in
// the namespace of RegValue.
void PrintTo(const RegValue& v, std::ostream* out) {
    if (!v.exists) {
        *out << "(none)";
        return;
    }
    *out << "type " << v.type << ":";
    // The unsigned loop variable keeps a byte such as 0xAA from being sign-extended to ffffffaa,
    // and std::dec puts the stream back to decimal for whatever is printed next.
    for (unsigned char c : v.bytes) *out << ' ' << std::hex << static_cast<int>(c) << std::dec;
}

const RegValue kNone{};

// Copies the number as it lies in memory, low byte first: dword(7) holds the bytes 07 00 00 00,
// the layout of a REG_DWORD.
RegValue dword(uint32_t n) {
    return {true, REG_DWORD, std::string(reinterpret_cast<const char*>(&n), 4)};
}

// A string value of `type` from its UTF-16 text, terminators included.
RegValue text(DWORD type, const std::wstring& utf16) {
    // The size counts bytes, two for each UTF-16 unit, and nothing is appended. Callers write the
    // terminators themselves and need the s suffix, since a plain literal would end at its first
    // NUL: L"\0\0"s gives four zero bytes, an empty multi-string.
    return {true, type, std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)};
}

// A missing key and a missing value give the same result, exists false. The value has to fit the
// 1024-byte buffer; a longer one fails the query and is also returned as not existing.
RegValue readValue(const wchar_t* key, const wchar_t* name) {
    HKEY k = nullptr;
    RegValue v;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return v;
    char buffer[1024];
    DWORD size = sizeof buffer;
    if (RegQueryValueExW(k, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS) {
        v.exists = true;
        // The query has replaced size by the number of bytes stored, so embedded and trailing
        // zeros are kept and a changed terminator shows in a comparison.
        v.bytes.assign(buffer, size);
    }
    RegCloseKey(k);
    return v;
}

// Makes the registry match v, which for a value that does not exist means deleting it. The result
// of the delete is ignored because the value may be absent already. A failed ASSERT_EQ leaves only
// this helper; the calling test goes on with the failure recorded.
void writeValue(const wchar_t* key, const wchar_t* name, const RegValue& v) {
    if (!v.exists) {
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, key, name);
        return;
    }
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key, name, v.type, v.bytes.data(), static_cast<DWORD>(v.bytes.size())),
        ERROR_SUCCESS);
}

RegValue crashDump() {
    return readValue(kCrashControl, L"CrashDumpEnabled");
}
RegValue bootExecute() {
    return readValue(kSessionManager, L"BootExecute");
}

// Any failure to open counts as missing, including a refused access.
bool keyExists(const wchar_t* key) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

// Also true for a folder of that name, because only the attributes are asked for.
bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Two entries and the empty string that ends the list. The second entry sets it apart from the
// fixed stop value, which has the first alone, so a test can tell a restored value from a fixed
// one.
const RegValue kUserMulti = text(REG_MULTI_SZ, L"autocheck autochk *\0mytool /x\0\0"s);

// The two values as the prefix had them come back afterwards; the crash-control
// key, which a fresh prefix does not have, exists during each test. The memory
// files of this program and of the probe are removed before and after.
class SystemSettings : public testing::Test {
protected:
    void SetUp() override {
        removeMemories();
        // Has to be asked before the key is created below, or TearDown could not tell a key of its
        // own from one the prefix already had.
        createdCrashKey_ = !keyExists(kCrashControl);
        HKEY k = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCrashControl, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
        RegCloseKey(k);
        // Saved before a test writes anything; a value that is missing here is saved as such and
        // deleted again in TearDown.
        savedCrash_ = crashDump();
        savedBoot_ = bootExecute();
    }
    // The values go back first and the key is removed after them: writing a saved value later
    // would need the key again.
    void TearDown() override {
        writeValue(kSessionManager, L"BootExecute", savedBoot_);
        writeValue(kCrashControl, L"CrashDumpEnabled", savedCrash_);
        if (createdCrashKey_) RegDeleteKeyW(HKEY_LOCAL_MACHINE, kCrashControl);
        removeMemories();
    }

    static void setUserValues(const RegValue& crash, const RegValue& boot) {
        writeValue(kCrashControl, L"CrashDumpEnabled", crash);
        writeValue(kSessionManager, L"BootExecute", boot);
    }

    // The same calls as the probe's "start", but made in this process, so the memory file is the
    // one named after the test program.
    static void start() {
        setCrashDumpEnabled(0);
        setBootExecute(false);
    }
    static void stop() {
        setCrashDumpEnabled(kCrashDumpStop);
        setBootExecute(true);
    }

    // The memory lies beside the program and carries its name, which is why the tests and the
    // probe have one each. The folder is joined without a separator, so binDir() has to end with
    // one. This member must stay declared before aside, which is built from it.
    const std::string memory = testsupport::binDir() + "app_system_settings_tests.restore";
    const std::string aside = memory + ".damaged";
    const std::string probeMemory = testsupport::binDir() + "app_system_settings_probe.restore";
    const std::string log = testsupport::binDir() + "app_system_settings_tests.aging.log";

private:
    // Some tests put a folder where a file belongs, so each path is tried as both; the call that
    // does not fit fails without effect. The log goes too, so that no line of an earlier test can
    // satisfy a later search.
    void removeMemories() const {
        for (const std::string& path : {memory, probeMemory, aside, memory + ".new", log}) {
            DeleteFileA(path.c_str());
            RemoveDirectoryA(path.c_str());
        }
    }
    bool createdCrashKey_ = false;
    RegValue savedCrash_, savedBoot_;
};

// Each run() is a process of its own, so only the memory file can carry the user's values from
// start to stop. The 7 differs from both the running test's 0 and the fixed 3, so each result
// shows where it came from.
TEST_F(SystemSettings, UsersValuesComeBackExactlyAcrossARestartOfTheProgram) {
    setUserValues(dword(7), kUserMulti);
    const std::string probe = testsupport::binDir() + "app_system_settings_probe.exe";
    auto run = [&](const char* command) {
        testsupport::ProcessResult r = testsupport::runProcess(probe + " " + command);
        EXPECT_FALSE(r.timedOut) << command;
        EXPECT_EQ(r.exitCode, 0u) << command << ": " << r.output;
    };

    run("start");
    EXPECT_EQ(crashDump(), dword(0));
    EXPECT_EQ(bootExecute(), text(REG_MULTI_SZ, L"\0\0"s)) << "empty, still a multi-string";
    EXPECT_TRUE(fileExists(probeMemory));

    run("start");  // a second test start: the first memory stays
    EXPECT_EQ(crashDump(), dword(0));
    EXPECT_EQ(bootExecute(), text(REG_MULTI_SZ, L"\0\0"s));

    // At the second start the registry already held 0 and an empty list. Had that start remembered
    // them, this stop would bring back 0 instead of 7.
    run("stop");
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_EQ(bootExecute(), kUserMulti);
    EXPECT_FALSE(fileExists(probeMemory)) << "forgotten once restored";

    run("stop");  // nothing remembered: the fixed values, BootExecute as a multi-string
    EXPECT_EQ(crashDump(), dword(3));
    EXPECT_EQ(bootExecute(), text(REG_MULTI_SZ, L"autocheck autochk *\0\0"s));
}

struct RestoreCase {
    const char* name;
    RegValue crash, boot;  // the user's
    // The empty value keeps the type of a string value; a missing or binary one is replaced by an
    // empty REG_SZ.
    RegValue bootAtStart;  // the empty value of a running test
};

// The expected values are compared as raw UTF-16 bytes, so the last case fails if the text passes
// through the ANSI code page on its way to the memory or back.
const RestoreCase kRestoreCases[] = {
    {"Windows' own types", dword(7), kUserMulti, text(REG_MULTI_SZ, L"\0\0"s)},
    {"plain strings stay plain", dword(3), text(REG_SZ, L"autocheck autochk /p *\0"s), text(REG_SZ, L"\0"s)},
    {"expandable strings stay expandable", dword(1), text(REG_EXPAND_SZ, L"%SystemRoot%\\x.exe\0"s),
     text(REG_EXPAND_SZ, L"\0"s)},
    {"missing values are missing again", kNone, kNone, text(REG_SZ, L"\0"s)},
    {"other types come back as they were", text(REG_SZ, L"1\0"s), {true, REG_BINARY, "\x01\x02"}, text(REG_SZ, L"\0"s)},
    {"text outside the code page", dword(2), text(REG_MULTI_SZ, L"autocheck autochk *\0t\u0101sk \u2603\0\0"s),
     text(REG_MULTI_SZ, L"\0\0"s)},
};

// The cases share one memory file, so each stop has to remove it: a memory left behind would be
// kept by the next start, and the next case would get the values of the one before.
TEST_F(SystemSettings, TestStartRemembersAndTheStopRestoresEveryKindOfValue) {
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(c.name);
        setUserValues(c.crash, c.boot);
        start();
        EXPECT_EQ(crashDump(), dword(0));
        EXPECT_EQ(bootExecute(), c.bootAtStart);
        stop();
        EXPECT_EQ(crashDump(), c.crash);
        EXPECT_EQ(bootExecute(), c.boot);
        EXPECT_FALSE(fileExists(memory));
    }
}

// With nothing remembered, stop cannot know what the user had: 7 becomes the fixed 3, and
// BootExecute becomes the standard entry. Its type follows the value found: a multi-string stays
// one, with two terminators, a REG_SZ stays plain, and a missing or binary value becomes REG_SZ.
TEST_F(SystemSettings, StopWithoutAMemoryWritesTheFixedValuesInTheValuesType) {
    struct Case {
        RegValue boot, bootAfter;
    };
    const Case cases[] = {{kUserMulti, text(REG_MULTI_SZ, L"autocheck autochk *\0\0"s)},
                          {text(REG_SZ, L"x\0"s), text(REG_SZ, L"autocheck autochk *\0"s)},
                          {kNone, text(REG_SZ, L"autocheck autochk *\0"s)},
                          {RegValue{true, REG_BINARY, "\x01"s}, text(REG_SZ, L"autocheck autochk *\0"s)}};
    for (const Case& c : cases) {
        setUserValues(dword(7), c.boot);
        stop();
        EXPECT_EQ(crashDump(), dword(3));
        EXPECT_EQ(bootExecute(), c.bootAfter);
        EXPECT_FALSE(fileExists(memory));
    }
}

// One memory file holds both values, and restoring one must take out only its own part. After the
// first call 7 is back and forgotten while BootExecute is still empty and remembered; the file
// goes when the second value is restored.
TEST_F(SystemSettings, EachValueIsRestoredOnItsOwnAndTheMemoryGoesWithTheLast) {
    setUserValues(dword(7), kUserMulti);
    start();
    setCrashDumpEnabled(kCrashDumpStop);
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_EQ(bootExecute(), text(REG_MULTI_SZ, L"\0\0"s));
    EXPECT_TRUE(fileExists(memory));
    // Writes 3 over the 7 just restored, because stop does not look at whether the present value
    // is the user's.
    setCrashDumpEnabled(kCrashDumpStop);  // forgotten: now the fixed value
    EXPECT_EQ(crashDump(), dword(3));
    setBootExecute(true);
    EXPECT_EQ(bootExecute(), kUserMulti);
    EXPECT_FALSE(fileExists(memory));
}

// SetUp has made sure that the key exists, so the delete must succeed. Both directions have to
// raise: creating the key on the way would leave the user with a key that was not there before.
TEST_F(SystemSettings, MissingKeyIsNotCreatedAndTheWriteRaises) {
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kCrashControl), ERROR_SUCCESS);
    EXPECT_THROW(setCrashDumpEnabled(kCrashDumpStop), ERegistryException);
    EXPECT_THROW(setCrashDumpEnabled(0), ERegistryException);
    EXPECT_FALSE(keyExists(kCrashControl));
    EXPECT_FALSE(fileExists(memory)) << "nothing read, nothing remembered";
}

// The end of a run puts back what its tests changed, and writes nothing when no
// test changed anything.
TEST_F(SystemSettings, EndOfARunRestoresWhatIsRememberedAndOtherwiseWritesNothing) {
    // Unlike stop, the two restore functions have no fixed value to fall back on when there is no
    // memory: stop would turn this 7 into 3.
    setUserValues(dword(7), kUserMulti);
    restoreCrashDumpEnabled();
    restoreBootExecute();
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_EQ(bootExecute(), kUserMulti);

    start();
    // Restores the first value alone; the file must outlive this call, since BootExecute is still
    // to come back from it.
    restoreCrashDumpEnabled();
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_TRUE(fileExists(memory));
    restoreBootExecute();
    EXPECT_EQ(bootExecute(), kUserMulti);
    EXPECT_FALSE(fileExists(memory));

    setUserValues(kNone, kNone);  // missing values are missing again
    start();
    restoreCrashDumpEnabled();
    restoreBootExecute();
    EXPECT_EQ(crashDump(), kNone);
    EXPECT_EQ(bootExecute(), kNone);
}

// A key the program may read but not write (no administrative rights): the value
// that was read is remembered, the write raises, and a later stop with rights puts
// the user's value back.
TEST_F(SystemSettings, RefusedWriteKeepsTheMemoryOfTheValueAsItWasRead) {
    setUserValues(dword(7), kUserMulti);
    // The user's values have to be written before this, as the key refuses writes from here until
    // restore().
    testsupport::ReadOnlyKey readOnly("SYSTEM\\CurrentControlSet\\Control\\CrashControl");
    ASSERT_TRUE(readOnly.ok());

    EXPECT_THROW(setCrashDumpEnabled(0), ERegistryException);
    const std::string remembered = testsupport::readFile(memory);
    // Type 4 is REG_DWORD and the data are the value's bytes in hexadecimal, low byte first, so 7
    // is written as 07000000.
    EXPECT_NE(remembered.find("[CrashDumpEnabled]\r\nType=4\r\nData=07000000\r\nExists=1\r\n"), std::string::npos)
        << remembered;
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_THROW(setCrashDumpEnabled(0), ERegistryException);  // a second start keeps the first memory
    EXPECT_THROW(restoreCrashDumpEnabled(), ERegistryException);
    EXPECT_EQ(testsupport::readFile(memory), remembered) << "a failed restore forgets nothing";

    readOnly.restore();
    // Rights are back, so the value remembered at the first refused start is written and then
    // forgotten. The 7 alone proves little, as it never left the registry; together with the
    // missing file it shows that the restore ran, since the fixed value would be 3.
    setCrashDumpEnabled(kCrashDumpStop);
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_FALSE(fileExists(memory));
}

// The memory is replaced whole before the registry changes: when the new memory
// cannot be written, the old one and the registry stay as they were.
TEST_F(SystemSettings, MemoryThatCannotBeReplacedLeavesTheOldMemoryAndTheValues) {
    setUserValues(dword(7), kUserMulti);
    // Leaves a memory that holds the crash-dump value only, so the BootExecute call below has to
    // extend an existing file.
    setCrashDumpEnabled(0);
    const std::string remembered = testsupport::readFile(memory);
    // The new memory is first written under this name; a folder there makes that write fail while
    // the old file is still whole.
    ASSERT_TRUE(CreateDirectoryA((memory + ".new").c_str(), nullptr)) << "a folder in place of the new file";
    EXPECT_THROW(setBootExecute(false), EIniFileException);
    EXPECT_EQ(bootExecute(), kUserMulti);
    EXPECT_EQ(testsupport::readFile(memory), remembered);
    RemoveDirectoryA((memory + ".new").c_str());
    // The failed replacement cost nothing: the old memory still gives back 7.
    setCrashDumpEnabled(kCrashDumpStop);
    EXPECT_EQ(crashDump(), dword(7));
}

struct DamagedCase {
    const char* name;
    std::string text;
};

// Each text has to be refused as a whole, even where one section could be read by itself. In "an
// unknown section" the first part says that CrashDumpEnabled was missing; acting on it would
// delete the value, while the test expects 3. Lengths count too: 070000 is three bytes, one short
// of a DWORD, and 410000 is one and a half UTF-16 units.
const DamagedCase kDamagedCases[] = {
    {"data that is no hexadecimal", "[CrashDumpEnabled]\r\nType=4\r\nData=ZZ\r\nExists=1\r\n"},
    {"data of an odd length", "[CrashDumpEnabled]\r\nType=4\r\nData=070\r\nExists=1\r\n"},
    {"a DWORD of 3 bytes", "[CrashDumpEnabled]\r\nType=4\r\nData=070000\r\nExists=1\r\n"},
    {"a string of an odd length", "[BootExecute]\r\nType=7\r\nData=410000\r\nExists=1\r\n"},
    {"no type", "[CrashDumpEnabled]\r\nData=07000000\r\nExists=1\r\n"},
    {"an unknown type", "[CrashDumpEnabled]\r\nType=99\r\nData=07000000\r\nExists=1\r\n"},
    {"a type that is no number", "[CrashDumpEnabled]\r\nType=-4\r\nData=07000000\r\nExists=1\r\n"},
    {"Exists=yes", "[BootExecute]\r\nExists=yes\r\n"},
    {"no Exists", "[CrashDumpEnabled]\r\nType=4\r\nData=07000000\r\n"},
    {"a missing value with data", "[CrashDumpEnabled]\r\nData=07000000\r\nExists=0\r\n"},
    {"an unknown section", "[CrashDumpEnabled]\r\nExists=0\r\n[Other]\r\nExists=0\r\n"},
    {"an unknown key", "[CrashDumpEnabled]\r\nExists=0\r\nColour=red\r\n"},
    {"a key twice", "[CrashDumpEnabled]\r\nExists=0\r\nExists=0\r\n"},
    {"a section twice", "[BootExecute]\r\nExists=0\r\n[BootExecute]\r\nExists=0\r\n"},
    {"a key outside a section", "Exists=0\r\n[CrashDumpEnabled]\r\nExists=0\r\n"},
    {"an empty file", ""},
    {"NUL bytes", std::string(4096, '\0')},
    {"a huge file", "[CrashDumpEnabled]\r\nType=3\r\nData=" + std::string(600 * 1024, '0') + "\r\nExists=1\r\n"},
};

// The system as a test left it: the run's values in the registry, a damaged memory
// beside the program. Whatever ends the test, no value is written that was not
// remembered whole: the fixed stop values come back, the damaged file is set aside
// with a program-log line.
TEST_F(SystemSettings, DamagedMemoryIsSetAsideAndTheFixedValuesComeBack) {
    const RegValue fixedBoot = text(REG_MULTI_SZ, L"autocheck autochk *\0\0"s);
    const std::string logLine = "***** damaged restore file set aside: " + aside;
    enum class End { TestStop, RunEnd, TestStartThenStop };
    for (End end : {End::TestStop, End::RunEnd, End::TestStartThenStop}) {
        for (const DamagedCase& c : kDamagedCases) {
            SCOPED_TRACE(std::string(c.name) + ", ending with " + std::to_string(static_cast<int>(end)));
            // The set-aside file and the log are removed before each round, so that the checks
            // below see only what this round produced.
            DeleteFileA(aside.c_str());
            DeleteFileA(log.c_str());
            // What a running test leaves in the registry. BootExecute is an empty multi-string
            // here, and that type is why the fixed value is expected as a multi-string too.
            setUserValues(dword(0), text(REG_MULTI_SZ, L"\0\0"s));
            testsupport::writeFile(memory, c.text);
            switch (end) {
                case End::TestStop:
                    stop();
                    break;
                case End::RunEnd:
                    // With no memory at all these calls write nothing, but a damaged one shows
                    // that a test had changed the values. Both fixed values have to come back
                    // although there is only one damaged file to set aside.
                    restoreCrashDumpEnabled();
                    restoreBootExecute();
                    break;
                case End::TestStartThenStop:
                    // The start finds the values of the interrupted test, 0 and an empty list. It
                    // must not remember them as the user's, or the stop below would restore 0
                    // instead of 3.
                    start();
                    EXPECT_EQ(crashDump(), dword(0));
                    EXPECT_EQ(bootExecute(), text(REG_MULTI_SZ, L"\0\0"s));
                    stop();
                    break;
            }
            EXPECT_EQ(crashDump(), dword(3));
            EXPECT_EQ(bootExecute(), fixedBoot);
            EXPECT_FALSE(fileExists(memory));
            // Compared inside EXPECT_TRUE, so a failure does not print the two texts, which exceed
            // 600 KB in the case of the huge file.
            EXPECT_TRUE(testsupport::readFile(aside) == c.text) << "set aside as it was";
            const std::string logText = testsupport::readFile(log);
            EXPECT_NE(logText.find(logLine), std::string::npos) << logText;
        }
    }
}

// A memory that the program wrote before this version (through the profile
// functions, "Exists" last, a blank line between sections) is still read.
TEST_F(SystemSettings, MemoryOfTheProfileFunctionsIsRead) {
    setUserValues(dword(0), text(REG_MULTI_SZ, L"\0\0"s));
    testsupport::writeFile(memory,
                           "[CrashDumpEnabled]\r\nType=4\r\nData=07000000\r\nExists=1\r\n\r\n[BootExecute]\r\n"
                           "Type=1\r\nData=78000000\r\nExists=1\r\n");
    // The remembered type wins over the present one: BootExecute is a multi-string now, but Type=1
    // is REG_SZ and the bytes 78 00 00 00 are "x" with its terminator, so a plain string comes
    // back.
    stop();
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_EQ(bootExecute(), text(REG_SZ, L"x\0"s));
    EXPECT_FALSE(fileExists(aside));
}

TEST_F(SystemSettings, MemoryThatCannotBeWrittenLeavesTheValuesAlone) {
    setUserValues(dword(7), kUserMulti);
    // A file cannot replace this folder, so remembering fails. As the memory has to be written
    // before the registry, neither value may change.
    ASSERT_TRUE(CreateDirectoryA(memory.c_str(), nullptr)) << "a folder in place of the memory";
    EXPECT_THROW(setCrashDumpEnabled(0), EIniFileException);
    EXPECT_THROW(setBootExecute(false), EIniFileException);
    EXPECT_EQ(crashDump(), dword(7));
    EXPECT_EQ(bootExecute(), kUserMulti);
}

// setBootStatus with "systemroot" naming a test folder.
class BootStatus : public testing::Test {
protected:
    void SetUp() override {
        char old[MAX_PATH];
        // Returns 0 when the variable is not set; saved_ is then empty and TearDown removes the
        // variable instead of setting it to nothing. Windows ignores case in variable names, so
        // this is the one set below.
        DWORD n = GetEnvironmentVariableA("systemroot", old, sizeof old);
        saved_ = std::string(old, n);
        // SystemRoot normally has no backslash at its end, and the code under test should meet it
        // in that form.
        std::string root = dir.path().substr(0, dir.path().size() - 1);  // no trailing backslash
        SetEnvironmentVariableA("SystemRoot", root.c_str());
    }
    void TearDown() override {
        // A file left read-only could not be deleted with the temporary folder, which is destroyed
        // after this. Where a test made no file the call just fails.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        SetEnvironmentVariableA("SystemRoot", saved_.empty() ? nullptr : saved_.c_str());
    }

    testsupport::TempDir dir;
    // Built from dir, so it has to stay declared after it.
    std::string path = dir.file("bootstat.dat");

private:
    std::string saved_;
};

// The first argument goes to byte 8 and the second to byte 9, replacing 18 and 19 here; bytes 0 to
// 7 stay, and bytes 10 to 15 are added as zeros.
TEST_F(BootStatus, TenByteFileGrowsTo16WithBytes8And9Set) {
    testsupport::writeFile(path, "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19");
    setBootStatus(1, 8);
    EXPECT_EQ(testsupport::readFile(path), "\x10\x11\x12\x13\x14\x15\x16\x17\x01\x08\0\0\0\0\0\0"s);
}

TEST_F(BootStatus, LongerFileKeepsEverythingElse) {
    const std::string before = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    testsupport::writeFile(path, before);
    setBootStatus(0, 30);
    EXPECT_EQ(testsupport::readFile(path), "ABCDEFGH\x00\x1eKLMNOPQRSTUVWXYZ"s);
}

// Windows refuses to open a read-only file for writing, so the attribute has to come off for the
// patch and go back on afterwards, along with the hidden one.
TEST_F(BootStatus, ReadOnlyHiddenFileIsPatchedAndKeepsItsAttributes) {
    testsupport::writeFile(path, std::string(16, '\xAA'));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    const DWORD attributes = GetFileAttributesA(path.c_str());  // Wine adds the archive bit
    ASSERT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    setBootStatus(1, 8);
    EXPECT_EQ(GetFileAttributesA(path.c_str()), attributes);
    EXPECT_EQ(testsupport::readFile(path), "\xAA\xAA\xAA\xAA\xAA\xAA\xAA\xAA\x01\x08\xAA\xAA\xAA\xAA\xAA\xAA");
}

// The file is patched only where it exists, never created. Without the variable there is no folder
// to look in, so a file that does exist stays as it is.
TEST_F(BootStatus, NothingWithoutTheFileOrTheVariable) {
    setBootStatus(1, 8);
    EXPECT_FALSE(fileExists(path));

    testsupport::writeFile(path, "0123456789");
    SetEnvironmentVariableA("SystemRoot", nullptr);
    setBootStatus(1, 8);
    EXPECT_EQ(testsupport::readFile(path), "0123456789");
}

}  // namespace
