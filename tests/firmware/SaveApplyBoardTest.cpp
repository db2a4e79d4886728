// Saving and applying options and tuning lists against the simulated board: the
// memo lines, the program log lines and the board's stored and applied values.
#include "GuardedBuffer.h"
#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"
#include "firmware/SaveApply.h"
#include "sim/SimBoard.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Options = std::vector<std::pair<uint32_t, uint32_t>>;  // item id, option

using testsupport::local;

// The option texts in the expected lines: CPU Voltage 0.800 + 0.005 x n, QPI/VTT
// Voltage 1.100 + 0.010 x n, IOH Voltage 1.100 + 0.020 x n, DRAM Voltage 1.500 +
// 0.010 x n; CPU PLL Voltage "Auto", then 1.800 + 0.020 x (n - 1).
constexpr uint32_t ITEM_PLL_VOLTAGE = 0x03820033;  // a board item the program does not name

TuningList makeList(const Options& pairs) {
    TuningList list{};
    size_t i = 0;
    for (auto [id, option] : pairs) list.pairs[i++] = {id, option};
    list.pairs[i] = {kTuningListEnd, 0};
    return list;
}

// A fresh reference board, an empty program log and the memo lines caught for each test.
class SaveApplyOnBoard : public testing::Test {
protected:
    // No firmware lock: the named event is shared with the lock tests of other test
    // programs running at the same time.
    static void SetUpTestSuite() { board_ = std::make_unique<testsupport::BoardFixture>(); }
    static void TearDownTestSuite() { board_.reset(); }

    void SetUp() override {
        board_->reset();
        ASSERT_TRUE(board_->openDevice());
        for (const simboard::ItemDef& d : simboard::boardItems()) clearItemNotSaveVoltageCmos(d.id);
        DeleteFileA(logPath_.c_str());
        previousSink_ = setMemoSink({[this](const AnsiString& line) { memo_.push_back(line.str()); }, {}});
    }
    void TearDown() override { setMemoSink(previousSink_); }

    // The program log's lines without their "MM-DD HH:NN:SS - " time.
    Lines logLines() const {
        Lines lines;
        const std::string text = testsupport::readFile(logPath_);
        for (size_t at = 0, end; at < text.size(); at = end + 2) {
            end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(at, end - at);
            EXPECT_EQ(line.substr(14, 3), " - ") << line;
            lines.push_back(line.substr(17));
        }
        return lines;
    }
    void forget() {
        memo_.clear();
        DeleteFileA(logPath_.c_str());
    }

    static simboard::ItemValues values(uint32_t id) { return board_->load().values(id); }
    static void apply(const Options& options) { board_->setOptions(options); }

    inline static std::unique_ptr<testsupport::BoardFixture> board_;
    std::string logPath_ = programFileName(".aging.log").str();
    Lines memo_;
    MemoSink previousSink_;
};

TEST_F(SaveApplyOnBoard, LinesCarryTheNameTheIdInEightDigitsTheTextAndTheOptionInHex) {
    EXPECT_TRUE(saveOption(ITEM_BCLK, 0x21));
    const std::string save = local("### Save BCLK Frequency(0x03010011), value: 133.00(21h)");
    EXPECT_EQ(memo_, Lines({save}));
    EXPECT_EQ(logLines(), Lines({save}));
    EXPECT_EQ(values(ITEM_BCLK).stored, 0x21u);

    forget();
    EXPECT_TRUE(applyOption(ITEM_IXTU_A, 1));
    EXPECT_EQ(memo_, Lines({"Apply IXTU Realtime Support(0x00060008), value: 1(1h)"}));
    EXPECT_EQ(logLines(), Lines({"### Apply IXTU Realtime Support(0x00060008), value: 1(1h)"}));
    EXPECT_EQ(values(ITEM_IXTU_A).applied, 1u);
    EXPECT_EQ(values(ITEM_IXTU_A).stored, 0u);
}

// The board takes 255 as "off" although the item has fewer options: each line
// looks the text up by itself, so the memo gets the out-of-range line twice.
TEST_F(SaveApplyOnBoard, SafeBootOffIsLoggedAsANumberAndStillSent) {
    const simboard::ItemDef* safeboot = simboard::findItem(ITEM_SAFEBOOT);
    ASSERT_LT(simboard::optionCount(*safeboot), 256u);
    ASSERT_EQ(safeboot->offValue, 255u);

    EXPECT_TRUE(saveOption(ITEM_SAFEBOOT, 255));
    const std::string wrong = " ** Wrong option number(255) of item(0x03010017)[Safe Boot BCLK Margin]";
    const std::string save = "### Save Safe Boot BCLK Margin(0x03010017), value: 255(ffh)";
    EXPECT_EQ(memo_, Lines({wrong, save, wrong}));
    EXPECT_EQ(logLines(), Lines({save}));
    EXPECT_EQ(values(ITEM_SAFEBOOT).stored, 255u);
}

TEST_F(SaveApplyOnBoard, EmptyListLogsAndWritesNothing) {
    const TuningList list = makeList({});
    const uint64_t requests = simboard::requestCount();
    SaveTuning(list, true, true);
    SaveTuning(list, false, false);
    DoTuning(list, false);
    DoTuning(list, true);
    EXPECT_EQ(simboard::requestCount(), requests);
    EXPECT_TRUE(memo_.empty());
    EXPECT_EQ(GetFileAttributesA(logPath_.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SaveApplyOnBoard, WithCurrentOptionsEveryItemIsStoredAtItsCurrentOption) {
    TuningList list{};
    ASSERT_EQ(getTuningTable(3000, &list, ITEM_TUNING_TABLE), 0);
    const Options current = {
        {ITEM_VCORE, 75}, {ITEM_VOLTAGE_4, 7}, {ITEM_VOLTAGE_3, 2}, {ITEM_VOLTAGE_2, 3}, {ITEM_PLL_VOLTAGE, 4}};
    for (size_t i = 0; i < current.size(); ++i) ASSERT_EQ(list.pairs[i].itemId, current[i].first);
    ASSERT_EQ(list.pairs[current.size()].itemId, kTuningListEnd);
    apply(current);

    SaveTuning(list, true, true);
    const Lines expected = {"### Save CPU Voltage(0x03020012), value: " + local("1.175") + "(4bh)",
                            "### Save QPI/VTT Voltage(0x03020015), value: " + local("1.170") + "(7h)",
                            "### Save IOH Voltage(0x03020016), value: " + local("1.140") + "(2h)",
                            "### Save DRAM Voltage(0x03020032), value: " + local("1.530") + "(3h)",
                            "### Save CPU PLL Voltage(0x03820033), value: " + local("1.860") + "(4h)"};
    for (auto [id, option] : current) {
        EXPECT_EQ(values(id).stored, option);
        EXPECT_TRUE(itemNotSaveVoltageCmos(id));
    }
    EXPECT_EQ(memo_, expected);
    EXPECT_EQ(logLines(), expected);
}

// Unsigned comparisons: 0x80000000 lies above every current option.
TEST_F(SaveApplyOnBoard, OnlyIfNotLowerSkipsLowerOptionsAndStoresEqualAndHigherOnes) {
    apply({{ITEM_VCORE, 75}});
    SaveTuning(makeList({{ITEM_VCORE, 74}, {ITEM_VOLTAGE_4, 5}, {ITEM_VOLTAGE_3, 3}, {ITEM_VOLTAGE_2, 0x80000000}}),
               false, true);
    EXPECT_EQ(logLines(), Lines({"### SaveTuning - CPU Voltage(0x03020012), value: " + local("1.170") +
                                     "(4ah) - opt <= current, not save..",
                                 "### Save QPI/VTT Voltage(0x03020015), value: " + local("1.150") + "(5h)",
                                 "### Save IOH Voltage(0x03020016), value: " + local("1.160") + "(3h)",
                                 "### Save DRAM Voltage(0x03020032), value: -2147483648(80000000h)"}));
    EXPECT_EQ(values(ITEM_VCORE).stored, 70u);
    EXPECT_EQ(values(ITEM_VOLTAGE_4).stored, 5u);
    EXPECT_EQ(values(ITEM_VOLTAGE_3).stored, 3u);
    EXPECT_EQ(values(ITEM_VOLTAGE_2).stored, 0u) << "the board refuses the option";
    EXPECT_FALSE(itemNotSaveVoltageCmos(ITEM_VCORE));
    for (uint32_t id : {ITEM_VOLTAGE_4, ITEM_VOLTAGE_3, ITEM_VOLTAGE_2}) EXPECT_TRUE(itemNotSaveVoltageCmos(id));
}

TEST_F(SaveApplyOnBoard, AListIsStoredOncePerRun) {
    const TuningList list = makeList({{ITEM_VCORE, 80}, {ITEM_VOLTAGE_4, 8}, {ITEM_VOLTAGE_2, 4}});
    const Lines texts = {"CPU Voltage(0x03020012), value: " + local("1.200") + "(50h)",
                         "QPI/VTT Voltage(0x03020015), value: " + local("1.180") + "(8h)",
                         "DRAM Voltage(0x03020032), value: " + local("1.540") + "(4h)"};
    SaveTuning(list, false, false);
    EXPECT_EQ(memo_, Lines({"### Save " + texts[0], "### Save " + texts[1], "### Save " + texts[2]}));

    forget();
    apply({{ITEM_VCORE, 72}});  // a lower or different current option does not matter
    const uint64_t requests = simboard::requestCount();
    SaveTuning(list, false, false);
    EXPECT_EQ(simboard::requestCount(), requests) << "no firmware request";
    EXPECT_TRUE(memo_.empty());
    Lines expected;
    for (const std::string& text : texts)
        expected.push_back("$$$ SaveTuning - " + text + " - itemNotSaveVoltageCmos[idx], not save..");
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(values(ITEM_VCORE).stored, 80u);
}

TEST_F(SaveApplyOnBoard, DoTuningAppliesOnlyHigherOptionsAndMakesThemEligibleAgain) {
    const TuningList list = makeList({{ITEM_VCORE, 70}, {ITEM_VOLTAGE_4, 3}, {ITEM_VOLTAGE_3, 4}});
    SaveTuning(list, false, false);
    forget();

    DoTuning(list, false);
    const std::string ioh4 = "IOH Voltage(0x03020016), value: " + local("1.180") + "(4h)";
    EXPECT_EQ(memo_, Lines({"Apply " + ioh4}));
    EXPECT_EQ(logLines(), Lines({"### DoTuning - CPU Voltage(0x03020012), value: " + local("1.150") +
                                     "(46h) - opt <= current, not apply..",
                                 "### DoTuning - QPI/VTT Voltage(0x03020015), value: " + local("1.130") +
                                     "(3h) - opt <= current, not apply..",
                                 "### Apply " + ioh4}));
    EXPECT_EQ(values(ITEM_VCORE).applied, 70u);
    EXPECT_EQ(values(ITEM_VOLTAGE_4).applied, 5u);
    EXPECT_EQ(values(ITEM_VOLTAGE_3).applied, 4u);
    EXPECT_TRUE(itemNotSaveVoltageCmos(ITEM_VCORE));
    EXPECT_TRUE(itemNotSaveVoltageCmos(ITEM_VOLTAGE_4));
    EXPECT_FALSE(itemNotSaveVoltageCmos(ITEM_VOLTAGE_3));

    forget();
    const TuningList next = makeList({{ITEM_VCORE, 71}, {ITEM_VOLTAGE_4, 6}, {ITEM_VOLTAGE_3, 5}});
    SaveTuning(next, false, false);
    EXPECT_EQ(memo_, Lines({"### Save IOH Voltage(0x03020016), value: " + local("1.200") + "(5h)"}));
    EXPECT_EQ(values(ITEM_VOLTAGE_3).stored, 5u);
    EXPECT_EQ(values(ITEM_VCORE).stored, 70u);

    // With current options nothing lies above the current ones.
    forget();
    DoTuning(next, true);
    EXPECT_TRUE(memo_.empty());
    EXPECT_EQ(logLines().size(), 3u);
}

// A reply without its end pair leaves the rest of the zeroed buffer as pairs of item
// 0: the walks end there instead of writing item 0 some five hundred times.
TEST_F(SaveApplyOnBoard, ListWithoutEndPairEndsAtTheZeroedRest) {
    TuningList list{};
    list.pairs[0] = {ITEM_VOLTAGE_3, 2};
    list.pairs[1] = {ITEM_VCORE, 9};
    SaveTuning(list, false, false);
    DoTuning(list, true);
    EXPECT_EQ(logLines(), Lines({"### Save IOH Voltage(0x03020016), value: " + local("1.140") + "(2h)",
                                 "### Save CPU Voltage(0x03020012), value: " + local("0.845") + "(9h)",
                                 "### DoTuning - IOH Voltage(0x03020016), value: " + local("1.100") +
                                     "(0h) - opt <= current, not apply..",
                                 "### DoTuning - CPU Voltage(0x03020012), value: " + local("1.150") +
                                     "(46h) - opt <= current, not apply.."}));
    EXPECT_EQ(values(ITEM_VOLTAGE_3).stored, 2u);
    EXPECT_EQ(values(ITEM_VCORE).stored, 9u);
}

// A list without an end pair fills the whole buffer: the walks stop after its
// last pair (the page behind the buffer faults on any read past it).
TEST_F(SaveApplyOnBoard, ListWithoutEndPairStopsAtTheEndOfTheBuffer) {
    GuardedBuffer buffer(kTuningListBytes);
    auto* list = reinterpret_cast<TuningList*>(buffer.data());
    constexpr size_t kPairs = kTuningListBytes / sizeof(TuningPair);
    ASSERT_EQ(kPairs, 512u);
    for (TuningPair& pair : list->pairs) pair = {ITEM_VOLTAGE_3, 2};

    SaveTuning(*list, false, false);
    const Lines lines = logLines();
    ASSERT_EQ(lines.size(), kPairs);
    const std::string ioh2 = "IOH Voltage(0x03020016), value: " + local("1.140") + "(2h)";
    EXPECT_EQ(lines.front(), "### Save " + ioh2);
    const std::string skipped = "$$$ SaveTuning - " + ioh2 + " - itemNotSaveVoltageCmos[idx], not save..";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), skipped), static_cast<long>(kPairs - 1));
    EXPECT_EQ(values(ITEM_VOLTAGE_3).stored, 2u);
}

// A thread's writes through a closed gate are refused before anything is logged or
// sent; other threads keep writing.
TEST_F(SaveApplyOnBoard, ClosedWriteGateRefusesTheBoundThreadsWrites) {
    auto gate = std::make_shared<WriteGate>();
    bool saved = false;
    bool applied = true;
    std::thread worker([&] {
        bindWriteGate(gate);
        saved = saveOption(ITEM_BCLK, 0x21);
        closeWriteGate(*gate);
        applied = applyOption(ITEM_BCLK, 0x22);
        SaveTuning(makeList({{ITEM_VCORE, 80}}), false, false);
        DoTuning(makeList({{ITEM_VCORE, 90}}), false);
    });
    worker.join();
    EXPECT_TRUE(saved);
    EXPECT_FALSE(applied);
    const std::string save = local("### Save BCLK Frequency(0x03010011), value: 133.00(21h)");
    EXPECT_EQ(logLines(), Lines({save}));
    EXPECT_EQ(values(ITEM_BCLK).stored, 0x21u);
    EXPECT_EQ(values(ITEM_BCLK).applied, 33u);
    EXPECT_EQ(values(ITEM_VCORE).stored, 70u);
    EXPECT_EQ(values(ITEM_VCORE).applied, 70u);

    EXPECT_TRUE(applyOption(ITEM_BCLK, 0x22)) << "an unbound thread";
    EXPECT_EQ(values(ITEM_BCLK).applied, 0x22u);
}

}  // namespace
