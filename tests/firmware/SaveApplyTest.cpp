// Saving options on the scripted fake device: long names and failing writes.
#include "firmware/SaveApply.h"

#include "FakeFirmware.h"
#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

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
