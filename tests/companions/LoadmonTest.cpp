/*
 * Loads Loadmon.dll at run time and checks the per-processor load figures it reports. The fixture
 * resolves both exports, then calls lmInit, which supplies the processor count that sizes the
 * usage array and starts the measurement. Samples come from lmUpdate, which must refuse one when
 * called straight after lmInit, so the tests let time pass first. Load is checked with a thread
 * pinned to one CPU, then with idle intervals.
 */
#include "companions/Loadmon/Loadmon.h"
#include "support/TestSupport.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class LoadmonTest : public testing::Test {
protected:
    void SetUp() override {
        // The function pointers taken below are valid only while this module stays loaded.
        module_.reset(LoadLibraryA((testsupport::binDir() + "Loadmon.dll").c_str()));
        ASSERT_TRUE(module_) << "Loadmon.dll did not load, error " << GetLastError();
        init_ = reinterpret_cast<LmInitProc>(reinterpret_cast<void*>(GetProcAddress(module_.get(), "lmInit")));
        update_ = reinterpret_cast<LmUpdateProc>(reinterpret_cast<void*>(GetProcAddress(module_.get(), "lmUpdate")));
        ASSERT_NE(init_, nullptr);
        ASSERT_NE(update_, nullptr);
        ASSERT_TRUE(init_(&count_));
        // -1 lies outside 0 to 100, so an entry that was never written can be told apart.
        usage_.assign(static_cast<size_t>(count_), -1.0f);
    }

    // One sample over `interval`; every value checked to be a percentage.
    bool sampleAfter(std::chrono::milliseconds interval) {
        std::this_thread::sleep_for(interval);
        int overall = -1;
        if (!update_(usage_.data(), &overall)) return false;
        // A NaN fails these comparisons too. A value out of range is recorded as a failure, yet
        // the function still returns true; false means only that the update failed.
        for (float u : usage_) EXPECT_TRUE(u >= 0.0f && u <= 100.0f) << u;
        EXPECT_TRUE(overall >= 0 && overall <= 100) << overall;
        return true;
    }

    vcl::unique_hmodule module_;
    LmInitProc init_ = nullptr;
    LmUpdateProc update_ = nullptr;
    int count_ = 0;
    std::vector<float> usage_;
};

// The first CPU this process may run on: its index and its affinity bit.
std::pair<int, DWORD_PTR> firstAllowedCpu() {
    DWORD_PTR process = 0, system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &process, &system);
    // A process mask of binary 1100, for example, gives {2, 4}.
    for (int i = 0; i < static_cast<int>(sizeof(DWORD_PTR) * 8); ++i)
        if (process & (DWORD_PTR{1} << i)) return {i, DWORD_PTR{1} << i};
    return {0, 1};
}

TEST_F(LoadmonTest, CountsProcessorsAndHasNoSampleBeforeAnInterval) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    EXPECT_EQ(count_, static_cast<int>(info.dwNumberOfProcessors));

    EXPECT_EQ(update_(usage_.data(), nullptr), 0);
    EXPECT_TRUE(std::all_of(usage_.begin(), usage_.end(), [](float u) { return u == -1.0f; }))
        << "an invalid sample must leave the array alone";
    EXPECT_TRUE(sampleAfter(std::chrono::milliseconds(200)));
    EXPECT_TRUE(sampleAfter(std::chrono::milliseconds(200))) << "the overall value is optional";

    // A new lmInit starts a new measurement.
    ASSERT_TRUE(init_(&count_));
    EXPECT_EQ(update_(usage_.data(), nullptr), 0);
}

TEST_F(LoadmonTest, RejectsNullArguments) {
    EXPECT_EQ(init_(nullptr), 0);
    EXPECT_EQ(update_(nullptr, nullptr), 0);
}

TEST_F(LoadmonTest, BusyCpuShowsHighLoadAndIdleCpuLowLoad) {
    auto [cpu, mask] = firstAllowedCpu();
    ASSERT_LT(cpu, count_);
    ASSERT_EQ(update_(usage_.data(), nullptr), 0);

    // The init capture is needed because C++17 lambdas cannot capture a structured binding by
    // name.
    std::thread busy([mask = mask] {
        SetThreadAffinityMask(GetCurrentThread(), mask);
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        // volatile keeps the compiler from dropping the loop's arithmetic.
        volatile unsigned x = 1;
        while (std::chrono::steady_clock::now() < end) x = x * 1664525u + 1013904223u;
    });
    busy.join();
    ASSERT_TRUE(sampleAfter(std::chrono::milliseconds(0)));
    EXPECT_GT(usage_[cpu], 50.0f) << "CPU " << cpu << " was kept busy";

    // The machine is shared: the quietest CPU over a few idle intervals counts.
    float quietest = 100.0f;
    // Stops at the first interval with a CPU below 50: minima of 80 and then 35 end it after two
    // samples.
    for (int i = 0; i < 10 && quietest >= 50.0f; ++i) {
        ASSERT_TRUE(sampleAfter(std::chrono::milliseconds(300)));
        quietest = std::min(quietest, *std::min_element(usage_.begin(), usage_.end()));
    }
    EXPECT_LT(quietest, 50.0f);
}

}  // namespace
