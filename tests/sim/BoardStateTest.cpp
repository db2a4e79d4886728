// The board's state: registers, power-on, and its file text.
#include "firmware/ItemCatalog.h"
#include "firmware/Msr.h"
#include "sim/SimBoard.h"

#include <gtest/gtest.h>

namespace {

using simboard::Board;
using simboard::BoardError;
using simboard::Halt;

// `text` with the first `from` replaced by `to`; a test failure when `from` is missing.
std::string withReplaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A missing pattern is a non-fatal failure, so the caller goes on with the unchanged text.
    // Only the first match is replaced; a pattern that occurs in several items must include enough
    // of the lines around it to pick the right one.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text of a board file that fromIni refuses; empty when it takes it.
std::string refusal(const std::string& text) {
    // Only BoardError counts as a refusal. An exception of another type leaves this function and
    // fails the test that called it.
    try {
        Board::fromIni(text);
        return "";
    } catch (const BoardError& e) {
        return e.what();
    }
}

TEST(BoardState, ThermalThresholdTripsAtTheModelsClock) {
    Board board = Board::reference();
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0u);
    // The trip point is set on the model after the board was built, and the next applied option is
    // judged by it. Options 49 and 50 lie on either side, so the threshold is shown to be
    // inclusive.
    board.model.thermalTripBclk = 50;
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 49, SET_ITEM_APPLY));
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0u);
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_APPLY));
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0x140u);
    // Power-on takes the stored options, so the clock has to be stored as well; an applied 50
    // alone would be gone after boot() and the bits would be clear.
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_STORE));
    board.boot();
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0x140u)
        << "still hot after booting at that clock";
}

TEST(BoardState, RegistersAreWrittenAndResetAtPowerOn) {
    Board board = Board::reference();
    uint64_t misc = board.readRegister(MSR_MISC_ENABLE);
    EXPECT_EQ(misc & MISC_ENABLE_TM, MISC_ENABLE_TM) << "thermal control on as booted";
    board.writeRegister(MSR_MISC_ENABLE, misc & ~MISC_ENABLE_TM);
    // The value includes the threshold bits 0x140, so finding them clear after boot() shows that
    // power-on reset the register and did not keep what was written.
    board.writeRegister(MSR_THERM_STATUS, 0x88370140);
    EXPECT_EQ(board.readRegister(MSR_MISC_ENABLE), misc & ~MISC_ENABLE_TM);
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS), 0x88370140u);
    board.boot();
    EXPECT_EQ(board.readRegister(MSR_MISC_ENABLE), misc);
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0u);
}

TEST(BoardState, HangDropsStoredSettingsOnlyWhenTheModelSaysSo) {
    for (bool drops : {false, true}) {
        SCOPED_TRACE(drops);
        Board board = Board::reference();
        board.model.hangDropsStored = drops;
        ASSERT_TRUE(board.setOption(ITEM_BCLK, 40, SET_ITEM_STORE));
        ASSERT_TRUE(board.setOption(ITEM_VCORE, 80, SET_ITEM_STORE));
        // The applied 60 is in neither outcome: a boot after a hang starts from the stored 40 and
        // 80, or from the defaults 33 and 70 when the model drops the stored settings.
        ASSERT_TRUE(board.setOption(ITEM_BCLK, 60, SET_ITEM_APPLY));
        board.bootAfterHang();
        EXPECT_EQ(board.values(ITEM_BCLK).applied, drops ? 33u : 40u);
        EXPECT_EQ(board.values(ITEM_VCORE).applied, drops ? 70u : 80u);
        // Dropping has to reset the stored value too, not just the applied one, or the next boot
        // would bring the old setting back.
        EXPECT_EQ(board.values(ITEM_BCLK).stored, board.values(ITEM_BCLK).applied);
    }
}

// The machine's state after a few applied options, asked at a time after them.
TEST(BoardModel, HangsAboveTheStableClockAndWhenTheWatchdogExpires) {
    constexpr uint64_t kApplied = 1700000000000;  // when the options were applied
    constexpr uint64_t kHour = 3600000;
    struct Case {
        const char* what;
        int stable, headroom, hangSeconds;
        uint32_t vcore, bclk, watchdog;  // applied options; watchdog 0: never armed
        bool unstable;                   // the clock is above the stable one at that voltage
        uint64_t after;                  // ms after kApplied
        Halt expected;
    } cases[] = {
        {"at the stable clock", 47, 0, 3, 70, 47, 0, false, kHour, Halt::None},
        {"one above, just before", 47, 0, 3, 70, 48, 0, true, 2999, Halt::None},
        {"one above, hang_seconds later", 47, 0, 3, 70, 48, 0, true, 3000, Halt::Hang},
        {"longer hang_seconds", 47, 0, 10, 70, 48, 0, true, 9999, Halt::None},
        {"longer hang_seconds, reached", 47, 0, 10, 70, 48, 0, true, 10000, Halt::Hang},
        {"no hang time", 47, 0, 0, 70, 48, 0, true, 0, Halt::Hang},
        {"two voltage options give four clock options", 47, 2, 3, 72, 51, 0, false, kHour, Halt::None},
        {"above the raised clock", 47, 2, 3, 72, 52, 0, true, 3000, Halt::Hang},
        {"headroom unused at the default voltage", 47, 2, 3, 70, 48, 0, true, 3000, Halt::Hang},
        {"a lower voltage takes nothing away", 47, 2, 3, 60, 47, 0, false, kHour, Halt::None},
        {"watchdog kicked, just before expiry", 47, 0, 3, 70, 40, 8000, false, 7999, Halt::None},
        {"watchdog expired", 47, 0, 3, 70, 40, 8000, false, 8000, Halt::Watchdog},
        {"expiry before the hang", 47, 0, 10, 70, 48, 8000, true, 8000, Halt::Watchdog},
        {"hang before the expiry", 47, 0, 3, 70, 48, 8000, true, 3000, Halt::Hang},
    };
    // Each case runs on a fresh board. The limit is the stable clock plus headroom for each
    // voltage option above the default 70: with 47, headroom 2 and option 72 it is 47 + 2 x 2 =
    // 51, so 51 runs on and 52 hangs. Times come in pairs around the limit, such as 2999 and 3000
    // ms for 3 seconds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board = Board::reference();
        board.model.stableBclk = c.stable;
        board.model.voltHeadroom = c.headroom;
        board.model.hangSeconds = c.hangSeconds;
        ASSERT_TRUE(board.setOption(ITEM_VCORE, c.vcore, SET_ITEM_APPLY));
        ASSERT_TRUE(board.setOption(ITEM_BCLK, c.bclk, SET_ITEM_APPLY));
        // Zero in the table means that the option is not touched at all, which leaves the watchdog
        // as it was at power-on. Disarming by an applied zero has its own test.
        if (c.watchdog) {
            ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, c.watchdog, SET_ITEM_APPLY));
        }
        EXPECT_EQ(board.watchdogArmed(), c.watchdog != 0);
        // The board's clock stamped the applies; the case's times count from kApplied.
        ASSERT_EQ(board.unstableSinceMs != 0, c.unstable);
        // The stamp is replaced only when there is one. Zero means stable, so writing kApplied
        // into a stable case would make it hang.
        if (c.unstable) {
            // The real stamp comes from the wall clock, so it can only be compared loosely; a
            // minute leaves room for a slow test machine.
            EXPECT_NEAR(static_cast<double>(board.unstableSinceMs), static_cast<double>(simboard::unixTimeMs()), 60000);
            board.unstableSinceMs = kApplied;
        }
        // Set even when the watchdog is not armed, so those cases also show that an old kick time
        // alone halts nothing.
        board.watchdogKickMs = kApplied;
        // With both limits running, the earlier one decides: a watchdog of 8000 ms beats a hang
        // after 10 seconds, and a hang after 3 seconds beats the same watchdog.
        EXPECT_EQ(board.halt(kApplied + c.after), c.expected);
        EXPECT_EQ(board.halted, Halt::None) << "halt() records nothing";
    }
}

TEST(BoardModel, TheTimeToAHangRunsFromTheFirstUnstableApply) {
    Board board = Board::reference();
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_APPLY));
    // An artificial old stamp makes a renewal visible: if the second apply stamped again, the
    // value would jump from 1000 to the current time.
    board.unstableSinceMs = 1000;
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 55, SET_ITEM_APPLY));
    EXPECT_EQ(board.unstableSinceMs, 1000u) << "still unstable since the first";
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 55, SET_ITEM_STORE));
    EXPECT_EQ(board.unstableSinceMs, 1000u) << "a stored clock changes nothing now";
    // Option 47 is exactly the reference board's stable clock, so it clears the stamp; the limit
    // itself still counts as stable.
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 47, SET_ITEM_APPLY));
    EXPECT_EQ(board.unstableSinceMs, 0u);
    // The largest time shows that a zero stamp means no countdown, rather than one that began at
    // time 0.
    EXPECT_EQ(board.halt(UINT64_MAX), Halt::None);

    // Headroom 1 does nothing yet, as the voltage is still at its default of 70, so clock 50 is
    // unstable again. Voltage option 73 then lifts the limit to 47 + 3 x 1 = 50, and applying it
    // must clear the stamp although the clock did not change.
    board.model.voltHeadroom = 1;
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_APPLY));
    ASSERT_NE(board.unstableSinceMs, 0u);
    ASSERT_TRUE(board.setOption(ITEM_VCORE, 73, SET_ITEM_APPLY));
    EXPECT_EQ(board.stableBclk(), 50);
    EXPECT_EQ(board.unstableSinceMs, 0u) << "the voltage made the clock stable";

    // Both options are stored before the boot, so that power-on must judge the clock by the stored
    // voltage and not by the default one.
    ASSERT_TRUE(board.setOption(ITEM_VCORE, 73, SET_ITEM_STORE));
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_STORE));
    board.boot();
    EXPECT_EQ(board.unstableSinceMs, 0u) << "stable at the stored voltage";
    // Only the voltage goes back; the stored clock stays at 50 while the limit falls to 47, so
    // this boot starts the countdown by itself.
    ASSERT_TRUE(board.setOption(ITEM_VCORE, 70, SET_ITEM_STORE));
    board.boot();
    EXPECT_NE(board.unstableSinceMs, 0u) << "booted above the stable clock";
}

TEST(BoardModel, WatchdogIsArmedByAKickDisarmedByZeroAndByPowerOn) {
    Board board = Board::reference();
    EXPECT_FALSE(board.watchdogArmed());
    ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_STORE));
    EXPECT_FALSE(board.watchdogArmed()) << "stored only";
    ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
    EXPECT_TRUE(board.watchdogArmed());
    // With the kick moved to 1000 and a time of 8000 ms, expiry falls exactly on 9000, which
    // already counts as expired.
    board.watchdogKickMs = 1000;
    EXPECT_EQ(board.halt(9000), Halt::Watchdog);
    // The kick still works because halt() only answers for the given time and records nothing.
    // Once check() has recorded a halt, a kick no longer helps.
    ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
    EXPECT_GT(board.watchdogKickMs, 1000u) << "a kick renews the time";
    ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 0, SET_ITEM_APPLY));
    EXPECT_FALSE(board.watchdogArmed());
    EXPECT_EQ(board.halt(UINT64_MAX), Halt::None);

    // The watchdog is armed again first, so that the boot has something to disarm; the 8000 stored
    // earlier is still there and must not arm it.
    ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
    board.boot();
    EXPECT_FALSE(board.watchdogArmed()) << "a stored kick value does not arm it at power-on either";
    EXPECT_EQ(board.halt(UINT64_MAX), Halt::None);
}

TEST(BoardModel, CheckRecordsTheHaltUntilPowerOn) {
    for (bool afterHang : {false, true}) {
        SCOPED_TRACE(afterHang);
        Board board = Board::reference();
        ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
        board.watchdogKickMs = 1000;
        // Kicked at 1000 with 8000 ms to run: 8999 is the last moment before expiry, and a check
        // that finds nothing must leave the state alone.
        EXPECT_FALSE(board.check(8999));
        EXPECT_EQ(board.halted, Halt::None);
        EXPECT_TRUE(board.check(9000));
        EXPECT_EQ(board.halted, Halt::Watchdog);
        // True is returned only by the call that records the halt, so a caller that polls can act
        // on it once.
        EXPECT_FALSE(board.check(9500)) << "recorded already";
        ASSERT_TRUE(board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
        EXPECT_EQ(board.halt(9000), Halt::Watchdog) << "a kick does not wake a halted machine";
        // Both ways of powering on must clear the recorded halt and disarm the watchdog. Without
        // the second, the check at the largest time would report a new expiry.
        afterHang ? board.bootAfterHang() : board.boot();
        EXPECT_EQ(board.halted, Halt::None);
        EXPECT_EQ(board.halt(UINT64_MAX), Halt::None);
    }
}

TEST(BoardState, FileTextRoundTrip) {
    Board board = Board::reference();
    // One item is only stored and another only applied, so that reading back would show the two
    // values being swapped or merged.
    board.setOption(ITEM_BCLK, 44, SET_ITEM_STORE);
    board.setOption(ITEM_DRAM_FREQ, 3, SET_ITEM_APPLY);
    board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY);
    board.writeRegister(MSR_MISC_ENABLE, 0x850081);
    // Filled by position, so the order of the model's fields matters here. The values differ from
    // each other, and the checks by name below would show fields that changed places.
    board.model = {52, 60, true, 5, 2, 45};
    board.requests = 1234;
    board.unstableSinceMs = 1700000000123;
    board.halted = Halt::Hang;
    board.bootWrites = {21, 4};
    board.powerCutBoot = 3;
    board.powerCutWrite = 7;
    std::string text = board.toIni();
    EXPECT_NE(text.find("[item 0x03010011]\n; ITEM_BCLK: BCLK Frequency, options 0 to 149, default 33\n"
                        "applied = 33\nstored = 44\n"),
              std::string::npos)
        << text;
    Board back = Board::fromIni(text);
    // Equal text alone would miss a value that is never written, as it would be absent both times;
    // the checks by field cover that.
    EXPECT_EQ(back.toIni(), text);
    EXPECT_EQ(back.values(ITEM_BCLK).stored, 44u);
    EXPECT_EQ(back.values(ITEM_DRAM_FREQ).applied, 3u);
    // Compared with the board rather than a constant, because applying the watchdog option stamped
    // it with the current time.
    EXPECT_EQ(back.watchdogKickMs, board.watchdogKickMs);
    EXPECT_EQ(back.model.thermalTripBclk, 60);
    EXPECT_TRUE(back.model.hangDropsStored);
    EXPECT_EQ(back.model.hangSeconds, 5);
    EXPECT_EQ(back.model.voltHeadroom, 2);
    EXPECT_EQ(back.unstableSinceMs, 1700000000123u);
    EXPECT_EQ(back.halted, Halt::Hang);
    EXPECT_EQ(back.requests, 1234u);
    EXPECT_EQ(back.model.errorBclk, 45);
    EXPECT_EQ(back.bootWrites, std::vector<uint64_t>({21, 4}));
    EXPECT_EQ(back.powerCutBoot, 3u);
    EXPECT_EQ(back.powerCutWrite, 7u);
    EXPECT_NE(text.find("\n[machine]\n; ms since 1970-01-01 UTC the applied clock is above the stable one (0: stable)\n"
                        "unstable_ms = 1700000000123\n; none, hang, watchdog or power: why the machine stopped\n"
                        "halted = hang\n"),
              std::string::npos)
        << text;
}

// A board file written before the hang time, the voltage headroom and the machine's
// halt were kept reads with their defaults.
TEST(BoardState, OlderFileWithoutTheMachineKeysReads) {
    Board board = Board::reference();
    // These values differ from the defaults, so the results 3, 0 and none can only come from the
    // missing keys. They also fix the exact lines to remove.
    board.model.hangSeconds = 9;
    board.model.voltHeadroom = 4;
    board.halted = Halt::Watchdog;
    std::string text = board.toIni();
    for (const char* key : {"hang_seconds = 9\n", "volt_headroom = 4\n", "unstable_ms = 0\n", "halted = watchdog\n"})
        text = withReplaced(text, key, "");
    Board back = Board::fromIni(text);
    EXPECT_EQ(back.model.hangSeconds, 3);
    EXPECT_EQ(back.model.voltHeadroom, 0);
    EXPECT_EQ(back.halted, Halt::None);
}

TEST(BoardState, CorruptTextIsRefusedWithTheLine) {
    // Each case makes one change to a text that reads without error, so the expected message can
    // be traced to that change alone. The range cases go one past the limit, such as 86401 for
    // 86400 seconds.
    const std::string good = Board::reference().toIni();
    auto replaced = [&](const std::string& from, const std::string& to) { return withReplaced(good, from, to); };
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "missing board/requests"},
        {"option out of range", replaced("applied = 33", "applied = 150"), "is not an option"},
        {"not a number", replaced("requests = 0", "requests = lots"), "is not a number"},
        {"negative option", replaced("applied = 33", "applied = -1"), "is not a number"},
        {"trailing text", replaced("stored = 33", "stored = 33x"), "is not a number"},
        {"item missing",
         replaced("[item 0x03010011]\n; ITEM_BCLK: BCLK Frequency, options 0 to 149, default 33\napplied = 33\nstored "
                  "= 33\n",
                  ""),
         "missing applied or stored value of [item 0x03010011]"},
        {"unknown item", replaced("[item 0x03010011]", "[item 0x03010099]"), "no item 0x03010099"},
        {"unknown key", replaced("stable_bclk", "stable"), "unknown key 'stable'"},
        {"duplicate section", good + "[msr]\n", "given twice"},
        {"duplicate value", replaced("stored = 33", "stored = 33\nstored = 34"), "'stored' given twice"},
        {"garbage line", replaced("[model]", "[model]\nhello"), "not a 'key = value' line"},
        {"unclosed section", replaced("[model]", "[model"), "unclosed section"},
        {"boolean out of range", replaced("hang_drops_stored = 0", "hang_drops_stored = 2"), "not a number"},
        {"hang time out of range", replaced("hang_seconds = 3", "hang_seconds = 86401"),
         "not a number from 0 to 86400"},
        {"headroom out of range", replaced("volt_headroom = 0", "volt_headroom = 150"), "not a number from 0 to 149"},
        {"unknown halt", replaced("halted = none", "halted = crash"), "'crash' is not none, hang, watchdog or power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = refusal(c.text);
        // Only part of the message is compared. A text that is wrongly accepted gives an empty
        // message, which contains none of the expected parts and so fails too.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Numbers are decimal, a leading zero and all, or hexadecimal after "0x".
TEST(BoardState, NumbersAreDecimalOrHexadecimalAfter0x) {
    const std::string good = Board::reference().toIni();
    auto withRequests = [&](const std::string& value) {
        // The line break is part of the pattern, so the whole value is replaced and nothing of the
        // old one is left behind it.
        return withReplaced(good, "requests = 0\n", "requests = " + value + "\n");
    };
    const struct {
        const char* text;
        uint64_t value;
    } accepted[] = {
        {"0", 0},
        {"010", 10},
        {"08", 8},
        {"0x1A", 26},
        {"0x1a", 26},
        {"0x0", 0},
        {"0x00ff", 255},
        {"18446744073709551615", 0xFFFFFFFFFFFFFFFF},
        {"0xFFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFF},
    };
    // The list goes up to 18446744073709551615, the largest 64-bit value, in both notations; a
    // parser that works with signed numbers would fail on it.
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Board::fromIni(withRequests(c.text)).requests, c.value);
    }
    // The requests value stands on line 4.
    for (const std::string bad : {"", "0x", "1e3", "-1", "+1", "0X1A", "0x1G", "0x0x1A", "1A", "0b1", "1 000", "1.0",
                                  "18446744073709551616", "0x10000000000000000"})
        EXPECT_EQ(refusal(withRequests(bad)), "line 4: '" + bad + "' is not a number from 0 to 18446744073709551615");

    // An option with a leading zero: option 100 of the base clock, not 64.
    const std::string bclk = "[item 0x03010011]\n; ITEM_BCLK: BCLK Frequency, options 0 to 149, default 33\n";
    Board board = Board::fromIni(withReplaced(good, bclk + "applied = 33\n", bclk + "applied = 0100\n"));
    EXPECT_EQ(board.values(ITEM_BCLK).applied, 100u);
}

TEST(BoardState, ItemsByNameOrId) {
    ASSERT_NE(simboard::findItemByText("ITEM_BCLK"), nullptr);
    EXPECT_EQ(simboard::findItemByText("item_bclk")->id, ITEM_BCLK);
    EXPECT_EQ(simboard::findItemByText("0x03010011")->id, ITEM_BCLK);
    // The same id in decimal: 0x03010011 is 50397201.
    EXPECT_EQ(simboard::findItemByText("50397201")->id, ITEM_BCLK);
    // This item has an empty catalog name, so it is looked up by its id.
    EXPECT_EQ(simboard::findItemByText("0x05080001")->catalogName, "");
    // 0x103010011 is the id of ITEM_BCLK with one bit above the 32nd; cut to 32 bits it would find
    // that item, so the size has to be checked first. The empty text must not match the items
    // whose name is empty.
    for (const char* bad : {"", "ITEM_NONE", "0x03010099", "0x103010011", "-1", "0x0301001g"})
        EXPECT_EQ(simboard::findItemByText(bad), nullptr) << bad;
}

}  // namespace
