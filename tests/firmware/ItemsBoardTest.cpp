// The transport and the item layer against the simulated board.
#include "firmware/AcpiDriver.h"
#include "firmware/EvalRequest.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "sim/SimBoard.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

std::string local(std::string text) {
    for (char& c : text)
        if (c == '.') c = DecimalSeparator();
    return text;
}

// One fresh reference board for the whole executable (the item caches live as
// long as the process does).
class ItemsOnBoard : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir();
        SetEnvironmentVariableA("PELLAM_BOARD", dir_->file("board.ini").c_str());
        ASSERT_TRUE(openAcpiDevice());
        createSioMutex();
    }
    static void TearDownTestSuite() {
        SetEnvironmentVariableA("PELLAM_BOARD", nullptr);
        delete dir_;
    }

    static testsupport::TempDir* dir_;
};

testsupport::TempDir* ItemsOnBoard::dir_ = nullptr;

TEST_F(ItemsOnBoard, OptionTextsComeFromTheBoardOnceAndThenFromTheCaches) {
    EXPECT_EQ(getOptionName(ITEM_BCLK, 33), local("133.00"));
    const uint64_t requests = simboard::requestCount();
    EXPECT_EQ(getOptionName(ITEM_BCLK, 0), local("100.00"));
    EXPECT_EQ(getOptionName(ITEM_BCLK, 149), local("249.00"));
    EXPECT_EQ(getOptionName(ITEM_BCLK, 150), "150");  // out of range
    EXPECT_EQ(simboard::requestCount(), requests);
}

TEST_F(ItemsOnBoard, EveryCatalogueItemIsFoundWithItsRecord) {
    for (uint32_t id :
         {ITEM_IXTU_A, ITEM_IXTU_B, ITEM_BCLK, ITEM_SAFEBOOT, ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3,
          ITEM_VOLTAGE_4, ITEM_CPU_RATIO, ITEM_DRAM_FREQ, ITEM_TUNING_TABLE, ITEM_AGING_RESTART, ITEM_WATCHDOG}) {
        const simboard::ItemDef* def = simboard::findItem(id);
        ASSERT_NE(def, nullptr);
        tagNEWCOMMONDATA record{};
        ASSERT_EQ(getItemInfo(id, &record), 0);
        EXPECT_EQ(record.dwItemId, id);
        EXPECT_EQ(record.dwMethodName, methodName(def->method));
        EXPECT_EQ(std::string(record.szItemName, strnlen(record.szItemName, 30)), def->name.substr(0, 30));
        EXPECT_EQ(record.dwDefaultValue, def->defaultOption);
        EXPECT_EQ(record.dwOptionCount, simboard::optionCount(*def)) << std::hex << id;
    }
}

TEST_F(ItemsOnBoard, AppliedOptionIsReadAndCachedAsText) {
    cacheItemText(ITEM_CPU_RATIO);
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "20");  // default option 13 of 7, 8, ...
    ASSERT_TRUE(setItem(ITEM_CPU_RATIO, 15, SET_ITEM_APPLY));
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "20");
    cacheItemText(ITEM_CPU_RATIO);
    EXPECT_EQ(getCurrentOption(ITEM_CPU_RATIO), 15u);
    EXPECT_EQ(itemOptionText(ITEM_CPU_RATIO), "22");
    EXPECT_EQ(getOptionName(ITEM_DRAM_FREQ, 2), "1333");
}

TEST_F(ItemsOnBoard, TuningListEndsWithItsMarker) {
    std::vector<uint32_t> list(kTuningListBytes / 4, 0);
    ASSERT_EQ(getTuningTable(2660, list.data(), ITEM_TUNING_TABLE), 0);
    const std::vector<uint32_t> words = simboard::tuningList(2660);
    ASSERT_GE(words.size(), 4u);
    EXPECT_TRUE(std::equal(words.begin() + 2, words.end(), list.begin()));
    EXPECT_EQ(list[words.size() - 4], kTuningListEnd);
}

// The main thread and the tuning thread share the caches.
TEST_F(ItemsOnBoard, CachesServeTwoThreadsAlike) {
    const uint32_t ids[] = {ITEM_VCORE, ITEM_VOLTAGE_2, ITEM_VOLTAGE_3, ITEM_VOLTAGE_4};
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
