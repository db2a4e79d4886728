// The restart entry and the tuning profile. The test program lies in bin\sim, beside
// the simulated TyTaskSched.dll, which records each task in the task list of this
// test's board as well as registering it with the Task Scheduler.
#include "ProgramLog.h"
#include "app/CommandLine.h"
#include "app/Unit1.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/TuningProfile.h"
#include "sim/TaskList.h"
#include "support/BoardFixture.h"
#include "support/TestSupport.h"
#include "vcl/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace simboard {
// These tests run the restart entry and the tuning profile as two kinds of system by passing in a
// version query, then compare what is left in the task list, the Tasks folder, the registry and
// the log. That state outlives a test, so both fixtures clear it before and after each one. The
// profile tests set the form's controls and registry values first, then read the profile and check
// which source won. Task equality is defined here so that whole task lists can be compared in one
// expectation.
bool operator==(const Task& a, const Task& b) {
    return a.name == b.name && a.program == b.program && a.arguments == b.arguments;
}
// Has to stay in the namespace of Task: GoogleTest finds it by argument-dependent lookup and
// otherwise prints a failed comparison as raw bytes.
void PrintTo(const Task& t, std::ostream* out) {
    *out << '{' << t.name << " | " << t.program << " | " << t.arguments << '}';
}
}  // namespace simboard

namespace {

// A version query that plays the system `Major`.`Minor`, or fails.
template <DWORD Major, DWORD Minor, BOOL Result = TRUE>
BOOL WINAPI systemVersion(LPOSVERSIONINFOA info) {
    info->dwMajorVersion = Major;
    info->dwMinorVersion = Minor;
    return Result;
}
const VersionQuery windowsXp = systemVersion<5, 1>;
const VersionQuery windowsServer2003 = systemVersion<5, 2>;
const VersionQuery windowsVista = systemVersion<6, 0>;
const VersionQuery windows10 = systemVersion<10, 0>;
// The query still fills in 6.1 before it returns FALSE. Code that ignored the result would
// therefore take this system for Vista or later, which is what the tests using it rule out.
const VersionQuery queryFails = systemVersion<6, 1, FALSE>;

TEST(RestartEntryVersion, VistaOrLaterIsAMajorVersionAbove5) {
    EXPECT_TRUE(isVistaOrLater()) << "Wine reports 6.1";
    EXPECT_FALSE(isVistaOrLater(windowsXp));
    EXPECT_FALSE(isVistaOrLater(windowsServer2003));
    EXPECT_TRUE(isVistaOrLater(windowsVista));
    EXPECT_TRUE(isVistaOrLater(windows10));
    EXPECT_FALSE(isVistaOrLater(queryFails));
}

// The expected program is this test's own executable, so the name here must follow the name it is
// built under.
const std::string kProgram = testsupport::binDir() + "app_restart_tests.exe";
const char kRunKeyPath[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Task Scheduler's file of the task "TARKA ORVANE".
bool taskFileExists() {
    char system[MAX_PATH];
    // The returned length leaves out the terminating null, so it serves directly as the string's
    // length.
    UINT length = GetSystemDirectoryA(system, MAX_PATH);
    return GetFileAttributesA((std::string(system, length) + "\\Tasks\\TARKA ORVANE").c_str()) !=
           INVALID_FILE_ATTRIBUTES;
}

// The Run value "TARKA ORVANE": its type and text; type REG_NONE when there is none.
struct RunValue {
    DWORD type = REG_NONE;
    std::string text;
};
RunValue runValue() {
    RunValue v;
    char buffer[1024];
    DWORD size = sizeof buffer;
    // Any type is accepted, so an entry written with the wrong type shows up in the type field
    // instead of looking absent. On success size changes from the buffer's capacity to the bytes
    // stored, which for a string include the terminating null; text keeps that null.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, kRunKeyPath, "TARKA ORVANE", RRF_RT_ANY, &v.type, buffer, &size) ==
        ERROR_SUCCESS)
        v.text.assign(buffer, size);
    return v;
}

class RestartEntry : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static std::vector<std::string> logTexts() { return programLogTexts(logFile()); }
    static std::string logFile() { return testsupport::binDir() + "app_restart_tests.aging.log"; }

    std::vector<simboard::Task> tasks() const { return simboard::loadTasks(board.path()); }

    testsupport::BoardFixture board;

private:
    // The order matters. keepAutorun makes setAutorun do nothing, so it is reset before the task
    // is deleted; the log goes last because that deletion writes a line to it.
    void clear() {
        keepAutorun = false;
        closeByStop = swDebug = false;
        setAutorun(false, 0, windowsVista);
        RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kRunKeyPath, "TARKA ORVANE");
        DeleteFileA(logFile().c_str());
    }
};

// One combination of inputs with the exact argument text expected for it. The text starts with a
// space because the Run value appends it straight to the quoted program path.
struct ArgumentCase {
    int agingTag;
    bool closeByStop, swDebug;
    const char* arguments;
};

// The first eight rows are the eight combinations of the three switches. They pin the order too:
// -aging comes before -closebystop, and -swdebug is last.
const ArgumentCase kArgumentCases[] = {
    {0, false, false, " -contauto"},
    {1, false, false, " -contauto -aging"},
    {0, true, false, " -contauto -closebystop"},
    {0, false, true, " -contauto -swdebug"},
    {1, true, false, " -contauto -aging -closebystop"},
    {1, false, true, " -contauto -aging -swdebug"},
    {0, true, true, " -contauto -closebystop -swdebug"},
    {1, true, true, " -contauto -aging -closebystop -swdebug"},
    {2, false, false, " -contauto"},  // only the "Aging" button's tag 1 counts
};

// Vista and later: the task; before: the Run value.
TEST_F(RestartEntry, ArgumentTextsOnBothSystems) {
    for (const ArgumentCase& c : kArgumentCases) {
        SCOPED_TRACE(c.arguments);
        closeByStop = c.closeByStop;
        swDebug = c.swDebug;

        // Starts an empty log, so the comparison below covers just this system's register and
        // delete.
        DeleteFileA(logFile().c_str());
        setAutorun(true, c.agingTag, windowsVista);
        EXPECT_EQ(tasks(), (std::vector<simboard::Task>{{"TARKA ORVANE", kProgram, c.arguments}}));
        EXPECT_TRUE(taskFileExists());
        // The entry must go to one place only: a Vista registration leaves no Run value, and the
        // earlier system below leaves no task.
        EXPECT_EQ(runValue().type, static_cast<DWORD>(REG_NONE));
        setAutorun(false, 0, windowsVista);
        EXPECT_TRUE(tasks().empty());
        EXPECT_FALSE(taskFileExists());
        EXPECT_EQ(logTexts(), (std::vector<std::string>{"setAutorun - register vista schedule task",
                                                        "setAutorun - delete vista schedule task"}));

        DeleteFileA(logFile().c_str());
        setAutorun(true, c.agingTag, windowsXp);
        RunValue v = runValue();
        EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ));
        // Unlike the task, which holds program and arguments apart, the Run value is a single
        // command line with the path in quotes. The added '\0' is the stored terminator that
        // runValue keeps in its text.
        EXPECT_EQ(v.text, "\"" + kProgram + "\"" + c.arguments + '\0');
        EXPECT_TRUE(tasks().empty());
        EXPECT_FALSE(taskFileExists());
        setAutorun(false, 0, windowsXp);
        EXPECT_EQ(runValue().type, static_cast<DWORD>(REG_NONE));
        setAutorun(false, 0, windowsXp);  // nothing to delete: logged all the same
        EXPECT_EQ(logTexts(),
                  (std::vector<std::string>{"setAutorun - write registry run", "setAutorun - delete registry run",
                                            "setAutorun - delete registry run"}));
    }
}

TEST_F(RestartEntry, FailingVersionQueryCountsAsAnEarlierSystem) {
    setAutorun(true, 0, queryFails);
    EXPECT_EQ(runValue().text, "\"" + kProgram + "\" -contauto" + '\0');
    EXPECT_TRUE(tasks().empty());
}

TEST_F(RestartEntry, KeepAutorunFreezesBothEntriesWithoutALogLine) {
    setAutorun(true, 0, windowsVista);
    setAutorun(true, 0, windowsXp);
    // Drops the two lines the registrations just wrote, so that a missing file at the end proves
    // the frozen calls logged nothing.
    DeleteFileA(logFile().c_str());
    keepAutorun = true;
    for (VersionQuery query : {windowsVista, windowsXp}) {
        // Tries both a deletion and a new registration with aging tag 1. The entries checked below
        // still exist and still lack -aging, so neither call took effect.
        setAutorun(false, 0, query);
        setAutorun(true, 1, query);
    }
    EXPECT_EQ(tasks(), (std::vector<simboard::Task>{{"TARKA ORVANE", kProgram, " -contauto"}}));
    EXPECT_TRUE(taskFileExists());
    EXPECT_EQ(runValue().text, "\"" + kProgram + "\" -contauto" + '\0');
    EXPECT_EQ(GetFileAttributesA(logFile().c_str()), INVALID_FILE_ATTRIBUTES) << "no log line";
}

// The tuning profile under HKEY_CURRENT_USER (Vista and later) or HKEY_LOCAL_MACHINE
// (before); both keys are removed before and after.
class TuningProfile : public testing::Test {
protected:
    void SetUp() override {
        removeProfiles();
        form.reset(new TfrmPellamMain(Application));  // the controls only: no creation step
    }
    void TearDown() override {
        form.reset();
        removeProfiles();
    }

    // The subkey goes first because RegDeleteKeyA refuses a key that still has subkeys. Results
    // are ignored, since either key may be absent.
    static void removeProfiles() {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            RegDeleteTreeA(root, "Software\\TARKA\\Strivo Profile");
            RegDeleteKeyA(root, "Software\\TARKA");
        }
    }
    // Creates the key when it is missing. The data is written as raw bytes with its own length, so
    // a test can store a value whose type and size disagree.
    static void setValue(HKEY root, const char* name, DWORD type, const std::string& data) {
        ASSERT_EQ(RegSetKeyValueA(root, "Software\\TARKA\\Strivo Profile", name, type, data.data(),
                                  static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
    }
    static std::string dword(uint32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

    std::unique_ptr<TfrmPellamMain> form;
};

// The controls and registry values of one case, with the profile expected. The controls alone give
// 3 for 1333 and 2 for 1066, and 1 or 0 for voltage; a value that is present replaces its own
// field only.
struct ProfileCase {
    const char* name;
    bool dram1333, voltage;  // the controls
    bool freq, volt;         // the values present: "PellamFreq" = 4, "PellamVolt" = 0
    int dramOption, autoVoltage;
};

// In the third row the checked voltage box alone would give 1, but the stored 0 wins: zero is a
// real value, not a sign of absence.
const ProfileCase kProfileCases[] = {
    {"no values, 1333 and voltage checked", true, true, false, false, 3, 1},
    {"no values, 1066 and voltage unchecked", false, false, false, false, 2, 0},
    {"only PellamVolt = 0 turns voltage tuning off", true, true, false, true, 3, 0},
    {"only PellamFreq", false, true, true, false, 4, 1},
    {"both values", true, true, true, true, 4, 0},
};

TEST_F(TuningProfile, ValuesOverrideTheControlsFromTheSystemsHive) {
    struct System {
        VersionQuery query;
        HKEY root, other;
    };
    for (System s : {System{windowsVista, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE},
                     System{windowsXp, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}}) {
        for (const ProfileCase& c : kProfileCases) {
            SCOPED_TRACE(std::string(c.name) + (s.root == HKEY_CURRENT_USER ? " (user)" : " (machine)"));
            // Values of the previous case would otherwise remain and count as present in this one.
            removeProfiles();
            // The other hive holds values that must not be read.
            setValue(s.other, "PellamFreq", REG_DWORD, dword(9));
            // No case expects 9, so a read from the wrong hive fails the comparison.
            setValue(s.other, "PellamVolt", REG_DWORD, dword(9));
            if (c.freq) setValue(s.root, "PellamFreq", REG_DWORD, dword(4));
            if (c.volt) setValue(s.root, "PellamVolt", REG_DWORD, dword(0));
            (c.dram1333 ? form->dram1333 : form->dram1066)->SetChecked(true);
            form->voltage->SetChecked(c.voltage);
            tuningProfile profile;
            readTuningProfile(form->settings(), &profile, s.query);
            EXPECT_EQ(profile.dramOption, c.dramOption);
            EXPECT_EQ(profile.autoVoltage, c.autoVoltage);
        }
    }
}

TEST_F(TuningProfile, MissingKeyKeepsTheControlsAndIsNotCreated) {
    form->dram1333->SetChecked(true);
    form->voltage->SetChecked(false);
    tuningProfile profile;
    readTuningProfile(form->settings(), &profile);  // Wine: Vista and later
    EXPECT_EQ(profile.dramOption, 3);
    EXPECT_EQ(profile.autoVoltage, 0);
    HKEY key = nullptr;
    // Reading must not leave an empty key behind. This holds because SetUp removed the parent key
    // as well.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\TARKA", 0, KEY_READ, &key), ERROR_SUCCESS);
    readTuningProfile(form->settings(), nullptr);  // no record: nothing
}

TEST_F(TuningProfile, ValueThatCannotBeReadKeepsTheControlsDefaultWithAMemoLine) {
    struct Case {
        VersionQuery query;
        HKEY root;
        const char* name;
        DWORD type;
        std::string data;
    };
    // Three ways to be unreadable: a string, binary data of the right four bytes, and a REG_DWORD
    // only two bytes long. The explicit lengths keep the embedded nulls in the data.
    for (const Case& c : {Case{windowsVista, HKEY_CURRENT_USER, "PellamFreq", REG_SZ, std::string("3\0", 2)},
                          Case{windowsXp, HKEY_LOCAL_MACHINE, "PellamVolt", REG_BINARY, dword(0)},
                          Case{windowsVista, HKEY_CURRENT_USER, "PellamVolt", REG_DWORD, std::string("\0\0", 2)}}) {
        SCOPED_TRACE(c.name);
        removeProfiles();
        // The count of one line checked below needs an empty memo for each case.
        form->Memo1->Lines()->Clear();
        setValue(c.root, c.name, c.type, c.data);
        // The other value is read all the same.
        const char* other = std::string(c.name) == "PellamFreq" ? "PellamVolt" : "PellamFreq";
        setValue(c.root, other, REG_DWORD, dword(5));
        form->dram1333->SetChecked(true);
        form->voltage->SetChecked(true);
        tuningProfile profile;
        readTuningProfile(form->settings(), &profile, c.query);
        const bool freqBroken = std::string(c.name) == "PellamFreq";
        // With PellamFreq broken, dramOption stays at the control's 3 and autoVoltage takes the
        // stored 5; with PellamVolt broken, dramOption is 5 and autoVoltage stays 1. The 5 also
        // shows that autoVoltage is passed on as stored, not reduced to 0 or 1.
        EXPECT_EQ(profile.dramOption, freqBroken ? 3 : 5);
        EXPECT_EQ(profile.autoVoltage, freqBroken ? 5 : 1);
        ASSERT_EQ(form->Memo1->Lines()->Count(), 1);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the text after the colon is left open.
        EXPECT_EQ(form->Memo1->Lines()->Strings(0).str().rfind(
                      std::string("***** profile value ") + c.name + " not read, default kept: ", 0),
                  0u)
            << form->Memo1->Lines()->Strings(0).str();
    }
}

}  // namespace
