// The transport and the item layer against the simulated board.
#include "firmware/AcpiDriver.h"
#include "firmware/EvalRequest.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "sim/SimBoard.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

using testsupport::local;

// One fresh reference board for the whole executable (the item caches live as
// long as the process does).
class ItemsOnBoard : public testing::Test {
protected:
    // Runs once before the first test of the suite. What one test changes on the board or leaves
    // in the caches is still there for the next.
    static void SetUpTestSuite() {
        board_ = std::make_unique<testsupport::BoardFixture>();
        ASSERT_TRUE(board_->openDevice());
        createSioMutex();
    }
    static void TearDownTestSuite() { board_.reset(); }

    inline static std::unique_ptr<testsupport::BoardFixture> board_;
};

TEST_F(ItemsOnBoard, OptionTextsComeFromTheBoardOnceAndThenFromTheCaches) {
    EXPECT_EQ(getOptionName(ITEM_BCLK, 33), local("133.00"));
    // Taken after the first lookup, so it makes no difference whether an earlier test had already
    // filled the caches. From here on neither a valid nor an out-of-range option may reach the
    // board. Option n reads as 100 + n, and 149 is the last of the 150 options.
    const uint64_t requests = simboard::requestCount();
    EXPECT_EQ(getOptionName(ITEM_BCLK, 0), local("100.00"));
    EXPECT_EQ(getOptionName(ITEM_BCLK, 149), local("249.00"));
    EXPECT_EQ(getOptionName(ITEM_BCLK, 150), "150");  // out of range
    EXPECT_EQ(simboard::requestCount(), requests);
}

TEST_F(ItemsOnBoard, EveryCatalogueItemIsFoundWithItsRecord) {
    const struct {
        uint32_t id;
        uint32_t method;
        const char* name;
        uint32_t defaultOption;
        uint32_t optionCount;
    } items[] = {
        {ITEM_IXTU_A, methodName("IXTA"), "IXTU Realtime Support", 0, 8},
        {ITEM_IXTU_B, methodName("IXTB"), "IXTU Realtime Mode", 0, 8},
        {ITEM_BCLK, methodName("BCLK"), "BCLK Frequency", 33, 150},
        {ITEM_SAFEBOOT, methodName("SFBT"), "Safe Boot BCLK Margin", 5, 31},
        {ITEM_VCORE, methodName("VCOR"), "CPU Voltage", 70, 141},
        {ITEM_VOLTAGE_2, methodName("VDRM"), "DRAM Voltage", 0, 51},
        {ITEM_VOLTAGE_3, methodName("VIOH"), "IOH Voltage", 0, 21},
        {ITEM_VOLTAGE_4, methodName("VVTT"), "QPI/VTT Voltage", 5, 41},
        {ITEM_CPU_RATIO, methodName("RATO"), "CPU Ratio", 13, 24},
        {ITEM_DRAM_FREQ, methodName("DRMF"), "DRAM Frequency", 2, 4},
        {ITEM_TUNING_TABLE, methodName("TUNT"), "Voltage Tuning Table", 0, 1},
        {ITEM_AGING_RESTART, methodName("AGRS"), "Aging Restart", 0, 2},
        {ITEM_WATCHDOG, methodName("WDOG"), "Watchdog Timer", 0, 65536},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        tagNEWCOMMONDATA record{};
        ASSERT_EQ(getItemInfo(item.id, &record), 0);
        EXPECT_EQ(record.dwItemId, item.id);
        EXPECT_EQ(record.dwMethodName, item.method);
        // The name may fill all 30 bytes without a terminating zero, hence the bounded length.
        EXPECT_EQ(std::string(record.szItemName, strnlen(record.szItemName, 30)), item.name);
        EXPECT_EQ(record.dwDefaultValue, item.defaultOption);
        EXPECT_EQ(record.dwOptionCount, item.optionCount);
    }
}

TEST_F(ItemsOnBoard, AppliedOptionIsReadAndCachedAsText) {
    cacheItemText(ITEM_CPU_RATIO);
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "20");  // default option 13 of 7, 8, ...
    ASSERT_TRUE(setItem(ITEM_CPU_RATIO, 15, SET_ITEM_APPLY));
    // Applying an option leaves the cached text alone. Only the next `cacheItemText` picks up
    // option 15, which is 7 + 15 = 22. The test does not restore the ratio, so option 15 stays
    // applied on the shared board.
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "20");
    cacheItemText(ITEM_CPU_RATIO);
    EXPECT_EQ(getCurrentOption(ITEM_CPU_RATIO), 15u);
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "22");
    EXPECT_EQ(getOptionName(ITEM_DRAM_FREQ, 2), "1333");
}

// At the stock 2,660 MHz the board lists the voltages at their defaults.
TEST_F(ItemsOnBoard, TuningListHoldsThePairsAndTheEndPair) {
    // The fill value marks words that were never written. The list takes twelve words, six pairs
    // with the end pair included, and the thirteenth must still hold the fill.
    std::vector<uint32_t> list(kTuningListBytes / 4, 0xCDCDCDCD);
    ASSERT_EQ(getTuningTable(2660, list.data(), ITEM_TUNING_TABLE), 0);
    const std::vector<uint32_t> expected = {ITEM_VCORE,     70, ITEM_VOLTAGE_4, 5, ITEM_VOLTAGE_3, 0,
                                            ITEM_VOLTAGE_2, 0,  0x03820033,     0, 0xFFFFFFFF,     0};
    EXPECT_EQ(std::vector<uint32_t>(list.begin(), list.begin() + expected.size()), expected);
    EXPECT_EQ(list[expected.size()], 0xCDCDCDCDu) << "nothing copied after the list";
}

// The main thread and the tuning thread share the caches.
TEST_F(ItemsOnBoard, CachesServeTwoThreadsAlike) {
    const uint32_t ids[] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4};
    // Each thread appends to its own vector, so only the item caches are shared. The vectors are
    // compared after `join`, when the second thread can no longer write. Options 0 to 19 exist for
    // all four items, the smallest of which has 21.
    std::vector<std::string> seen[2];
    auto run = [&](int t) {
        for (uint32_t id : ids)
            for (int n = 0; n < 20; ++n) seen[t].push_back(getOptionName(id, n).str());
    };
    std::thread other(run, 1);
    run(0);
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0][0], local("0.800"));  // CPU voltage option 0
}

}  // namespace
