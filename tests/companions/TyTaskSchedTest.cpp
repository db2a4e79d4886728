/*
 * Tests the registering and deleting of logon tasks at three levels: the XML text that taskXml
 * builds, the shipped TyTaskSched.dll, and the simulated one from the "sim" folder. The library
 * tests judge a call by its return value, 1 or 0, and by whether the Task Scheduler's file for the
 * task exists. The simulated tests also compare the task list kept beside the board's file, byte
 * for byte. Task names carry the process id, and each library fixture deletes its names again in
 * TearDown.
 */
#include "companions/TyTaskSched/TaskDefinition.h"
#include "companions/TyTaskSched/TyTaskSched.h"
#include "sim/TaskList.h"
#include "support/BoardFixture.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <thread>

namespace {

// TyTaskSched.dll loaded from `folder` (relative to the build's bin folder), with its exports.
struct TyTaskSched {
    // When the library does not load, both function pointers keep their null defaults and
    // complete() is false, which stops the fixtures in SetUp before a test body calls through
    // them.
    explicit TyTaskSched(const std::string& folder)
        : module(LoadLibraryA((testsupport::binDir() + folder + "TyTaskSched.dll").c_str())) {
        if (!module) return;
        registerTask = vcl::libraryFunction<RegisterScheduledTaskProc>(module.get(), "RegisterScheduledTask");
        deleteTask = vcl::libraryFunction<DeleteScheduleTaskProc>(module.get(), "DeleteScheduleTask");
    }
    bool complete() const { return registerTask && deleteTask; }

    // Owns the loaded library; the two pointers below are valid only while it stays loaded.
    vcl::unique_hmodule module;
    RegisterScheduledTaskProc registerTask = nullptr;
    DeleteScheduleTaskProc deleteTask = nullptr;
};

// A task name of this test process, so that test programs running side by side in
// one Wine prefix never meet.
std::wstring testTaskName(const wchar_t* label) {
    // In process 1234 the label "sim" gives "Pellam test 1234 sim".
    return L"Pellam test " + std::to_wstring(GetCurrentProcessId()) + L" " + label;
}

// The file in which the Task Scheduler keeps the task `name`. The scheduler is a
// native service: a 32-bit process on 64-bit Windows reaches its folder through
// "Sysnative", since "System32" is redirected to "SysWOW64" for it.
bool taskFileExists(const std::wstring& name) {
    wchar_t windows[MAX_PATH];
    // The returned length leaves out the terminating null, so it serves directly as the length of
    // the string built below.
    UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    BOOL wow64 = FALSE;
    // The result of the call is not looked at: if it fails, wow64 keeps its FALSE and the plain
    // System32 path is used.
    IsWow64Process(GetCurrentProcess(), &wow64);
    // For a 32-bit process on 64-bit Windows this gives, for example,
    // C:\Windows\Sysnative\Tasks\Pellam test 1234 shipped.
    std::wstring path = std::wstring(windows, length) + (wow64 ? L"\\Sysnative" : L"\\System32") + L"\\Tasks\\" + name;
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(TyTaskSchedDefinition, StartsTheProgramWithItsArgumentsAtLogonWithTheHighestRights) {
    // The whole document is compared, so a changed element, indent or line end shows here. The
    // space before -contauto has to survive inside the Arguments element.
    EXPECT_EQ(tasksched::taskXml(L"C:\\Pellam\\Pellam.exe", L" -contauto -aging"),
              L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
              L"  <Triggers>\n"
              L"    <LogonTrigger>\n"
              L"      <Enabled>true</Enabled>\n"
              L"    </LogonTrigger>\n"
              L"  </Triggers>\n"
              L"  <Principals>\n"
              L"    <Principal id=\"Author\">\n"
              L"      <LogonType>InteractiveToken</LogonType>\n"
              L"      <RunLevel>HighestAvailable</RunLevel>\n"
              L"    </Principal>\n"
              L"  </Principals>\n"
              L"  <Settings>\n"
              L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
              L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
              L"    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
              L"    <Priority>4</Priority>\n"
              L"  </Settings>\n"
              L"  <Actions Context=\"Author\">\n"
              L"    <Exec>\n"
              L"      <Command>C:\\Pellam\\Pellam.exe</Command>\n"
              L"      <Arguments> -contauto -aging</Arguments>\n"
              L"    </Exec>\n"
              L"  </Actions>\n"
              L"</Task>\n");
}

// Quotes stay as they are, since element text does not need them escaped. The "<&&>" case shows
// that each character is escaped once: escaping the result again would turn &lt; into &amp;lt;.
TEST(TyTaskSchedDefinition, PathAndArgumentsAreEscapedForXml) {
    struct Case {
        const wchar_t* program;
        const wchar_t* arguments;
        const wchar_t* command;
        const wchar_t* argumentsElement;
    } cases[] = {
        {L"C:\\R&D\\Pellam.exe", L" -contauto", L"<Command>C:\\R&amp;D\\Pellam.exe</Command>",
         L"<Arguments> -contauto</Arguments>"},
        {L"C:\\<x>\\Pellam.exe", L"", L"<Command>C:\\&lt;x&gt;\\Pellam.exe</Command>", L"<Arguments></Arguments>"},
        {L"C:\\Pr\u00fcfung\\Pellam.exe", L" \"a b\" 'c' ", L"<Command>C:\\Pr\u00fcfung\\Pellam.exe</Command>",
         L"<Arguments> \"a b\" 'c' </Arguments>"},
        {L"C:\\P.exe", L"<&&>", L"<Command>C:\\P.exe</Command>", L"<Arguments>&lt;&amp;&amp;&gt;</Arguments>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " " << c.arguments);
        std::wstring xml = tasksched::taskXml(c.program, c.arguments);
        // The six leading spaces and the line end tie the match to a complete line, so text left
        // over before or after the element would fail.
        EXPECT_NE(xml.find(std::wstring(L"      ") + c.command + L"\n"), std::wstring::npos) << xml;
        EXPECT_NE(xml.find(std::wstring(L"      ") + c.argumentsElement + L"\n"), std::wstring::npos) << xml;
    }
}

// The shipped library; every test removes its task again.
class TyTaskSchedShipped : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dll_.complete()); }
    // The result is ignored, because a test that has already deleted its task gets 0 here.
    void TearDown() override { dll_.deleteTask(name_.c_str()); }

    TyTaskSched dll_{""};
    const std::wstring name_ = testTaskName(L"shipped");
};

TEST_F(TyTaskSchedShipped, RegistersReplacesAndDeletesTheTask) {
    // Without this start condition, a file left from before would make the checks after the first
    // registration meaningless.
    ASSERT_FALSE(taskFileExists(name_));
    EXPECT_EQ(dll_.registerTask(name_.c_str(), L"C:\\Pellam\\Pellam.exe", L" -contauto"), 1);
    EXPECT_TRUE(taskFileExists(name_));
    // A name that is already registered is no error: the call succeeds again and the task stays in
    // place.
    EXPECT_EQ(dll_.registerTask(name_.c_str(), L"C:\\Pellam\\Pellam.exe", L" -contauto -aging"), 1) << "replaced";
    EXPECT_TRUE(taskFileExists(name_));

    EXPECT_EQ(dll_.deleteTask(name_.c_str()), 1);
    EXPECT_FALSE(taskFileExists(name_));
    EXPECT_EQ(dll_.deleteTask(name_.c_str()), 0) << "no such task any more";
}

TEST_F(TyTaskSchedShipped, WorksInAnyApartmentOfTheCallerAndLeavesItAsItWas) {
    // 0: the caller has not initialised COM.
    for (DWORD model : {0ul, static_cast<DWORD>(COINIT_APARTMENTTHREADED), static_cast<DWORD>(COINIT_MULTITHREADED)}) {
        SCOPED_TRACE(model);
        // COM is initialised per thread, so each round gets a fresh one instead of inheriting the
        // state of the test's thread. The join in the same statement keeps the captured references
        // valid.
        std::thread([&] {
            if (model != 0) {
                ASSERT_EQ(CoInitializeEx(nullptr, model), S_OK);
            }
            EXPECT_EQ(dll_.registerTask(name_.c_str(), L"C:\\Pellam\\Pellam.exe", L" -contauto"), 1);
            EXPECT_TRUE(taskFileExists(name_));
            EXPECT_EQ(dll_.deleteTask(name_.c_str()), 1);
            EXPECT_FALSE(taskFileExists(name_));
            // S_OK: nothing was left initialised; S_FALSE: the caller's apartment is still there.
            DWORD again = model != 0 ? model : static_cast<DWORD>(COINIT_APARTMENTTHREADED);
            HRESULT result = CoInitializeEx(nullptr, again);
            EXPECT_EQ(result, model != 0 ? S_FALSE : S_OK);
            // Each successful CoInitializeEx, S_FALSE included, needs its own CoUninitialize. This
            // one balances the probe above, the next one the caller's own initialisation.
            if (SUCCEEDED(result)) CoUninitialize();
            if (model != 0) CoUninitialize();
        }).join();
    }
}

TEST_F(TyTaskSchedShipped, FailuresAreQuiet) {
    const wchar_t* name = name_.c_str();
    const wchar_t* program = L"C:\\Pellam\\Pellam.exe";
    EXPECT_EQ(dll_.registerTask(nullptr, program, L" -contauto"), 0);
    EXPECT_EQ(dll_.registerTask(L"", program, L" -contauto"), 0) << "the Task Scheduler would choose a name";
    EXPECT_EQ(dll_.registerTask(name, nullptr, L" -contauto"), 0);
    EXPECT_EQ(dll_.registerTask(name, L"", L" -contauto"), 0);
    EXPECT_EQ(dll_.registerTask(name, program, nullptr), 0);
    // Only the name is valid in the last three refused calls, so a file here would mean that one
    // of them had registered the task halfway.
    EXPECT_FALSE(taskFileExists(name_));

    EXPECT_EQ(dll_.deleteTask(nullptr), 0);
    EXPECT_EQ(dll_.deleteTask(L""), 0);
    EXPECT_EQ(dll_.deleteTask(name), 0) << "never registered";
}

// The simulated library on a board of its own.
class TyTaskSchedSimulated : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dll_.complete()); }
    void TearDown() override {
        // Tries both names whatever the test did with them; a name that is not registered just
        // gives 0.
        for (const std::wstring& name : {first_, second_}) dll_.deleteTask(name.c_str());
    }

    std::string taskList() const { return testsupport::readFile(board_.path() + ".tasks"); }

    // Declared before dll_, so the board exists when the simulated library is loaded and is
    // destroyed only after the library is released.
    testsupport::BoardFixture board_;
    TyTaskSched dll_{"sim\\"};
    const std::wstring first_ = testTaskName(L"sim");
    const std::wstring second_ = testTaskName(L"Pr\u00fcfung");
    // The names as the list holds them (UTF-8).
    const std::string firstText_ = "Pellam test " + std::to_string(GetCurrentProcessId()) + " sim";
    // The literal is split after \xBC because a hex escape takes in all hex digits that follow,
    // and the "f" of "fung" is one.
    const std::string secondText_ = "Pellam test " + std::to_string(GetCurrentProcessId()) +
                                    " Pr\xC3\xBC"
                                    "fung";
};

TEST_F(TyTaskSchedSimulated, KeepsEveryTaskInTheMachinesTaskList) {
    // The list file does not exist until the first task is registered.
    EXPECT_EQ(GetFileAttributesA((board_.path() + ".tasks").c_str()), INVALID_FILE_ATTRIBUTES);

    ASSERT_EQ(dll_.registerTask(first_.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto"), 1);
    ASSERT_EQ(dll_.registerTask(second_.c_str(), L"C:\\Pr\u00fcfung\\PellamSim.exe", L""), 1);
    // A simulated registration also reaches the Task Scheduler's own folder, not just the list.
    EXPECT_TRUE(taskFileExists(first_));
    EXPECT_TRUE(taskFileExists(second_));
    // One line per task: name, program and arguments with tabs between them. Empty arguments still
    // leave their tab, so the second line ends in a tab and a line feed.
    EXPECT_EQ(taskList(), firstText_ + "\tC:\\Pellam\\PellamSim.exe\t -contauto\n" + secondText_ +
                              "\tC:\\Pr\xC3\xBC"
                              "fung\\PellamSim.exe\t\n");

    // Names compare without regard to case; the replacement keeps its place.
    std::wstring upper = first_;
    // Changes the copy in place; the digits of the process id have no case and stay the same.
    CharUpperW(upper.data());
    ASSERT_EQ(dll_.registerTask(upper.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto -aging -swdebug"), 1);
    // The replaced line takes over the new spelling of the name as well as the new arguments, and
    // it stays ahead of the second task.
    EXPECT_EQ(taskList(), "PELLAM TEST " + std::to_string(GetCurrentProcessId()) +
                              " SIM\tC:\\Pellam\\PellamSim.exe\t -contauto -aging -swdebug\n" + secondText_ +
                              "\tC:\\Pr\xC3\xBC"
                              "fung\\PellamSim.exe\t\n");

    EXPECT_EQ(dll_.deleteTask(second_.c_str()), 1);
    EXPECT_FALSE(taskFileExists(second_));
    const std::string onlyFirst = "PELLAM TEST " + std::to_string(GetCurrentProcessId()) +
                                  " SIM\tC:\\Pellam\\PellamSim.exe\t -contauto -aging -swdebug\n";
    EXPECT_EQ(taskList(), onlyFirst);
    EXPECT_EQ(dll_.deleteTask(second_.c_str()), 0) << "no such task any more";
    // A delete that finds nothing must leave the list as it was.
    EXPECT_EQ(taskList(), onlyFirst);

    EXPECT_EQ(dll_.deleteTask(first_.c_str()), 1);
    EXPECT_FALSE(taskFileExists(first_));
    // Deleting the upper-case entry by its original spelling works too and leaves no line behind.
    EXPECT_EQ(taskList(), "");
}

TEST_F(TyTaskSchedSimulated, ATaskTheListCannotHoldFailsAndLeavesTheList) {
    ASSERT_EQ(dll_.registerTask(first_.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto"), 1);
    const std::string before = taskList();
    // Tab and line feed are the list's own separators, so arguments holding one could not be read
    // back as one task.
    EXPECT_EQ(dll_.registerTask(second_.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto\t-aging"), 0);
    EXPECT_EQ(dll_.registerTask(second_.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto\n"), 0);
    EXPECT_EQ(taskList(), before);
}

TEST_F(TyTaskSchedSimulated, AnUnreadableListFailsTheCallsAndIsLeftAlone) {
    // A line with no tab has a name but neither program nor arguments.
    const std::string corrupt = "only a name\n";
    testsupport::writeFile(board_.path() + ".tasks", corrupt);
    EXPECT_EQ(dll_.registerTask(first_.c_str(), L"C:\\Pellam\\PellamSim.exe", L" -contauto"), 0);
    EXPECT_EQ(dll_.deleteTask(first_.c_str()), 0);
    // Neither refused call may rewrite or empty a list that it could not read, or the entries in
    // it would be lost.
    EXPECT_EQ(taskList(), corrupt);
}

}  // namespace
