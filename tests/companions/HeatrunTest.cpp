#include "StressProgram.h"
#include "companions/Heatrun/Isa.h"
#include "companions/Heatrun/Kernel.h"
#include "companions/Heatrun/Work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <string>

namespace {

using namespace heatrun;

// The integer chains after one block, worked out apart from the program (a
// Python loop over the same steps).
constexpr uint64_t kChain0 = 0xB08625A579D24836u;
constexpr uint64_t kChain1 = 0xB005CB1988287ED2u;

struct KernelCase {
    const char* isa;
    int lanes;
    BlockResult (*run)(const BlockSetup&);
};

// Whether this processor runs `isa`: every instruction set up to the widest one it has.
bool supported(const char* isa) {
    const char* order[] = {"sse2", "avx2", "avx512"};
    const char* widest = widestKernel().name;
    for (const char* name : order) {
        if (std::strcmp(name, isa) == 0) return true;
        if (std::strcmp(name, widest) == 0) return false;
    }
    return false;
}

class HeatrunKernelTest : public testing::TestWithParam<KernelCase> {};

TEST_P(HeatrunKernelTest, EndsWhereTheWorkSaysAndSeesOneWrongBit) {
    const KernelCase& kernel = GetParam();
    if (!supported(kernel.isa)) GTEST_SKIP() << "this processor has no " << kernel.isa;

    const BlockResult right = kernel.run(kWork);
    EXPECT_TRUE(right.floatingPointRight);
    EXPECT_EQ(right.integers[0], kChain0);
    EXPECT_EQ(right.integers[1], kChain1);

    // One unit in the last place, in the first and in the last lane the kernel uses.
    for (auto [chain, lane] : {std::pair{0, 0}, std::pair{kChains - 1, kernel.lanes - 1}}) {
        BlockSetup faulty = kWork;
        faulty.starts[chain][lane] = std::nextafter(faulty.starts[chain][lane], 2.0);
        const BlockResult result = kernel.run(faulty);
        EXPECT_FALSE(result.floatingPointRight) << "chain " << chain << ", lane " << lane;
        EXPECT_EQ(result.integers[0], kChain0);
    }

    BlockSetup faulty = kWork;
    faulty.seeds[1] ^= uint64_t{1} << 63;
    const BlockResult result = kernel.run(faulty);
    EXPECT_TRUE(result.floatingPointRight);
    EXPECT_EQ(result.integers[0], kChain0);
    EXPECT_NE(result.integers[1], kChain1);
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, HeatrunKernelTest,
                         testing::Values(KernelCase{"sse2", 2, runBlockSse2}, KernelCase{"avx2", 4, runBlockAvx2},
                                         KernelCase{"avx512", 8, runBlockAvx512}),
                         [](const testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.isa); });

// CPU time over wall time while the program runs.
double busyProcessors(const StressProgram& program, DWORD milliseconds) {
    const double before = program.cpuSeconds();
    const ULONGLONG start = GetTickCount64();
    Sleep(milliseconds);
    return (program.cpuSeconds() - before) / (static_cast<double>(GetTickCount64() - start) / 1000);
}

// The threads that ran on a processor for more than a quarter of the time.
int busyThreads(const StressProgram& program, DWORD milliseconds) {
    const auto before = program.threadCpuSeconds();
    Sleep(milliseconds);
    int busy = 0;
    for (const auto& [thread, seconds] : program.threadCpuSeconds()) {
        const auto earlier = before.find(thread);
        if (seconds - (earlier == before.end() ? 0 : earlier->second) > milliseconds / 4000.0) ++busy;
    }
    return busy;
}

TEST(HeatrunProgram, KeepsItsThreadsBusyAtNormalPriorityUntilTerminated) {
    for (int threads : {1, 2}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        StressProgram program("Heatrun.exe", std::to_string(threads));
        Sleep(500);
        const double busy = busyProcessors(program, 2000);
        // An idle program stays near 0; the bound leaves room for a shared, busy machine.
        EXPECT_GT(busy, 0.3 * threads);
        EXPECT_LT(busy, threads + 0.25);
        EXPECT_EQ(busyThreads(program, 1000), threads) << "each worker has a processor much of the time";
        EXPECT_EQ(GetPriorityClass(program.handle()), static_cast<DWORD>(NORMAL_PRIORITY_CLASS));
        EXPECT_TRUE(program.terminate());
        EXPECT_EQ(program.log(), "") << "no wrong result without a fault";
    }
}

TEST(HeatrunProgram, PellamHeatrunMaxCapsItsThreads) {
    struct Case {
        const char* arguments;
        unsigned cap;
        int threads;
    };
    // A count above the cap, and no count (the processors, more than one here).
    for (const Case& c : {Case{"3", 2, 2}, Case{"", 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "\"" << c.arguments << "\" with a cap of " << c.cap);
        StressProgram program("Heatrun.exe", c.arguments, 64ull << 20, c.cap);
        Sleep(500);
        EXPECT_EQ(busyThreads(program, 1000), c.threads);
        EXPECT_LT(busyProcessors(program, 1000), c.threads + 0.25);
        EXPECT_TRUE(program.terminate());
    }
}

// The log's lines once it has `count` of them (at most 10 s).
std::string waitForLines(const StressProgram& program, size_t count) {
    for (int i = 0; i < 200; ++i) {
        const std::string log = program.log();
        if (static_cast<size_t>(std::count(log.begin(), log.end(), '\n')) >= count) return log;
        Sleep(50);
    }
    return program.log();
}

TEST(HeatrunProgram, RecordsAnInjectedFaultWithItsThreadAndGoesOn) {
    StressProgram program("Heatrun.exe", "2 -inject 1");
    waitForLines(program, 2);
    Sleep(1000);  // hundreds of blocks more, all right
    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d thread 1: wrong (floating-point|integer) result\r\n)");
    const std::string log = program.log();
    std::smatch first, second;
    ASSERT_TRUE(std::regex_search(log, first, line, std::regex_constants::match_continuous)) << log;
    const std::string rest = first.suffix();
    ASSERT_TRUE(std::regex_match(rest, second, line)) << log;
    EXPECT_EQ(first[1].str() + " " + second[1].str(), "floating-point integer");

    EXPECT_GT(busyProcessors(program, 1000), 1.2) << "both threads go on";
    EXPECT_TRUE(program.terminate());
}

}  // namespace
