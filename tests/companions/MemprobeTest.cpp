/*
 * Checks a memory tester at three levels: how it settles for less memory, its pass functions
 * called directly, and the finished program run as a process. The direct calls work on the words
 * of a Region and hand each wrong word to collect; a Fault names the pattern, the word and the
 * bits to flip, so the expected report can be computed. passSupported keeps instruction sets the
 * processor lacks from being run. The program tests see the process only from outside, through its
 * working set, processor time and log, and poll these with a time limit.
 */
#include "StressProgram.h"
#include "companions/Memprobe/Pass.h"
#include "companions/Memprobe/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <regex>
#include <set>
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
        // The callback plays the system: it records each request and refuses those above the
        // limit. A sixteenth of 1 GiB is 67108864 bytes, so going from 16/16 down to 4/16 makes 13
        // attempts. A limit of 67108863 is one byte short of the smallest request, so all 16 fail
        // and the result is 0.
        const size_t got = memprobe::backOff(c.want, [&](size_t bytes) {
            tried.push_back(bytes);
            return bytes <= c.limit;
        });
        EXPECT_EQ(got, c.expected) << c.want << " of " << c.limit;
        EXPECT_EQ(tried.size(), c.attempts) << c.want << " of " << c.limit;
        EXPECT_TRUE(std::is_sorted(tried.rbegin(), tried.rend())) << "from the largest down";
    }
}

struct PassCase {
    const char* isa;
    memprobe::PassFunction run;
};

// Whether this processor runs `isa`: every instruction set up to the widest one it has.
bool passSupported(const char* isa) {
    const char* order[] = {"sse2", "avx2", "avx512"};
    const char* widest = memprobe::widestPass().name;
    for (const char* name : order) {
        // The match is tested before the widest set, so the widest itself counts as supported.
        // With avx2 as the widest, avx512 gets past sse2 and stops at avx2 with false.
        if (std::strcmp(name, isa) == 0) return true;
        if (std::strcmp(name, widest) == 0) return false;
    }
    return false;
}

// The vector comes back as an untyped pointer, so each run that names this callback must pass the
// address of a vector of WrongWord as its last argument.
void collect(void* wrongs, const memprobe::WrongWord& wrong) {
    static_cast<std::vector<memprobe::WrongWord>*>(wrongs)->push_back(wrong);
}

class MemprobePassTest : public testing::TestWithParam<PassCase> {
protected:
    // Three chunks of the verification and part of a fourth.
    static constexpr size_t kCount = 3 * 4096 + 5 * memprobe::kLineWords;

    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so region_ is not
        // allocated and no unsupported instruction is executed.
        if (!passSupported(GetParam().isa)) GTEST_SKIP() << "this processor has no " << GetParam().isa;
        region_ = memprobe::Region::upTo(kCount * sizeof(uint64_t));
        ASSERT_TRUE(region_);
    }

    std::vector<memprobe::WrongWord> pass(uint64_t number, const memprobe::Fault* fault, memprobe::Stores stores) {
        std::vector<memprobe::WrongWord> wrongs;
        GetParam().run(words(), kCount, number, fault, stores, collect, &wrongs);
        return wrongs;
    }

    uint64_t* words() const { return region_.words(); }

    memprobe::Region region_;
};

TEST_P(MemprobePassTest, ReportsEachFlippedBitOfEveryPatternWithWhatItWrote) {
    EXPECT_TRUE(pass(0, nullptr, memprobe::Stores::nonTemporal).empty()) << "nothing wrong without a fault";
    EXPECT_TRUE(pass(1, nullptr, memprobe::Stores::ordinary).empty()) << "nothing wrong without a fault";
    const char* names[] = {"address", "walking bits", "random"};
    // The first word, the last of a line, one in the partial chunk, the last word.
    const size_t positions[] = {0, 4096 + 7, 3 * 4096 + 13, kCount - 1};
    const uint64_t flips[] = {1, uint64_t{1} << 63, 0x00F0000000000100u};
    // Passes 0 and 77 write with non-temporal stores, pass 1 with ordinary ones.
    for (uint64_t number : {0, 1, 77}) {
        for (int pattern = 0; pattern < memprobe::kPatterns; ++pattern) {
            for (size_t i = 0; i < std::size(positions); ++i) {
                // Four positions share three flips, so the last word gets the first flip again.
                // The third flips bits 8 and 52 to 55 together and must still give a single
                // report, because reports are per word.
                const memprobe::Fault fault{pattern, positions[i], flips[i % std::size(flips)]};
                SCOPED_TRACE(testing::Message()
                             << "pass " << number << ", " << names[pattern] << ", word " << fault.word);
                const std::vector<memprobe::WrongWord> wrongs =
                    pass(number, &fault, number == 1 ? memprobe::Stores::ordinary : memprobe::Stores::nonTemporal);
                ASSERT_EQ(wrongs.size(), 1u);
                const memprobe::WrongWord& wrong = wrongs[0];
                EXPECT_EQ(wrong.word, words() + fault.word);
                EXPECT_STREQ(wrong.pattern, names[pattern]);
                EXPECT_EQ(wrong.read, wrong.wrote ^ fault.bits);
                // The marked bit moves on by one with each word and each pass, and after 64 steps
                // the pattern is inverted. In pass 77, word 0 gives 77: bit 13, and 77 / 64 is
                // odd, so all bits but 13 are set. In pass 0, word 4103 gives bit 7 with an even
                // quotient, so only bit 7 is set.
                const uint64_t shifted = fault.word + number % 128;
                const uint64_t bit = uint64_t{1} << (shifted % 64);
                if (pattern == 0) {
                    // Odd passes write the complement of the address, so two passes in a row put
                    // both values into each bit.
                    EXPECT_EQ(wrong.wrote, reinterpret_cast<uintptr_t>(wrong.word) ^ (number % 2 ? ~uint64_t{0} : 0));
                } else if (pattern == 1) {
                    EXPECT_EQ(wrong.wrote, (shifted / 64) % 2 ? ~bit : bit);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, MemprobePassTest,
                         testing::Values(PassCase{"sse2", memprobe::passSse2}, PassCase{"avx2", memprobe::passAvx2},
                                         PassCase{"avx512", memprobe::passAvx512}),
                         [](const testing::TestParamInfo<PassCase>& info) { return std::string(info.param.isa); });

TEST(MemprobePass, EveryInstructionSetWritesTheSameWords) {
    // After a pass its memory holds the pass's random words; what each writer left
    // there, and what a flip in the random pattern reports it wrote, is the same.
    constexpr size_t kCount = 4096;
    const PassCase cases[] = {
        {"sse2", memprobe::passSse2}, {"avx2", memprobe::passAvx2}, {"avx512", memprobe::passAvx512}};
    std::vector<uint64_t> first;
    for (const PassCase& c : cases) {
        if (!passSupported(c.isa)) continue;
        SCOPED_TRACE(c.isa);
        const memprobe::Region region = memprobe::Region::upTo(kCount * sizeof(uint64_t));
        ASSERT_TRUE(region);
        std::vector<memprobe::WrongWord> wrongs;
        c.run(region.words(), kCount, 5, nullptr, memprobe::Stores::ordinary, collect, &wrongs);
        EXPECT_TRUE(wrongs.empty());
        const std::vector<uint64_t> written(region.words(), region.words() + kCount);
        // The first supported writer sets the reference and is compared with itself; later ones
        // are held against it.
        if (first.empty()) first = written;
        EXPECT_EQ(written, first);
        EXPECT_EQ(std::set<uint64_t>(written.begin(), written.end()).size(), kCount) << "no two random words alike";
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
        // The half second lets an overshoot show. The 24 MiB leave room for the rest of the
        // process and still tell the cases apart: with 16 MiB asked for under a 64 MiB cap the
        // bound is 40 MiB, so filling up to the cap would fail.
        EXPECT_LT(program.workingSet(), c.share + 24 * kMiB);
        // A process that has already ended gives false, so this also shows that the program did
        // not stop by itself.
        EXPECT_TRUE(program.terminate());
        EXPECT_EQ(program.log(), "") << "no wrong word without a fault";
    }
}

TEST(MemprobeProgram, RecordsAnInjectedFlipWithItsAddressAndGoesOn) {
    StressProgram program("Memprobe.exe", "-s 8388608 -inject", 16 * kMiB);
    std::string log;
    for (int i = 0; i < 200 && log.empty(); ++i, Sleep(50)) log = program.log();
    // Taken once the flip is in the log, so the comparison at the end counts only work done after
    // the error.
    const double cpu = program.cpuSeconds();
    Sleep(1000);  // many more passes over 8 MiB, all right
    log = program.log();

    const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d process (\d+): word at 0x([0-9A-F]{16}) wrong, )"
                          R"(pattern address, wrote 0x([0-9A-F]{16}), read 0x([0-9A-F]{16})\r\n)");
    std::smatch match;
    // The whole log has to fit the expression, so a second reported word fails here. The groups
    // are the process id, the address, the value written and the value read.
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
