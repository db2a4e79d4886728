// The board's state: registers, power-on, and its file text.
#include "firmware/ItemCatalog.h"
#include "firmware/Msr.h"
#include "sim/SimBoard.h"

#include <gtest/gtest.h>

namespace {

using simboard::Board;
using simboard::BoardError;

// `text` with the first `from` replaced by `to`; a test failure when `from` is missing.
std::string withReplaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The text of a board file that fromIni refuses; empty when it takes it.
std::string refusal(const std::string& text) {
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
    board.model.thermalTripBclk = 50;
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 49, SET_ITEM_APPLY));
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0u);
    ASSERT_TRUE(board.setOption(ITEM_BCLK, 50, SET_ITEM_APPLY));
    EXPECT_EQ(board.readRegister(MSR_THERM_STATUS) & THERM_THRESHOLD_BITS, 0x140u);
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
        ASSERT_TRUE(board.setOption(ITEM_BCLK, 60, SET_ITEM_APPLY));
        board.bootAfterHang();
        EXPECT_EQ(board.values(ITEM_BCLK).applied, drops ? 33u : 40u);
        EXPECT_EQ(board.values(ITEM_VCORE).applied, drops ? 70u : 80u);
        EXPECT_EQ(board.values(ITEM_BCLK).stored, board.values(ITEM_BCLK).applied);
    }
}

TEST(BoardState, FileTextRoundTrip) {
    Board board = Board::reference();
    board.setOption(ITEM_BCLK, 44, SET_ITEM_STORE);
    board.setOption(ITEM_DRAM_FREQ, 3, SET_ITEM_APPLY);
    board.setOption(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY);
    board.writeRegister(MSR_MISC_ENABLE, 0x850081);
    board.model = {52, 60, true};
    board.requests = 1234;
    std::string text = board.toIni();
    EXPECT_NE(text.find("[item 0x03010011]\n; ITEM_BCLK: BCLK Frequency, options 0 to 149, default 33\n"
                        "applied = 33\nstored = 44\n"),
              std::string::npos)
        << text;
    Board back = Board::fromIni(text);
    EXPECT_EQ(back.toIni(), text);
    EXPECT_EQ(back.values(ITEM_BCLK).stored, 44u);
    EXPECT_EQ(back.values(ITEM_DRAM_FREQ).applied, 3u);
    EXPECT_EQ(back.watchdogKickMs, board.watchdogKickMs);
    EXPECT_EQ(back.model.thermalTripBclk, 60);
    EXPECT_TRUE(back.model.hangDropsStored);
    EXPECT_EQ(back.requests, 1234u);
}

TEST(BoardState, CorruptTextIsRefusedWithTheLine) {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string message = refusal(c.text);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Numbers are decimal, a leading zero and all, or hexadecimal after "0x".
TEST(BoardState, NumbersAreDecimalOrHexadecimalAfter0x) {
    const std::string good = Board::reference().toIni();
    auto withRequests = [&](const std::string& value) {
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
    EXPECT_EQ(simboard::findItemByText("50397201")->id, ITEM_BCLK);
    EXPECT_EQ(simboard::findItemByText("0x05080001")->catalogName, "");
    for (const char* bad : {"", "ITEM_NONE", "0x03010099", "0x103010011", "-1", "0x0301001g"})
        EXPECT_EQ(simboard::findItemByText(bad), nullptr) << bad;
}

}  // namespace
