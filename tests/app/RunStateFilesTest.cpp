// The marker and try files beside the test executable.
#include "ProgramLog.h"
#include "app/run/RunState.h"
#include "app/run/RunStateFiles.h"
#include "base/MemoLog.h"
#include "support/TestSupport.h"
#include "vcl/Handle.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace {

// The path up to the extension; the helpers below append the rest, as in ".try1". The tests look
// for what the run-state functions leave under this prefix, so it must stay the path those
// functions build their own file names from.
const std::string program = testsupport::binDir() + "app_runstate_tests";

// True for a folder as well as for a file, since only the attributes are asked for.
bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The read-only attribute goes first, because DeleteFileA fails on a read-only file.
// RemoveDirectoryA then takes away the empty folder that some tests put in a slot's place. The
// calls that do not fit what is there fail without effect, so a missing path is fine.
void removeFile(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.c_str());
}

// Collects the memo lines and the program log's texts (without their time stamps);
// the files of the program are removed before and after.
class RunStateFiles : public testing::Test {
protected:
    void SetUp() override {
        // Files left by a run that broke off would otherwise count as this test's.
        removeAll();
        previousSink_ = setMemoSink({[this](const AnsiString& line) { memo.push_back(line.str()); }, [] {}});
    }
    void TearDown() override {
        // The sink set in SetUp captures this fixture, so it must be replaced before the fixture
        // is destroyed.
        setMemoSink(previousSink_);
        removeAll();
        // The records and the current slot are globals and outlast the fixture; -1 marks a free
        // slot.
        std::fill(std::begin(tryRecord), std::end(tryRecord), -1);
        currentTry = 0;
    }

    static std::string tryFile(int slot) { return program + ".try" + std::to_string(slot); }
    static std::string tmFile() { return program + ".tm"; }
    static std::string igrFile() { return program + ".igr"; }
    static std::string logFile() { return program + ".aging.log"; }

    static std::vector<std::string> logTexts() { return programLogTexts(logFile()); }

    // Slot lengths: a file of that many bytes, -1 no file.
    static void writeTryFiles(const std::array<int, 3>& lengths) {
        // A negative length leaves the slot as it is rather than deleting its file, so callers
        // clear the slots first. What the bytes are does not matter, only their number.
        for (int i = 0; i < 3; ++i)
            if (lengths[i] >= 0) testsupport::writeFile(tryFile(i), std::string(lengths[i], 'x'));
    }
    static std::array<int, 3> tryFileLengths() {
        std::array<int, 3> lengths;
        for (int i = 0; i < 3; ++i) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            // A folder in a slot's place counts as no file, which the tests with such a folder
            // rely on. Only the low half of the size is taken, so the result holds for lengths
            // below 2 GiB.
            const bool file = GetFileAttributesExA(tryFile(i).c_str(), GetFileExInfoStandard, &data) &&
                              !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            lengths[i] = file ? static_cast<int>(data.nFileSizeLow) : -1;
        }
        return lengths;
    }
    static std::array<int, 3> records() { return {tryRecord[0], tryRecord[1], tryRecord[2]}; }
    static void setRecords(const std::array<int, 3>& values) { std::copy(values.begin(), values.end(), tryRecord); }

    std::vector<std::string> memo;

private:
    static void removeAll() {
        for (int i = 0; i < 3; ++i) removeFile(tryFile(i));
        for (const std::string& f : {tmFile(), igrFile(), logFile()}) removeFile(f);
    }
    MemoSink previousSink_;
};

// The result is 1 only for a check that finds the marker; creating and deleting give 0 whether or
// not there was something to do. IGNORE_CHECK is expected to act as FILE_CHECK does, down to the
// logged text.
struct MarkerCase {
    bool existing;
    int request;
    int result;
    const char* logged;  // TmFile's program-log line; nullptr none
    bool existsAfter;
};

// Each request on an existing (read-only, non-empty) and on a missing marker.
const MarkerCase kMarkerCases[] = {
    {true, FILE_CHECK, 1, "TmFile - FILE_CHECK", true},
    {true, FILE_DELETE, 0, "TmFile - FILE_DELETE", false},
    {true, FILE_CREATE, 0, nullptr, true},
    {false, FILE_CREATE, 0, "TmFile - FILE_CREATE", true},
    {false, FILE_DELETE, 0, nullptr, false},
    {false, FILE_CHECK, 0, nullptr, false},
    {true, IGNORE_CHECK, 1, "TmFile - FILE_CHECK", true},
};

TEST_F(RunStateFiles, MarkersAnswerEachRequestAndOnlyTheThermalOneLogs) {
    struct Marker {
        int (*operation)(int);
        std::string path;
        bool logs;
    };
    for (const Marker& marker : {Marker{TmFile, tmFile(), true}, Marker{IgnoreFile, igrFile(), false}}) {
        for (const MarkerCase& c : kMarkerCases) {
            SCOPED_TRACE(marker.path + " existing " + std::to_string(c.existing) + " request " +
                         std::to_string(c.request));
            // The log is removed for each case, so that it holds the lines of this one request
            // only.
            removeFile(logFile());
            removeFile(marker.path);
            if (c.existing) {
                testsupport::writeFile(marker.path, "x");
                SetFileAttributesA(marker.path.c_str(), FILE_ATTRIBUTE_READONLY);
            }
            // Taken after the setup and before the call, as the reference for the comparison
            // below. An existing marker is read-only in each case, so the FILE_DELETE case also
            // demands that a read-only marker can be deleted.
            const DWORD attributes = GetFileAttributesA(marker.path.c_str());
            EXPECT_EQ(marker.operation(c.request), c.result);
            EXPECT_EQ(exists(marker.path), c.existsAfter);
            if (c.existing && c.existsAfter) {
                EXPECT_EQ(testsupport::readFile(marker.path), "x") << "left untouched";
                EXPECT_EQ(GetFileAttributesA(marker.path.c_str()), attributes);
                // Together with the equal attributes above, this shows that the marker was
                // read-only and still is.
                EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
            }
            if (!c.existing && c.existsAfter) {
                EXPECT_EQ(testsupport::readFile(marker.path), "") << "created empty";
            }
            std::vector<std::string> expected;
            // For IgnoreFile the list stays empty even where the case names a text.
            if (marker.logs && c.logged) expected.push_back(c.logged);
            EXPECT_EQ(logTexts(), expected);
        }
    }
    EXPECT_TRUE(memo.empty());
}

// ReadDiscarding stands for readTries(true), which is expected to leave both the records and the
// files as they were.
enum TryOperation { Read, ReadDiscarding, Write };

struct TryCase {
    const char* name;
    std::array<int, 3> files;  // lengths before, -1 no file
    std::array<int, 3> recordsBefore;
    int current;
    TryOperation operation;
    std::array<int, 3> recordsAfter;
    std::array<int, 3> filesAfter;
};

// Reading sorts the records in descending order, free slots last, and writes them back. In "gap,
// older records" slot 0 gives 60 and slot 1 is missing, so 7 and 9 stay: {60, 7, 9} becomes {60,
// 9, 7}. That rewrite covers all slots whatever the current one is, as "sorted" shows with current
// 2. A plain write starts at the current slot: "write from slot 1" leaves the file of length 4 in
// slot 0 although its record is -1.
const TryCase kTryCases[] = {
    // Reading stops at the missing slot 1; the rewrite deletes the slot-2 file.
    {"stop at a gap", {60, -1, 45}, {-1, -1, -1}, 1, Read, {60, -1, -1}, {60, -1, -1}},
    // Records after the gap keep their values and are sorted in.
    {"gap, older records", {60, -1, 45}, {5, 7, 9}, 0, Read, {60, 9, 7}, {60, 9, 7}},
    {"sorted", {41, 57, 49}, {-1, -1, -1}, 2, Read, {57, 49, 41}, {57, 49, 41}},
    {"0 is an empty file", {0, -1, -1}, {-1, -1, -1}, 0, Read, {0, -1, -1}, {0, -1, -1}},
    {"no files", {-1, -1, -1}, {3, -1, 8}, 0, Read, {8, 3, -1}, {8, 3, -1}},
    {"discarded", {41, 57, 49}, {1, 2, 3}, 0, ReadDiscarding, {1, 2, 3}, {41, 57, 49}},
    {"write from slot 2", {1, 2, 3}, {10, 20, 30}, 2, Write, {10, 20, 30}, {1, 2, 30}},
    // A free slot deletes its file; 0 is an empty file.
    {"write from slot 0", {9, 9, 9}, {0, -1, 5}, 0, Write, {0, -1, 5}, {0, -1, 5}},
    {"write from slot 1", {4, -1, -1}, {-1, 12, -1}, 1, Write, {-1, 12, -1}, {4, 12, -1}},
};

TEST_F(RunStateFiles, TryFilesHoldTheRecordsAsLengths) {
    for (const TryCase& c : kTryCases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) removeFile(tryFile(i));
        writeTryFiles(c.files);
        setRecords(c.recordsBefore);
        currentTry = c.current;
        switch (c.operation) {
            case Read:
                readTries(false);
                break;
            case ReadDiscarding:
                readTries(true);
                break;
            case Write:
                writeTries(false);
                break;
        }
        EXPECT_EQ(records(), c.recordsAfter);
        EXPECT_EQ(tryFileLengths(), c.filesAfter);
        // Reading has to rewrite from slot 0 without leaving currentTry changed; in "sorted" it
        // must still be 2 afterwards.
        EXPECT_EQ(currentTry, c.current) << "the slot of the next step is kept";
    }
    EXPECT_TRUE(memo.empty());
}

TEST_F(RunStateFiles, TryFileThatCannotBeCreatedIsReportedAndReadsAsMissing) {
    // A file cannot be created under the name of an existing folder, so the write of this slot
    // fails.
    ASSERT_TRUE(CreateDirectoryA(tryFile(1).c_str(), nullptr)) << "a folder in place of slot 1";
    setRecords({30, 20, 10});
    currentTry = 0;
    EXPECT_FALSE(writeTries(false)) << "a record was not written";
    EXPECT_EQ(memo, std::vector<std::string>{"***** cannot write file: " + tryFile(1)});
    // The failure in slot 1 does not end the writing: slot 2 still gets its 10 bytes.
    EXPECT_EQ(tryFileLengths(), (std::array<int, 3>{30, -1, 10}));

    // The next start-up reads slot 0 only.
    RemoveDirectoryA(tryFile(1).c_str());
    // Records as before any reading. Slot 1 is now really missing, so reading stops there and the
    // rewrite deletes slot 2's file of 10 bytes.
    setRecords({-1, -1, -1});
    readTries(false);
    EXPECT_EQ(records(), (std::array<int, 3>{30, -1, -1}));
    EXPECT_EQ(tryFileLengths(), (std::array<int, 3>{30, -1, -1}));
}

TEST_F(RunStateFiles, WritingReportsWhetherEveryRecordWasWritten) {
    setRecords({30, -1, -1});
    currentTry = 0;
    EXPECT_TRUE(writeTries(false));
    ASSERT_TRUE(CreateDirectoryA(tryFile(2).c_str(), nullptr)) << "a folder in place of a free slot";
    // Record 2 is -1, so the folder that cannot be deleted as a file does not turn the result to
    // false.
    EXPECT_TRUE(writeTries(false)) << "a free slot records nothing";
    {
        // A slot held open without sharing, as another program may hold it.
        vcl::unique_hfile held(
            CreateFileA(tryFile(0).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // With share mode 0 every further attempt to open the file fails while this handle is
        // open. The inner block ends the handle's life before TearDown, which could not delete the
        // file otherwise.
        ASSERT_TRUE(held);
        EXPECT_FALSE(writeTries(false));
    }
    // Being the first line, it also shows that the folder in free slot 2 was not reported by the
    // earlier write.
    EXPECT_TRUE(memo.size() >= 1 && memo[0] == "***** cannot write file: " + tryFile(0));
}

// Lengths of 2 GiB and more are no option: they count as used tries, and the
// rewrite keeps them used (the file is extended, not filled byte by byte).
TEST_F(RunStateFiles, TryFilesOf2GiBOrMoreCountAsUsed) {
    // Moving the file pointer and setting the end there gives the file its length without writing
    // data. A failed ASSERT_TRUE leaves only the lambda, and the test goes on.
    auto extend = [](int slot, LONGLONG length) {
        vcl::unique_hfile file(CreateFileA(tryFile(slot).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER at;
        at.QuadPart = length;
        ASSERT_TRUE(file && SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
    };
    extend(0, 3LL << 30);        // 3 GiB: negative through an int
    extend(1, (4LL << 30) - 1);  // -1 through an int: a free slot
    testsupport::writeFile(tryFile(2), std::string(50, 'x'));
    currentTry = 2;
    readTries(false);
    // Both big files are capped at INT_MAX, 2147483647, and sort before 50.
    EXPECT_EQ(records(), (std::array<int, 3>{INT_MAX, INT_MAX, 50}));
    EXPECT_EQ(currentTry, 2);
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(tryFile(0).c_str(), GetFileExInfoStandard, &data));
    // The rewrite cuts slot 0 from 3221225472 bytes to 2147483647, a length that reads back as the
    // same record. Both halves of the size are joined so that a file still over 4 GiB could not
    // pass.
    EXPECT_EQ((static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, INT_MAX);
    EXPECT_TRUE(memo.empty());
}

TEST_F(RunStateFiles, LastErrorGivesTheSystemTextAsOneMemoLine) {
    // Each error code is set directly before its call, since another system call in between could
    // replace it. The expected lines carry no line break, and their wording is that of the system
    // the tests run on.
    SetLastError(ERROR_FILE_NOT_FOUND);
    logLastError();
    SetLastError(ERROR_ACCESS_DENIED);
    logLastError();
    EXPECT_EQ(memo, (std::vector<std::string>{"File not found.", "Access denied."}));
}

}  // namespace
