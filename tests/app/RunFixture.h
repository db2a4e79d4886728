// The control window on the simulated board in the test process, for the tests of a
// run: the program's files removed before and after each test, the memory status
// fixed at 4 GiB with 1.5 GiB available, the stress programs replaced by a double
// that records its command line in a folder of the test's own, the run's fixed
// waits shortened (kShortDelays).
#pragma once

#include "app/Unit1.h"
#include "app/run/RunDelays.h"
#include "app/run/StressTest.h"
#include "base/ProgramFiles.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "support/BoardFixture.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace runtest {

using Lines = std::vector<std::string>;

inline BOOL WINAPI oneAndAHalfGiB(LPMEMORYSTATUSEX status) {
    status->ullTotalPhys = 4 * static_cast<DWORDLONG>(kGiB);
    status->ullAvailPhys = 3 * static_cast<DWORDLONG>(kGiB) / 2;
    return TRUE;
}

// The run's waits in the tests: the watchdog kicks every 200 ms, the others are
// kept only as short pauses.
inline RunDelays shortDelays() {
    RunDelays d;
    d.watchdogPeriodMs = 200;
    d.safeBootSettleMs = 10;
    d.screenShortMs = 10;
    d.screenLongMs = 20;
    d.childrenEndMs = 10;
    d.breakDelayMs = 10;
    d.counterCloseMs = 10;
    return d;
}

class RunFixture : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Windows always has the crash-dump key, which the test start writes; a new
        // Wine prefix does not.
        HKEY key = nullptr;
        DWORD disposition = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCrashControl, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  &disposition),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        createdCrashKey_ = disposition == REG_CREATED_NEW_KEY;
        board_ = std::make_unique<testsupport::BoardFixture>();
        ASSERT_TRUE(board_->openDevice());
    }
    static void TearDownTestSuite() {
        board_.reset();
        if (createdCrashKey_) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kCrashControl);
    }

    void SetUp() override {
        // No item counts as stored by an earlier test's run.
        for (const simboard::ItemDef& item : simboard::boardItems()) clearItemNotSaveVoltageCmos(item.id);
        board_->reset();
        board_->setOptions({{ITEM_BCLK, 40}, {ITEM_CPU_RATIO, 13}});
        for (const char* ext : kFiles) DeleteFileA(programFileName(ext).c_str());
        SetEnvironmentVariableA("PELLAM_CHILD_RECORDS", records_.path().c_str());
        memoryStatusQuery = oneAndAHalfGiB;
        runDelays = shortDelays();
    }
    void TearDown() override {
        form_.reset();
        frmPellamMain = nullptr;
        memoryStatusQuery = GlobalMemoryStatusEx;
        runDelays = RunDelays();
        for (const char* ext : kFiles) DeleteFileA(programFileName(ext).c_str());
    }

    // The control window created with the program's path and `switches` as its
    // parameters, with the settings file as it is.
    TfrmPellamMain& construct(const std::vector<AnsiString>& switches) {
        auto* f = new TfrmPellamMain(Application);
        form_.reset(f);
        f->params = {AnsiString(testsupport::binDir().c_str()) + "app_run_tests.exe"};
        f->params.insert(f->params.end(), switches.begin(), switches.end());
        frmPellamMain = f;
        f->AfterConstruction();
        return *f;
    }

    // The control window with the test's settings: no watchdog, test time 5 s,
    // break 0 (its one tick after 10 ms), the given step and first saving gap,
    // safe-boot margin 4.
    TfrmPellamMain& create(int step, bool voltage) {
        TfrmPellamMain* f = &construct({"nowatchdog"});
        f->udStep->SetPosition(step);
        f->udTestSec->SetPosition(5);
        f->udBreak->SetPosition(0);
        f->udSaveback->SetPosition(1);
        f->udSafeboot->SetPosition(4);
        f->gui->SetChecked(false);
        f->voltage->SetChecked(voltage);
        f->tmrTakeABreak->SetInterval(10);
        return *f;
    }

    // Ends the stress test by its timer's handler, as the timer would at the end of
    // the test time, once it runs and `programs` stress programs of the test have
    // recorded their start. False when that does not happen within 20 s.
    bool endStressTest(TfrmPellamMain& f, size_t programs) {
        if (!guitest::pumpUntil([&] { return f.tmrStopCalibrate->Enabled() && recordFiles().size() >= programs; },
                                20000))
            return false;
        f.tmrStopCalibrateTimer(&f);
        return true;
    }

    static simboard::ItemValues values(uint32_t id) { return board_->load().values(id); }
    static bool applied(uint32_t id, uint32_t option, DWORD timeoutMs) {
        return guitest::pumpUntil([&] { return values(id).applied == option; }, timeoutMs);
    }

    // The program log's lines without their times.
    static Lines logLines() {
        Lines lines;
        const std::string text = testsupport::readFile(programFileName(".aging.log").str());
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start + 17, end - start - 17));
        return lines;
    }

    // The files of the stress program doubles: one per started program, named after
    // its process id, holding its command line.
    std::vector<std::string> recordFiles() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA(records_.file("*.txt").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return names;
        do names.push_back(found.cFileName);
        while (FindNextFileA(find, &found));
        FindClose(find);
        return names;
    }

    bool childrenRecorded(size_t count) const {
        return guitest::pumpUntil([&] { return recordFiles().size() >= count; }, 10000);
    }

    // The recorded command lines, sorted, and whether every program has ended.
    std::vector<std::string> childCommandLines(bool* allEnded) const {
        std::vector<std::string> lines;
        *allEnded = true;
        for (const std::string& name : recordFiles()) {
            lines.push_back(testsupport::readFile(records_.file(name)));
            if (HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, std::stoul(name))) {
                if (WaitForSingleObject(p, 2000) != WAIT_OBJECT_0) *allEnded = false;
                CloseHandle(p);
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static constexpr const char* kFiles[] = {".aging.log", ".ini", ".try0",    ".try1", ".try2",
                                             ".igr",       ".tm",  ".restore", ".sav"};
    static constexpr char kCrashControl[] = "SYSTEM\\CurrentControlSet\\Control\\CrashControl";
    inline static bool createdCrashKey_ = false;
    inline static std::unique_ptr<testsupport::BoardFixture> board_;
    testsupport::TempDir records_;
    std::unique_ptr<TfrmPellamMain> form_;
};

}  // namespace runtest
