#include "StressProgram.h"
#include "companions/Memprobe/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(MemprobeBackOff, TakesTheLargestSixteenthThatTheSystemGrants) {
    struct Case {
        size_t want, limit, expected, attempts;
    };
    const Case cases[] = {
        {16777216, 16777216, 16777216, 1},       // all of it
        {1073741824, 314572800, 268435456, 13},  // 4/16 of 1 GiB: 5/16 is 335544320
        {1000, 999, 930, 2},                     // 15 times 62
        {1073741824, 67108863, 0, 16},           // not even 1/16
        {10, 9, 0, 1},                           // below 16 bytes only the whole share is tried
    };
    for (const Case& c : cases) {
        std::vector<size_t> tried;
        const size_t got = memprobe::backOff(c.want, [&](size_t bytes) {
            tried.push_back(bytes);
            return bytes <= c.limit;
        });
        EXPECT_EQ(got, c.expected) << c.want << " of " << c.limit;
        EXPECT_EQ(tried.size(), c.attempts) << c.want << " of " << c.limit;
        EXPECT_TRUE(std::is_sorted(tried.rbegin(), tried.rend())) << "from the largest down";
    }
}

TEST(MemprobeProgram, TestsItsShareCappedByTheEnvironmentUntilTerminated) {
    struct Case {
        const char* arguments;
        unsigned long long cap;
        size_t share;
    };
    const Case cases[] = {
        {"", 32 * kMiB, 32 * kMiB},                       // 1 GiB, capped
        {"-s 16777216 -h 1234", 64 * kMiB, 16 * kMiB},    // the given share, under the cap
        {"-s 104857600 -h 65538", 24 * kMiB, 24 * kMiB},  // the given share, capped
        {"-s20971520 -h4242", 64 * kMiB, 20 * kMiB},      // as the program writes them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        StressProgram program("Memprobe.exe", c.arguments, c.cap);
        size_t workingSet = 0;
        for (int i = 0; i < 100 && workingSet < c.share; ++i, Sleep(50)) workingSet = program.workingSet();
        EXPECT_GE(workingSet, c.share);
        Sleep(500);
        EXPECT_LT(program.workingSet(), c.share + 24 * kMiB);
        EXPECT_TRUE(program.terminate());
        EXPECT_EQ(program.log(), "") << "no wrong word without a fault";
    }
}

TEST(MemprobeProgram, RecordsAnInjectedFlipWithItsAddressAndGoesOn) {
    StressProgram program("Memprobe.exe", "-s 8388608 -inject", 16 * kMiB);
    std::string log;
    for (int i = 0; i < 200 && log.empty(); ++i, Sleep(50)) log = program.log();
    const double cpu = program.cpuSeconds();
    Sleep(1000);  // many more passes over 8 MiB, all right
    log = program.log();

    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d process (\d+): word at 0x([0-9A-F]{16}) wrong, )"
                          R"(pattern address, wrote 0x([0-9A-F]{16}), read 0x([0-9A-F]{16})\r\n)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(log, match, line)) << log;
    EXPECT_EQ(match[1].str(), std::to_string(program.id()));
    EXPECT_EQ(match[3].str(), match[2].str()) << "the address pattern wrote the word's address";
    EXPECT_EQ(std::strtoull(match[4].str().c_str(), nullptr, 16),
              std::strtoull(match[3].str().c_str(), nullptr, 16) ^ 1)
        << "bit 0 flipped";

    EXPECT_GT(program.cpuSeconds(), cpu + 0.3) << "the test goes on";
    EXPECT_TRUE(program.terminate());
}

}  // namespace
