// The firmware watchdog on the simulated board: the kicks and their budget, the wait
// for a kick, the thread's stop and end; the thermal watch of the stress test.
#include "ProgramLog.h"
#include "RunFixture.h"
#include "app/run/Reboot.h"
#include "app/run/RegisterAccess.h"
#include "app/run/RestartEntry.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "app/run/Watchdog.h"
#include "sim/TaskList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using runtest::Lines;

class Watchdog : public runtest::RunFixture {
protected:
    void TearDown() override {
        resetWatchdogCount();
        RunFixture::TearDown();
    }

    // Device requests of this process; only the watchdog makes any while no window
    // exists.
    static uint64_t kicks() { return simboard::requestCount(); }

    static Lines memo(TfrmPellamMain& f) {
        guitest::pumpUntil([] { return false; }, 50);  // lines posted by other threads
        Lines lines;
        for (int i = 0; i < f.Memo1->Lines()->Count(); ++i) lines.push_back(f.Memo1->Lines()->Strings(i).str());
        return lines;
    }
};

// Renewed every 50 ms, the budget never runs out; without renewal (a frozen main
// thread) exactly five kicks reach the firmware, the thread going on unpaid.
TEST_F(Watchdog, TheBudgetLetsFiveKicksThroughWithoutAHeartbeat) {
    resetWatchdogCount();
    uint64_t start = kicks();
    {
        WatchdogThread thread(100);
        thread.resume();
        const DWORD begin = GetTickCount();
        while (GetTickCount() - begin < 1500) {
            resetWatchdogCount();
            Sleep(50);
        }
    }
    EXPECT_GE(kicks() - start, 7u) << "more than one budget's worth";
    EXPECT_LE(kicks() - start, 17u) << "one kick per period at most";

    resetWatchdogCount();
    start = kicks();
    {
        WatchdogThread thread(100);
        thread.resume();
        Sleep(1200);
    }
    EXPECT_EQ(kicks() - start, 5u);
    EXPECT_LT(watchdogCount.load(), -2) << "the thread went on kicking";
}

// The stop value with no budget left: logged, sent (the board disarmed), the waiting
// thread woken, the budget untouched.
TEST_F(Watchdog, StopWithoutBudgetIsLoggedSentAndWakesTheWait) {
    setWatchdog(kWatchdogKick);
    ASSERT_TRUE(board_->load().watchdogArmed());
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        waitWatchdog();
        woken = true;
    });
    Sleep(300);  // the waiter has reset the event and waits
    watchdogCount = 0;
    EXPECT_GE(setWatchdog(kWatchdogStop), 0);
    const DWORD begin = GetTickCount();
    while (!woken && GetTickCount() - begin < 5000) Sleep(10);
    if (!woken) {  // release the waiter before failing
        HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, "ORVANE_WATCH_DOG");
        SetEvent(event);
        CloseHandle(event);
    }
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_FALSE(board_->load().watchdogArmed());
    EXPECT_EQ(watchdogCount.load(), 0);
    EXPECT_EQ(programLogTexts(programFileName(".aging.log").str()),
              Lines({"!!!!! setWatchdog - stop watchdog................"}));
}

// The thread's stop reaches the firmware, which ends disarmed: when the stop comes
// with one unit left, which the thread's kick before its stop takes, and when it comes
// right after the resume, before the thread has run (the resume's own kick armed the
// firmware watchdog; the thread still wakes to stop it).
TEST_F(Watchdog, TheThreadsStopAlwaysDisarmsTheBoard) {
    for (bool afterAKick : {true, false}) {
        SCOPED_TRACE(afterAKick ? "one unit left" : "right after the resume");
        DeleteFileA(programFileName(".aging.log").c_str());
        resetWatchdogCount();
        WatchdogThread thread(200);
        const uint64_t before = kicks();
        thread.resume();
        if (afterAKick) {
            ASSERT_TRUE(guitest::pumpUntil([&] { return kicks() >= before + 2; }, 2000)) << "the thread's kick";
            Sleep(50);  // the thread waits for its next kick
            watchdogCount = 1;
        }
        thread.suspend();
        const std::string stop = "!!!!! setWatchdog - stop watchdog................";
        ASSERT_TRUE(guitest::pumpUntil(
            [&] { return programLogTexts(programFileName(".aging.log").str()) == Lines({stop}); }, 3000));
        EXPECT_FALSE(board_->load().watchdogArmed());
    }
}

// waitWatchdog returns with the thread's next kick; between kicks the thread sleeps
// (a thread polling the clock would have used the whole period's processor time).
TEST_F(Watchdog, AKickEndsTheWaitAndTheThreadSleepsBetweenKicks) {
    constexpr DWORD kPeriod = 1000;
    resetWatchdogCount();
    WatchdogThread thread(kPeriod);
    thread.resume();
    Sleep(300);  // past the thread's first kick
    const uint64_t before = kicks();
    const DWORD begin = GetTickCount();
    waitWatchdog();
    EXPECT_EQ(kicks(), before + 1) << "woken by the kick";
    EXPECT_LT(GetTickCount() - begin, kPeriod + 500);
    Sleep(kPeriod + 500 - (GetTickCount() - begin) % kPeriod);  // a whole period more
    FILETIME created, exited, kernel, user;
    ASSERT_TRUE(GetThreadTimes(thread.handle(), &created, &exited, &kernel, &user));
    const auto hundredNs = [](FILETIME t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    EXPECT_LT(hundredNs(kernel) + hundredNs(user), 2000000u) << "200 ms of processor time at most";
}

// The control window: a suspend request stops the firmware watchdog once, however
// often it is made; a resume lets the thread go on; the close ends the thread and
// stops the firmware watchdog once more.
TEST_F(Watchdog, ControlWindowSuspendsResumesAndEndsTheThread) {
    TfrmPellamMain& f = create(2, true);
    resetWatchdogCount();
    f.run().controlWatchdog(true);
    f.run().controlWatchdog(false);
    f.run().controlWatchdog(false);
    const std::string suspended = "### watchdog thread will be suspended..............";
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            const Lines m = memo(f);
            return std::find(m.begin(), m.end(), suspended) != m.end();
        },
        6000));
    guitest::pumpUntil([] { return false; }, 2 * runDelays.watchdogPeriodMs);  // no second stop
    f.run().controlWatchdog(true);
    ASSERT_TRUE(guitest::pumpUntil(
        [&] {
            const Lines m = memo(f);
            return std::find(m.begin(), m.end(), "### this line will show ............") != m.end();
        },
        2000));
    const Lines lines = memo(f);
    const auto from = std::find(lines.begin(), lines.end(), "ResumeThread(hdWatchdog)");
    ASSERT_NE(from, lines.end());
    Lines seen(from, lines.end());
    // The resumed thread's line may come before or after the resume's own.
    ASSERT_EQ(seen.size(), 6u);
    std::sort(seen.begin() + 4, seen.end());
    EXPECT_EQ(seen, Lines({"ResumeThread(hdWatchdog)", "SuspendThread(hdWatchdog)", "SuspendThread(hdWatchdog)",
                           suspended, "### this line will show ............", "ResumeThread(hdWatchdog)"}));
    const std::string stop = "!!!!! setWatchdog - stop watchdog................";
    EXPECT_EQ(programLogTexts(programFileName(".aging.log").str()), Lines({stop}));

    resetWatchdogCount();
    f.Close();
    const uint64_t closed = kicks();
    const Lines log = programLogTexts(programFileName(".aging.log").str());
    EXPECT_EQ(log.back(), stop);
    EXPECT_EQ(std::count(log.begin(), log.end(), stop), 2);
    guitest::pumpUntil([] { return false; }, 2 * runDelays.watchdogPeriodMs);
    EXPECT_EQ(kicks(), closed) << "the thread has ended";
}

UINT rebootFlags = 0;
BOOL WINAPI recordReboot(UINT flags, DWORD) {
    rebootFlags = flags;
    return TRUE;
}

// A run's first step reaches the thermal trip clock: its stress test sees the
// threshold, logs it once and reboots the machine with the restart entry kept.
TEST_F(Watchdog, ThermalTripDuringAStressTestRebootsOnce) {
    simboard::updateBoard(board_->path(), [](simboard::Board& b) {
        b.model.thermalTripBclk = 42;
        return true;
    });
    rebootRequest = recordReboot;
    rebootFlags = 0;
    TfrmPellamMain& f = create(2, true);
    f.Button4->Click();
    const bool rebooted = guitest::pumpUntil([] { return rebootFlags != 0; }, 30000);
    rebootRequest = ExitWindowsEx;
    ASSERT_TRUE(rebooted);
    EXPECT_EQ(values(ITEM_BCLK).applied, 42u);
    const Lines log = programLogTexts(programFileName(".aging.log").str());
    EXPECT_EQ(std::count(log.begin(), log.end(), "TM set....."), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tm reboot event acitvate....."), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "TM reset....."), 0);
    EXPECT_EQ(TmFile(FILE_CHECK), 1);
    const std::vector<simboard::Task> tasks = simboard::loadTasks(board_->path());
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].arguments, " -contauto");
    EXPECT_FALSE(f.tmrCalitrateProgress->Enabled());
    keepAutorun = false;
    setAutorun(false, 0);
}

FILETIME boardWritten(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// The thermal control bit is written only when it changes.
TEST_F(Watchdog, ThermalControlIsWrittenOnlyWhenItChanges) {
    ASSERT_TRUE(loadRegisterLibrary());
    setTmEnabled(true);
    ASSERT_TRUE(isTmEnabled());
    const FILETIME before = boardWritten(board_->path());
    Sleep(50);
    setTmEnabled(true);
    const FILETIME unchanged = boardWritten(board_->path());
    EXPECT_EQ(CompareFileTime(&before, &unchanged), 0) << "read, not written";
    setTmEnabled(false);
    const FILETIME changed = boardWritten(board_->path());
    EXPECT_NE(CompareFileTime(&before, &changed), 0);
    EXPECT_FALSE(isTmEnabled());
    setTmEnabled(true);
}

}  // namespace

namespace {

bool memoHas(TfrmPellamMain& f, const std::string& line) {
    for (int i = 0; i < f.Memo1->Lines()->Count(); ++i)
        if (f.Memo1->Lines()->Strings(i).str() == line) return true;
    return false;
}

// A manual test of 60 s with the watchdog on. Without a renewal its first five kicks
// would be the last to reach the firmware, which then resets the machine about 28 s
// in; here the budget is spent at once, as those 20 s would spend it, and the
// heartbeat (every 500 ms instead of 10 s) renews it, so the kicks go on. The test's
// stop disarms the board.
TEST_F(Watchdog, ManualTestRenewsTheBudgetAndItsStopDisarms) {
    TfrmPellamMain& f = create(2, true);
    f.cbWatchdog->SetChecked(true);
    f.udTestSec->SetPosition(60);
    f.tmrIAmAlive->SetInterval(500);
    f.Button2->Click();
    ASSERT_TRUE(applied(ITEM_BCLK, 42, 20000));
    watchdogCount = 0;
    const uint64_t spent = simboard::unixTimeMs();
    EXPECT_TRUE(guitest::pumpUntil([&] { return board_->load().watchdogKickMs > spent; }, 6000))
        << "a kick reached the board after the budget was spent";
    EXPECT_EQ(board_->load().halt(simboard::unixTimeMs()), simboard::Halt::None);
    f.Button2->Click();
    EXPECT_TRUE(guitest::pumpUntil([&] { return !board_->load().watchdogArmed(); }, 6000));
}

// Closing the window while a manual test's step waits for a kick (the box checked
// after the test start, so no kick comes): the step ends before the watchdog's stop,
// which would wake it to apply its clock.
TEST_F(Watchdog, ClosingDuringAManualTestEndsTheStepBeforeTheStop) {
    TfrmPellamMain& f = create(2, true);
    f.Button2->Click();
    f.cbWatchdog->SetChecked(true);  // before the step reads it on the main thread
    ASSERT_TRUE(guitest::pumpUntil([&] { return memoHas(f, "Next frequency: 142 x 20 = 2840 MHz"); }, 10000));
    guitest::pumpUntil([] { return false; }, 500);  // the step waits for the kick
    f.Close();
    EXPECT_EQ(WaitForSingleObject(f.run().stepThread(), 0), WAIT_OBJECT_0) << "the close has ended the step";
    EXPECT_EQ(values(ITEM_BCLK).applied, 40u);
    EXPECT_FALSE(board_->load().watchdogArmed());
    const Lines log = programLogTexts(programFileName(".aging.log").str());
    EXPECT_EQ(log.back(), "!!!!! setWatchdog - stop watchdog................");
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("### Apply", 0) == 0; }),
              0);
}

// ... and while its stress start waits for the kick before the CPU stress program
// (right after the step's clock, itself right after a kick; a period of 2 s leaves
// the time to close): no stress program starts.
TEST_F(Watchdog, ClosingDuringAManualTestEndsTheStressStartBeforeTheStop) {
    runDelays.watchdogPeriodMs = 2000;
    TfrmPellamMain& f = create(2, true);
    f.cbWatchdog->SetChecked(true);
    f.Button2->Click();
    ASSERT_TRUE(applied(ITEM_BCLK, 42, 20000));
    ASSERT_TRUE(guitest::pumpUntil([&] { return memoHas(f, "Start CPU Burning........................."); }, 3000));
    guitest::pumpUntil([] { return false; }, 300);
    f.Close();
    EXPECT_EQ(WaitForSingleObject(f.run().stressStartThread(), 0), WAIT_OBJECT_0)
        << "the close has ended the stress start";
    EXPECT_TRUE(recordFiles().empty()) << "a stress program started";
    EXPECT_FALSE(memoHas(f, "Start memory access........."));
    EXPECT_FALSE(board_->load().watchdogArmed());
}

// A run with the watchdog: the thread kicks from the test start, and each step's
// clock waits for a kick.
TEST_F(Watchdog, AutoRunKicksAndEachStepWaitsForAKick) {
    TfrmPellamMain& f = create(2, true);
    f.cbWatchdog->SetChecked(true);
    resetWatchdogCount();
    const uint64_t before = kicks();
    f.Button4->Click();
    EXPECT_TRUE(applied(ITEM_BCLK, 42, 20000));
    EXPECT_TRUE(endStressTest(f, 3));
    EXPECT_TRUE(applied(ITEM_BCLK, 44, 20000));
    f.Button4->Click();
    EXPECT_GT(kicks(), before);
}

}  // namespace
