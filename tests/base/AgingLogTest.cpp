/*
 * Tests log writing at two levels. appendLogLine takes its path and time as arguments, so whole
 * files can be compared byte for byte; agingLog chooses its own file and time stamp, so its lines
 * are matched by pattern. The fixture removes that one shared file around each test, because lines
 * are appended and would otherwise carry over into the next count.
 */
#include "base/AgingLog.h"
#include "base/ProgramFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The year is fixed because the expected lines show only month to second.
SYSTEMTIME at(WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

// Each piece ends at a CR LF, and text after the last one fails the expectation instead of
// becoming a line. For "a\r\nb\r\n", start moves from 0 to 3 to 6, which is the size. An empty
// string gives no lines and passes.
std::vector<std::string> splitCrLf(const std::string& s) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = s.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(s.substr(start, end - start));
    EXPECT_EQ(start, s.size()) << "text after the last line end";
    return lines;
}

TEST(AppendLogLine, WritesTimeStampedLinesByteForByte) {
    testsupport::TempDir dir;
    std::string path = dir.file("x.aging.log");
    ASSERT_TRUE(appendLogLine(path.c_str(), at(3, 7, 4, 5, 9), "start do pellam....."));
    ASSERT_TRUE(appendLogLine(path.c_str(), at(12, 31, 23, 59, 59), ""));
    // A lone \n inside the text comes out as \r\n, and the continuation gets no stamp of its own.
    ASSERT_TRUE(appendLogLine(path.c_str(), at(1, 1, 0, 0, 0), "aging restart for next test...\nend cycle..."));
    // Percent signs must come out unchanged, so the text may not be used as a format string.
    ASSERT_TRUE(appendLogLine(path.c_str(), at(1, 1, 0, 0, 0), "100% %s %d"));
    EXPECT_EQ(testsupport::readFile(path),
              "03-07 04:05:09 - start do pellam.....\r\n"
              "12-31 23:59:59 - \r\n"
              "01-01 00:00:00 - aging restart for next test...\r\nend cycle...\r\n"
              "01-01 00:00:00 - 100% %s %d\r\n");
}

TEST(AppendLogLine, AppendsToWhatIsThere) {
    testsupport::TempDir dir;
    std::string path = dir.file("x.aging.log");
    testsupport::writeFile(path, "old line\r\n");
    ASSERT_TRUE(appendLogLine(path.c_str(), at(5, 6, 7, 8, 9), "new"));
    EXPECT_EQ(testsupport::readFile(path), "old line\r\n05-06 07:08:09 - new\r\n");
}

TEST(AppendLogLine, FileThatCannotBeOpenedDropsTheLine) {
    testsupport::TempDir dir;
    EXPECT_FALSE(appendLogLine(dir.file("missing\\x.aging.log").c_str(), at(1, 2, 3, 4, 5), "lost"));
    // A folder in the file's place cannot be opened either.
    std::string blocker = dir.file("blocked.aging.log");
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    EXPECT_FALSE(appendLogLine(blocker.c_str(), at(1, 2, 3, 4, 5), "lost"));
}

class AgingLogFile : public testing::Test {
protected:
    // The result is ignored, since the file is normally absent here.
    void SetUp() override { DeleteFileA(path.c_str()); }
    void TearDown() override { DeleteFileA(path.c_str()); }
    std::string path = programFileName(".aging.log").str();
};

TEST_F(AgingLogFile, LiesBesideTheExecutableNamedAfterIt) {
    EXPECT_EQ(path, testsupport::binDir() + "base_log_tests.aging.log");
    EXPECT_EQ(programFolder().str(), testsupport::binDir());
}

TEST_F(AgingLogFile, IsCreatedByTheFirstLineAndKeepsCallOrder) {
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    traceLog("trace text");
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << "traceLog writes nothing";
    agingLog("first");
    agingLog("second");
    std::vector<std::string> lines = splitCrLf(testsupport::readFile(path));
    // An assertion, because lines[0] and lines[1] are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    std::regex stamp(R"((\d\d-\d\d \d\d:\d\d:\d\d) - (.*))");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(lines[0], a, stamp)) << lines[0];
    ASSERT_TRUE(std::regex_match(lines[1], b, stamp)) << lines[1];
    EXPECT_EQ(a[2], "first");
    EXPECT_EQ(b[2], "second");
    // Zero-padded fields from month down to second make string order the time order within a year.
    // Equal stamps are allowed, as both lines can fall in the same second.
    EXPECT_LE(a[1].str(), b[1].str());
}

TEST_F(AgingLogFile, LinesFromSeveralThreadsArriveWhole) {
    constexpr int threads = 8, perThread = 150;
    // Long lines make a write that is split or mixed with another thread's show up as a broken
    // pattern or a wrong x count.
    const std::string padding(300, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t, &padding] {
            for (int i = 0; i < perThread; ++i)
                agingLog(AnsiString("t" + std::to_string(t) + " n" + std::to_string(i) + " " + padding));
        });
    for (auto& w : workers) w.join();

    std::vector<std::string> lines = splitCrLf(testsupport::readFile(path));
    ASSERT_EQ(lines.size(), size_t(threads * perThread));
    std::regex line(R"(\d\d-\d\d \d\d:\d\d:\d\d - t(\d+) n(\d+) (x+))");
    // The n expected next from each thread. Lines of different threads may mix freely, but those
    // of one thread must run 0, 1, 2 and so on; with 8 * 150 = 1200 lines in all, a lost or
    // doubled line shows too.
    std::vector<int> next(threads, 0);
    for (const std::string& l : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        ASSERT_EQ(m[3].length(), 300) << l;
        int t = std::stoi(m[1]);
        EXPECT_EQ(std::stoi(m[2]), next[t]++) << "thread " << t << " out of order";
    }
}

}  // namespace
