/*
 * Checks how the program reads mode switches from its parameters. A table of parameter lists
 * drives scanModeSwitches and compares three flags per row, while a plain test covers hasSwitch.
 * Both pin the same loose matching: a switch counts in any letter case, anywhere within a
 * parameter, the program's path included.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    std::vector<AnsiString> params;  // parameter 0 is the program's path
    bool directStart, closeByStop, swDebug;
};

class ModeSwitchScan : public testing::TestWithParam<ScanCase> {};

TEST_P(ModeSwitchScan, SetsTheFlags) {
    const ScanCase& c = GetParam();
    ModeSwitches m = scanModeSwitches(c.params);
    EXPECT_EQ(m.directStart, c.directStart);
    EXPECT_EQ(m.closeByStop, c.closeByStop);
    EXPECT_EQ(m.swDebug, c.swDebug);
}

// Contains none of the scanned switch words, so in rows that use it the flags come from the later
// parameters alone.
const char* const exe = "C:\\Pellam\\Pellam.exe";

// The rows also fix how switches combine. -direct sets closeByStop too; a separate -swdebug clears
// closeByStop whether it comes before or after, but leaves directStart set.
INSTANTIATE_TEST_SUITE_P(Cases, ModeSwitchScan,
                         testing::Values(ScanCase{{exe}, false, false, false},
                                         ScanCase{{exe, "-direct"}, true, true, false},
                                         ScanCase{{exe, "-DIRECT"}, true, true, false},
                                         ScanCase{{exe, "-closebystop"}, false, true, false},
                                         ScanCase{{exe, "x-closebystop-x"}, false, true, false},
                                         ScanCase{{exe, "-SwDebug"}, false, false, true},
                                         ScanCase{{exe, "-swdebug", "-closebystop"}, false, false, true},
                                         ScanCase{{exe, "-closebystop", "-swdebug"}, false, false, true},
                                         ScanCase{{exe, "-direct", "-swdebug"}, true, false, true},
                                         // One parameter counts for its first switch only.
                                         ScanCase{{exe, "-direct-swdebug"}, true, true, false},
                                         ScanCase{{exe, "-closebystop-swdebug"}, false, true, false},
                                         ScanCase{{exe, "-aging", "-contauto"}, false, false, false},
                                         // The program's own path takes part.
                                         ScanCase{{"C:\\Direct Tools\\Pellam.exe"}, true, true, false},
                                         ScanCase{{"C:\\closebystop\\Pellam.exe", "-aging"}, false, true, false},
                                         ScanCase{{"C:\\swdebug\\Pellam.exe", "-closebystop"}, false, false, true}));

// The searched word is given in lower case and the parameters are not, so "nowatchdog" matches
// "X-NoWatchDog-Y". "pellam" occurs only in parameter 0, and an empty list matches nothing.
TEST(HasSwitch, MatchesLowerCasedSubstringsOfAnyParameter) {
    std::vector<AnsiString> params{"C:\\x\\Pellam.exe", "-swdebug", "X-NoWatchDog-Y"};
    EXPECT_TRUE(hasSwitch(params, "nowatchdog"));
    EXPECT_TRUE(hasSwitch(params, "pellam"));
    EXPECT_FALSE(hasSwitch(params, "aging"));
    EXPECT_FALSE(hasSwitch({}, "aging"));
}

}  // namespace
