/*
 * Checks the item layer against scripted firmware: method search, item records, option counts and
 * texts, and the caches. A test adds descriptors to `firmware_`, calls the item functions, and
 * compares their results with the request log of the fake device and the captured memo lines. In
 * the item ids used here the top byte is the group whose "GGRP" list is searched, and the next
 * byte is the kind, with 0x80 as the flag for named options. So 0x03820201 is a flagged kind 2
 * item of group 3.
 */
#include "firmware/Items.h"

#include "FakeFirmware.h"
#include "GuardedBuffer.h"
#include "base/MemoLog.h"
#include "firmware/AcpiDriver.h"
#include "firmware/EvalRequest.h"
#include "firmware/ItemCatalog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::local;

// Slots have a fixed width, and `strnlen` keeps the read inside a slot whose text leaves no room
// for a zero.
std::vector<std::string> slotTexts(const char* slots, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back(slots + i * kOptionTextSlot, strnlen(slots + i * kOptionTextSlot, kOptionTextSlot));
    return out;
}

// The caches live for the whole program, so each test uses item ids of its own.
class Items : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openAcpiDevice());
        // Drops whatever opening the device has logged, so that request counts start at zero in
        // each test.
        fake::device().requests.clear();
        previousSink_ = setMemoSink({[this](const AnsiString& line) { memo_.push_back(line.str()); }, {}});
    }
    // The sink captures `this` and writes to `memo_`, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { setMemoSink(previousSink_); }

    // Asks for the count with a null buffer first, then passes a buffer of exactly that many
    // slots. Both calls must report the same count.
    std::vector<std::string> optionNames(uint32_t id) {
        const int count = getOptionNames(id, nullptr, 0);
        std::vector<char> slots(static_cast<size_t>(std::max(count, 0)) * kOptionTextSlot, '\0');
        EXPECT_EQ(getOptionNames(id, slots.data(), static_cast<uint32_t>(slots.size())), count);
        return slotTexts(slots.data(), count);
    }

    // Constructed before `SetUp` runs, so the script is in place when the device is opened.
    FakeFirmware firmware_;
    std::vector<std::string> memo_;
    MemoSink previousSink_;
};

TEST_F(Items, MethodSearchEvaluatesTheGroupsMethodsInOrderUntilTheMatch) {
    firmware_.add(3, "AAAA", numericDescriptor(0x03010001, "First", 0, 0, 0, 1, 4));
    firmware_.listOnly(3, fake::Reply().integer(0x03010011));  // not a method name: skipped
    firmware_.add(3, "BCLK", numericDescriptor(ITEM_BCLK, "BCLK Frequency", 33, 10000, 0, 100, 401));
    firmware_.add(3, "CCCC", numericDescriptor(0x03010002, "Last", 0, 0, 0, 1, 4));
    uint32_t method = 0;
    ASSERT_EQ(findItemMethod(ITEM_BCLK, &method), 0);
    EXPECT_EQ(method, methodName("BCLK"));
    const auto requests = fake::device().evalRequests();
    // One "GGRP" request, then "AAAA" and "BCLK". The integer entry causes no evaluation, and
    // "CCCC" is not reached because the search ends at the match.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method(), METHOD_GGRP);
    EXPECT_EQ(requests[0].argumentWords(), std::vector<uint32_t>{3});
    EXPECT_EQ(requests[0].outSize, kReplyBytes);
    EXPECT_EQ(requests[1].method(), methodName("AAAA"));
    EXPECT_EQ(requests[1].command(), 1u);
    // Descriptors are read into a smaller buffer than the group list.
    EXPECT_EQ(requests[1].outSize, kSmallReplyBytes);
    EXPECT_EQ(requests[2].method(), methodName("BCLK"));
    EXPECT_TRUE(isItemSupported(ITEM_BCLK));
}

TEST_F(Items, MethodSearchResults) {
    firmware_.add(3, "AAAA", numericDescriptor(0x03010001, "First", 0, 0, 0, 1, 4));
    firmware_.listOnly(3, fake::Reply().string("NONE"));  // evaluation fails: skipped
    firmware_.setGroupReply(8, fake::Reply());
    // A marker value: none of the three failing searches may write to the output. Result 3 means
    // that the group was listed but no method matched.
    uint32_t method = 0x12345678;
    EXPECT_EQ(findItemMethod(0x03019999, &method), 3);
    EXPECT_EQ(findItemMethod(0x07010001, &method), 1);  // "GGRP" of group 7 fails
    EXPECT_EQ(findItemMethod(0x08010001, &method), 2);  // group 8 lists nothing
    EXPECT_EQ(method, 0x12345678u);
    EXPECT_FALSE(isItemSupported(0x03019999));
}

TEST_F(Items, ItemInfoFillsTheRecordFromTheDescriptor) {
    firmware_.add(3, "BCLK", numericDescriptor(0x03010101, "BCLK Frequency", 33, 10000, 0, 100, 401));
    tagNEWCOMMONDATA record{};
    EXPECT_EQ(getItemInfo(0x03010101, &record), 0);
    EXPECT_EQ(record.dwMethodName, methodName("BCLK"));
    EXPECT_EQ(record.dwItemId, 0x03010101u);
    EXPECT_EQ(std::string(record.szItemName), "BCLK Frequency");
    EXPECT_EQ(record.dwElement2, 0u);
    EXPECT_EQ(record.dwDefaultValue, 33u);
    EXPECT_EQ(record.dwOptionCount, 401u);
    // A null record is refused with 1.
    EXPECT_EQ(getItemInfo(0x03010101, nullptr), 1);
}

TEST_F(Items, ItemInfoOfAnUnknownItemKeepsTheRecord) {
    firmware_.add(3, "AAAA", numericDescriptor(0x03010001, "First", 0, 0, 0, 1, 4));
    tagNEWCOMMONDATA record;
    std::memset(&record, 0xAB, sizeof record);
    // An unknown item also returns 0, so a caller can tell only from the untouched record that
    // nothing was found.
    EXPECT_EQ(getItemInfo(0x03019999, &record), 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof record, [](uint8_t b) { return b == 0xAB; }));
}

TEST_F(Items, NameOfThirtyOrMoreCharactersFillsTheWholeField) {
    const std::string name = "A very long item name that goes on and on";
    firmware_.add(3, "LONG", numericDescriptor(0x03010102, name, 0, 0, 0, 1, 4));
    tagNEWCOMMONDATA record{};
    getItemInfo(0x03010102, &record);
    // No terminating zero fits behind 30 characters, so the length is given explicitly.
    EXPECT_EQ(std::string(record.szItemName, 30), name.substr(0, 30));

    // A negative option is out of range, which forces a memo line. That line must cut the name at
    // 30 characters as well.
    getOptionName(0x03010102, -5);
    ASSERT_EQ(memo_.size(), 1u);
    EXPECT_EQ(memo_[0], " ** Wrong option number(-5) of item(0x03010102)[" + name.substr(0, 30) + "]");
}

struct CountCase {
    const char* what;
    fake::Reply descriptor;
    int count;
};

// For numeric kinds the count is element 6, plus the named count when the flag is set: 3 + 1 = 4
// for flagged kind 2. Kind 7 has two options whatever its further elements say, and kind 8 takes
// element 4. A missing count element, a flag on kind 7 or 8, and kinds 0 and 9 all give 0.
TEST_F(Items, OptionCountByKind) {
    const CountCase cases[] = {
        {"kind 1", numericDescriptor(0x03010201, "n", 0, 100, 0, 1, 401), 401},
        {"kind 6", numericDescriptor(0x03060201, "n", 0, 8, 0, 1, 50), 50},
        {"kind 1 without element 6",
         fake::Reply().integer(0x03010201).string("n").integer(0).integer(0).integer(100).integer(1), 0},
        {"flagged kind 2", numericDescriptor(0x03820201, "n", 0, 1100, 0, 5, 3, {"Auto"}), 4},
        {"kind 7", fake::Reply().integer(0x03070201).string("n").integer(0).integer(1).integer(99).integer(99), 2},
        {"kind 8", listDescriptor(0x03080201, "n", {"a", "b", "c"}), 3},
        {"kind 8 without element 4", fake::Reply().integer(0x03080201).string("n").integer(0).integer(0), 0},
        {"flagged kind 7", fake::Reply().integer(0x03870201).string("n").integer(0).integer(0), 0},
        {"flagged kind 8", listDescriptor(0x03880201, "n", {"a", "b"}), 0},
        {"kind 0", numericDescriptor(0x03000201, "n", 0, 100, 0, 1, 401), 0},
        {"kind 9", numericDescriptor(0x03090201, "n", 0, 100, 0, 1, 401), 0},
        {"no descriptor", fake::Reply(), 0},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round replaces the descriptor behind the same name, so `getOptionCount` has to
        // evaluate the method anew instead of remembering an earlier count.
        firmware_.add(3, "CNTx", c.descriptor);
        EXPECT_EQ(getOptionCount(methodName("CNTx")), c.count);
    }
    EXPECT_EQ(getOptionCount(methodName("NONE")), 0);  // the evaluation fails
}

TEST_F(Items, OptionTextsByKind) {
    // Named texts come before the numeric ones, so option 0 is "Auto" and option 1 is the base.
    // The values are 1100, 1105 and 1110, shown in thousandths.
    firmware_.add(3, "VOLT", numericDescriptor(0x03820301, "Voltage", 0, 1100, 0, 5, 3, {"Auto"}));
    firmware_.add(3, "TWO_",
                  fake::Reply().integer(0x03070301).string("Switch").integer(0).integer(1).string("On").string("Off"));
    firmware_.add(3, "DRAM", listDescriptor(0x03080301, "Memory", {"DDR3-1066", "DDR3-1333", "DDR3-1600"}));
    firmware_.add(3, "RATI", numericDescriptor(0x03060301, "Ratio", 0, 8, 0, 1, 3));
    // Here the exponent -2 places the decimal point: 125 reads as 1.25, and one step of 25 makes
    // it 1.50.
    firmware_.add(3, "VREF", numericDescriptor(0x03040301, "Ref", 0, 125, -2, 25, 2));
    firmware_.add(3, "KND9", numericDescriptor(0x03090301, "Nine", 0, 125, 0, 25, 2));

    EXPECT_EQ(optionNames(0x03820301),
              (std::vector<std::string>{"Auto", local("1.100"), local("1.105"), local("1.110")}));
    // Kind 7 has fixed texts. The "On" and "Off" of the descriptor are not used.
    EXPECT_EQ(optionNames(0x03070301), (std::vector<std::string>{"Disable", "Enable"}));
    EXPECT_EQ(optionNames(0x03080301), (std::vector<std::string>{"DDR3-1066", "DDR3-1333", "DDR3-1600"}));
    EXPECT_EQ(optionNames(0x03060301), (std::vector<std::string>{"8", "9", "10"}));
    EXPECT_EQ(optionNames(0x03040301), (std::vector<std::string>{local("1.25"), local("1.50")}));
    EXPECT_TRUE(optionNames(0x03090301).empty());
    EXPECT_EQ(getOptionNames(0x03019999, nullptr, 0), 0);  // not found
}

TEST_F(Items, OptionTextsNeedRoomForEverySlot) {
    firmware_.add(3, "VOLT", numericDescriptor(0x03820401, "Voltage", 0, 1100, 0, 5, 3, {"Auto"}));
    ASSERT_EQ(getOptionNames(0x03820401, nullptr, 0), 4);
    // One byte less than four slots. The call must return -1 and leave the buffer as it was, not
    // fill the slots that would fit. The guard page makes a write past the end fault.
    GuardedBuffer shortBuffer(4 * kOptionTextSlot - 1);
    std::memset(shortBuffer.data(), 0x5A, shortBuffer.size());
    EXPECT_EQ(getOptionNames(0x03820401, reinterpret_cast<char*>(shortBuffer.data()), 4 * kOptionTextSlot - 1), -1);
    EXPECT_TRUE(
        std::all_of(shortBuffer.data(), shortBuffer.data() + shortBuffer.size(), [](uint8_t b) { return b == 0x5A; }));
    // With exactly enough room the call succeeds, and the last slot ends at the guard page.
    GuardedBuffer exact(4 * kOptionTextSlot);
    ASSERT_EQ(getOptionNames(0x03820401, reinterpret_cast<char*>(exact.data()), 4 * kOptionTextSlot), 4);
    EXPECT_EQ(slotTexts(reinterpret_cast<char*>(exact.data()), 4)[3], local("1.110"));
}

TEST_F(Items, OutOfRangeOptionWritesTheMemoLineAndGivesTheNumber) {
    firmware_.add(3, "BCLK", numericDescriptor(ITEM_BCLK, "BCLK Frequency", 33, 10000, 0, 100, 401));
    EXPECT_EQ(getOptionName(ITEM_BCLK, -1), "-1");
    EXPECT_EQ(getOptionName(ITEM_BCLK, 401), "401");
    // Each bad option writes its own line, with the number as passed and the id in hexadecimal.
    // The valid options run from 0 to 400.
    EXPECT_EQ(memo_, (std::vector<std::string>{" ** Wrong option number(-1) of item(0x03010011)[BCLK Frequency]",
                                               " ** Wrong option number(401) of item(0x03010011)[BCLK Frequency]"}));
    // 10000 + 33 x 100 = 13300, shown in hundredths as 133.00.
    EXPECT_EQ(getOptionName(ITEM_BCLK, 33), local("133.00"));
    EXPECT_EQ(getOptionName(ITEM_BCLK, 400), local("500.00"));
}

TEST_F(Items, OptionNamesAreReadOnceAndThenServedFromTheCaches) {
    firmware_.add(3, "CLK2", numericDescriptor(0x03010501, "Clock", 0, 10000, 0, 100, 401));
    EXPECT_EQ(getOptionName(0x03010501, 33), local("133.00"));
    // The first lookup has loaded the item. Other options, and even the refusal of option 500,
    // must then need no request at all.
    const size_t requests = firmware_.requestCount();
    EXPECT_EQ(getOptionName(0x03010501, 0), local("100.00"));
    EXPECT_EQ(getOptionName(0x03010501, 500), "500");
    EXPECT_EQ(firmware_.requestCount(), requests);
}

TEST_F(Items, UnknownItemReadsAsOptionZeroAndNamesItsNumbers) {
    firmware_.add(3, "AAAA", numericDescriptor(0x03010001, "First", 0, 0, 0, 1, 4));
    EXPECT_EQ(getCurrentOption(0x03010601), 0u);
    EXPECT_EQ(getOptionName(0x03010601, 2), "2");
    // No name is known for the item, so the brackets stay empty.
    EXPECT_EQ(memo_, std::vector<std::string>{" ** Wrong option number(2) of item(0x03010601)[]"});
}

// The base comes back with its exponent still in the top byte: 1333 is 0x535, and exponent -1 adds
// 0xFF000000. Flagged, list and unknown items give base 0 and step 0, and the return value is 0 in
// every case, so it does not tell them apart.
TEST_F(Items, ItemRangeGivesTheWholeBaseWordForUnflaggedNumericKinds) {
    firmware_.add(3, "RNG1", numericDescriptor(0x03010701, "r", 0, 1333, -1, 1, 10));
    firmware_.add(3, "RNG2", numericDescriptor(0x03810701, "r", 0, 1333, -1, 1, 10, {"Auto"}));
    firmware_.add(3, "RNG3", listDescriptor(0x03080701, "r", {"a"}));
    uint32_t base = 1;
    int32_t step = 1;
    EXPECT_EQ(getItemRange(0x03010701, base, step), 0);
    EXPECT_EQ(base, 0xFF000535u);
    EXPECT_EQ(step, 1);
    for (uint32_t id : {0x03810701u, 0x03080701u, 0x03019999u}) {
        // Set to nonzero values before each call, so the zeros checked below must have been
        // written by it.
        base = 1;
        step = 1;
        EXPECT_EQ(getItemRange(id, base, step), 0);
        EXPECT_EQ(base, 0u) << std::hex << id;
        EXPECT_EQ(step, 0) << std::hex << id;
    }
}

TEST_F(Items, ItemOptionTextChangesOnlyThroughCacheItemText) {
    firmware_.add(3, "CLK3", numericDescriptor(0x03010801, "Clock", 0, 10000, 0, 100, 401));
    firmware_.setValue(0x03010801, 33);
    // Before the first `cacheItemText` the text is empty, although the firmware already has a
    // value.
    EXPECT_EQ(itemOptionText(0x03010801), "");
    cacheItemText(0x03010801);
    EXPECT_EQ(itemOptionText(0x03010801), local("133.00"));
    firmware_.setValue(0x03010801, 34);
    // The firmware has moved on to option 34, but the cached text stays until it is refreshed.
    EXPECT_EQ(itemOptionText(0x03010801), local("133.00"));
    cacheItemText(0x03010801);
    EXPECT_EQ(itemOptionText(0x03010801), local("134.00"));
    EXPECT_EQ(getCurrentOption(0x03010801), 34u);
}

// Replies whose counts or lengths run past their end: the walks stop at the
// returned bytes, so the poison the fake device writes after them never shows.
TEST_F(Items, MalformedRepliesAreWalkedOnlyAsFarAsTheyGo) {
    // A group that claims far more methods than it lists, the last one cut short.
    firmware_.setGroupReply(4, fake::Reply().string("GOOD").raw(1, 200, {'B', 'A'}).count(100000));
    // Added through group 5, so that "GOOD" gets its descriptor without another entry in the
    // malformed list of group 4.
    firmware_.add(5, "GOOD", numericDescriptor(0x04010001, "Good", 0, 0, 0, 1, 2));
    // The search reaches the end of the list and reports no match. A null method pointer is
    // accepted.
    EXPECT_EQ(findItemMethod(0x04019999, nullptr), 3);
    // "BA" is still evaluated from the two letters present, although its entry states 200 bytes.
    // It has no descriptor, so that evaluation fails and the walk ends there.
    EXPECT_EQ(fake::device().evalRequests().size(), 3u);  // "GGRP", "GOOD" and "BA"
    EXPECT_FALSE(firmware_.poisonEvaluated());

    // A list that claims five texts and 50 elements but holds two.
    firmware_.add(3, "LSTB",
                  fake::Reply()
                      .integer(0x03080902)
                      .string("List")
                      .integer(0)
                      .integer(0)
                      .integer(5)
                      .string("a")
                      .string("b")
                      .count(50));
    EXPECT_EQ(getOptionName(0x03080902, 1), "b");
    // Options 2 and 4 lie within the stated five, so they count as valid, but no text stands
    // behind them. The result is an empty string and not the option number.
    EXPECT_EQ(getOptionName(0x03080902, 2), "");
    EXPECT_EQ(getOptionName(0x03080902, 4), "");

    // A descriptor cut inside its name.
    firmware_.add(3, "CUTN", fake::Reply().integer(0x03010903).string("Base clock").truncate(12 + 8 + 4 + 3));
    // The reply ends after its 12-byte head, the 8-byte id argument, the 4-byte string head and
    // three characters, which leaves "Bas". The count element is gone, so the option count reads
    // 0.
    tagNEWCOMMONDATA record{};
    getItemInfo(0x03010903, &record);
    EXPECT_EQ(std::string(record.szItemName), "Bas");
    EXPECT_EQ(record.dwOptionCount, 0u);

    // A flagged item claiming three named texts with one present.
    firmware_.add(3, "FLAG", numericDescriptor(0x03820904, "Flag", 0, 1100, 0, 5, 3, {"Auto"}).count(20));
    // `count(20)` raises only the argument count in the head. The descriptor still describes one
    // named and three numeric options, so option 3 is 1100 + 2 x 5 = 1110.
    EXPECT_EQ(getOptionName(0x03820904, 0), "Auto");
    EXPECT_EQ(getOptionName(0x03820904, 1), local("1.100"));
    EXPECT_EQ(getOptionName(0x03820904, 3), local("1.110"));

    // Absurd option counts.
    firmware_.add(3, "HUGE", numericDescriptor(0x03010905, "Huge", 0, 0, 0, 1, 0x7FFFFFFF));
    // Option 5 is below the stated count, yet its text is empty. A count of 0xFFFFFFFF gives an
    // empty text for option 0 too.
    EXPECT_EQ(getOptionName(0x03010905, 5), "");
    firmware_.add(3, "NEGA", numericDescriptor(0x03010906, "Negative", 0, 0, 0, 1, 0xFFFFFFFF));
    EXPECT_EQ(getOptionName(0x03010906, 0), "");

    // Reads the complete lists of two malformed items and looks for poison in any text. The check
    // after it covers every method evaluated since the start of the test.
    for (uint32_t id : {0x03080902u, 0x03820904u})
        for (const std::string& text : optionNames(id)) EXPECT_EQ(text.find("XX"), std::string::npos) << text;
    EXPECT_FALSE(firmware_.poisonEvaluated());
}

}  // namespace
