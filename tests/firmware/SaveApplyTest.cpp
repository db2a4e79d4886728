// Saving options on the scripted fake device: long names and failing writes; tuning
// lists cut short and items that cannot be read.
#include "firmware/SaveApply.h"

#include "FakeFirmware.h"
#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "firmware/ItemCatalog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class SaveOption : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(openAcpiDevice());
        DeleteFileA(logPath_.c_str());
        previousSink_ = setMemoSink({[this](const AnsiString& line) { memo_.push_back(line.str()); }, {}});
    }
    void TearDown() override {
        setMemoSink(previousSink_);
        fake::device() = fake::FakeDevice();
    }

    // The program log's text after the "MM-DD HH:NN:SS - " time of each line.
    std::string logText() const {
        const std::string text = testsupport::readFile(logPath_);
        return text.size() > 17 ? text.substr(17) : text;
    }

    std::string logPath_ = programFileName(".aging.log").str();
    std::vector<std::string> memo_;
    MemoSink previousSink_;
};

TEST_F(SaveOption, NameOfThirtyOrMoreCharactersPrintsItsFirstThirty) {
    FakeFirmware firmware;
    const std::string name = "A very long item name that goes on and on";
    firmware.add(3, "LONG", numericDescriptor(0x03060201, name, 0, 0, 0, 1, 4));
    EXPECT_TRUE(saveOption(0x03060201, 2));
    const std::string line = "### Save " + name.substr(0, 30) + "(0x03060201), value: 2(2h)";
    EXPECT_EQ(memo_, std::vector<std::string>({line}));
    EXPECT_EQ(logText(), line + "\r\n");
}

// A device that fails every request: the item has no name and no options, and
// the write fails after both lines were written.
TEST_F(SaveOption, FailedWriteReturnsFalseAfterTheLines) {
    fake::device().answer = [](const fake::Request&) {
        fake::Answer failed;
        failed.ok = false;
        failed.error = ERROR_GEN_FAILURE;
        return failed;
    };
    EXPECT_FALSE(saveOption(0x03060202, 3));
    const std::string wrong = " ** Wrong option number(3) of item(0x03060202)[]";
    const std::string line = "### Save (0x03060202), value: 3(3h)";
    EXPECT_EQ(memo_, std::vector<std::string>({wrong, line, wrong}));
    EXPECT_EQ(logText(), line + "\r\n");
    const size_t requests = fake::device().requests.size();
    EXPECT_TRUE(applyOption(0x03060202, 3)) << "applying reports success whatever the firmware did";
    EXPECT_GT(fake::device().requests.size(), requests);
}

}  // namespace

namespace {

constexpr uint32_t kItemA = 0x03020012;
constexpr uint32_t kItemB = 0x03020015;

// A device whose items all read option 1 but `unreadable`, whose "GITM" answers that it
// is not valid; the tuning list request answers `list`; every write goes through.
class TuningLists : public SaveOption {
protected:
    void SetUp() override {
        SaveOption::SetUp();
        clearFlags();
    }

    static void clearFlags() {
        clearItemNotSaveVoltageCmos(kItemA);
        clearItemNotSaveVoltageCmos(kItemB);
    }

    void answer(const fake::Reply& list, uint32_t unreadable = 0) {
        fake::device().answer = [list = list.bytes(), unreadable](const fake::Request& r) {
            const std::vector<uint32_t> words = r.argumentWords();
            if (r.method() == METHOD_GITM && words.size() == 2) return fake::Answer{true, 0, list};
            if (r.method() == METHOD_GITM && words.size() == 1)
                return fake::Answer{true, 0, fake::Reply().buffer({words[0] == unreadable ? 0u : 1u, 1}).bytes()};
            if (r.method() == METHOD_SITM) return fake::Answer{true, 0, fake::Reply().buffer({1, 0}).bytes()};
            return fake::Answer{false, ERROR_FILE_NOT_FOUND, {}};
        };
    }

    static size_t writes() {
        size_t n = 0;
        for (const fake::Request& r : fake::device().evalRequests()) n += r.method() == METHOD_SITM;
        return n;
    }

    // The list of 2660 MHz stored and applied as a tuning step and a run start would.
    static int useList(TuningList& list) {
        const int result = getTuningTable(2660, &list, ITEM_TUNING_TABLE);
        SaveTuning(list, false, false);
        DoTuning(list, false);
        SaveTuning(list, true, true);
        return result;
    }

    // {mhz, pair count}, {A, 5}, {B, 7}, the end pair: 32 bytes of data after the
    // reply's 12-byte head and the argument's 4-byte one.
    const std::vector<uint32_t> words_ = {2660, 2, kItemA, 5, kItemB, 7, kTuningListEnd, 0};
    static constexpr size_t kDataAt = 16;
};

// A reply cut short inside a pair, inside an item id, after a whole pair or inside the
// end pair, or a buffer that states a length ending inside a pair: the list has no
// whole end pair, so it is refused with a log line, becomes the empty list, and no
// write reaches the firmware. The whole reply is used (stored and applied).
TEST_F(TuningLists, ACutListIsRefusedAndNothingIsWritten) {
    std::vector<uint8_t> data;
    for (uint32_t w : words_)
        data.insert(data.end(), {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)});
    const struct {
        const char* name;
        fake::Reply reply;
    } cases[] = {
        {"inside an option", fake::Reply().buffer(words_).truncate(kDataAt + 22)},
        {"after an item id", fake::Reply().buffer(words_).truncate(kDataAt + 20)},
        {"inside an item id", fake::Reply().buffer(words_).truncate(kDataAt + 18)},
        {"after a whole pair", fake::Reply().buffer(words_).truncate(kDataAt + 24)},
        {"inside the end pair", fake::Reply().buffer(words_).truncate(kDataAt + 28)},
        {"a stated length inside a pair",
         fake::Reply().raw(2, 22, std::vector<uint8_t>(data.begin(), data.begin() + 22))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(logPath_.c_str());
        answer(c.reply);
        fake::device().requests.clear();
        TuningList list{};
        EXPECT_EQ(useList(list), 2);
        EXPECT_EQ(writes(), 0u);
        EXPECT_EQ(list.pairs[0].itemId, kTuningListEnd);
        EXPECT_EQ(logText().substr(0, logText().find("\r\n")),
                  "### getTuningTable - 2660 MHz: no end pair in the reply, list refused..");
    }

    clearFlags();
    answer(fake::Reply().buffer(words_));
    fake::device().requests.clear();
    TuningList list{};
    EXPECT_EQ(useList(list), 0);
    EXPECT_EQ(writes(), 6u) << "each item stored, applied and stored at its current option";
}

// An item whose current option cannot be read is neither applied nor stored where its
// current option counts; the other items are.
TEST_F(TuningLists, AnUnreadableItemIsSkipped) {
    answer(fake::Reply().buffer(words_), kItemB);
    TuningList list{};
    ASSERT_EQ(getTuningTable(2660, &list, ITEM_TUNING_TABLE), 0);
    for (const auto& call :
         std::vector<std::function<void()>>{[&] { DoTuning(list, false); }, [&] { SaveTuning(list, true, true); }}) {
        fake::device().requests.clear();
        call();
        std::vector<uint32_t> written;
        for (const fake::Request& r : fake::device().evalRequests())
            if (r.method() == METHOD_SITM) written.push_back(r.argumentWords()[0]);
        EXPECT_EQ(written, std::vector<uint32_t>({kItemA}));
    }
    const std::string log = logText();
    EXPECT_NE(log.find("### DoTuning - (0x03020015), value: 7(7h) - current unreadable, not apply.."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("### SaveTuning - (0x03020015), value: 7(7h) - current unreadable, not save.."),
              std::string::npos)
        << log;
}

}  // namespace
