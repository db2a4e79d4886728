// The snapshot file against the simulated board.
#include "app/run/SnapshotFile.h"
#include "firmware/ItemCatalog.h"
#include "support/BoardFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The board's current options: the voltages of its 2,660 MHz list away from the
// options the list gives (VCORE 70, VTT 5, IOH 0, DRAM 0, PLL 0), memory frequency
// 3, base clock 40.
class Snapshot : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // One board serves the whole suite. Its options are set here once and the tests only read
        // them, so they can run in any order.
        board_ = std::make_unique<testsupport::BoardFixture>();
        board_->reset();
        ASSERT_TRUE(board_->openDevice());
        board_->setOptions({{0x03020012, 75},
                            {0x03020015, 9},
                            {0x03020016, 4},
                            {0x03020032, 12},
                            {0x03820033, 3},
                            {0x03080031, 3},
                            {0x03010011, 40}});
    }
    static void TearDownTestSuite() { board_.reset(); }

    inline static std::unique_ptr<testsupport::BoardFixture> board_;
};

// Reads the 32-bit word at a word index, low byte first: 12 00 02 03 gives 0x03020012. The top
// byte is cast before the shift, because 0x80 or more shifted by 24 would not fit an int.
uint32_t word(const std::vector<uint8_t>& bytes, size_t index) {
    const uint8_t* p = &bytes.at(4 * index);
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Thursday, 29 February 2024, 13:45:59.999.
const SYSTEMTIME kTime = {2024, 2, 4, 29, 13, 45, 59, 999};
// The eight 16-bit fields of kTime in their order, low byte first: 2024 is 0x07E8, so E8 07, and
// 999 is 0x03E7, so E7 03.
const std::vector<uint8_t> kTimeBytes = {0xE8, 0x07, 0x02, 0x00, 0x04, 0x00, 0x1D, 0x00,
                                         0x0D, 0x00, 0x2D, 0x00, 0x3B, 0x00, 0xE7, 0x03};

void expectZerosFrom(const std::vector<uint8_t>& record, size_t offset) {
    for (size_t i = offset; i < record.size(); ++i) ASSERT_EQ(record[i], 0) << "byte " << i;
}

TEST_F(Snapshot, EmptyListGivesTheMemoryAndClockPairsFirst) {
    TuningList list{};
    list.pairs[0] = {kTuningListEnd, 0};
    list.pairs[1] = {0x03020012, 1};  // after the end: not read
    std::vector<uint8_t> record = snapshotRecord(list, kTime);
    ASSERT_EQ(record.size(), 4096u);
    // Five words take 20 bytes, so the time fills bytes 20 to 35 and the zeros start at 36.
    const uint32_t words[] = {0x03080031, 3, 0x03010011, 40, 0xFFFFFFFF};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(word(record, i), words[i]) << "word " << i;
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 20, record.begin() + 36), kTimeBytes);
    expectZerosFrom(record, 36);
}

// The limit follows from the record size: 507 pairs take 4056 bytes, the two fixed pairs and the
// end word 20, the time 16, together 4092 of 4096. One more pair of 8 bytes would not fit.
TEST_F(Snapshot, FullListStopsAt507Pairs) {
    TuningList list{};
    const uint32_t items[] = {0x03020012, 0x03820033, 0x03010011};  // current 75, 3, 40
    const uint32_t current[] = {75, 3, 40};
    // The option 100 is no item's current one, so finding it in the record would mean that the
    // list's option was copied instead of the board's. Repeated items are kept, and 0x03010011
    // appears again in the tail.
    for (size_t i = 0; i < 512; ++i) list.pairs[i] = {items[i % 3], 100};  // no end pair at all
    std::vector<uint8_t> record = snapshotRecord(list, kTime);
    ASSERT_EQ(record.size(), 4096u);
    for (size_t i = 0; i < 507; ++i) {
        ASSERT_EQ(word(record, 2 * i), items[i % 3]) << "pair " << i;
        ASSERT_EQ(word(record, 2 * i + 1), current[i % 3]) << "pair " << i;
    }
    const uint32_t tail[] = {0x03080031, 3, 0x03010011, 40, 0xFFFFFFFF};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(word(record, 1014 + i), tail[i]) << "word " << 1014 + i;
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 4076, record.begin() + 4092), kTimeBytes);
    expectZerosFrom(record, 4092);
}

// The board's list for 2,660 MHz: VCORE, VTT, IOH, DRAM voltage, PLL.
TEST_F(Snapshot, FileHoldsTheBoardsListWithCurrentOptionsAndTheTimeNow) {
    testsupport::TempDir dir;
    const std::string path = dir.file("p.sav");
    // Longer than a record, so writing over the start without cutting the file would leave 5000
    // bytes. The read-only attribute must not stop the writing either.
    testsupport::writeFile(path, std::string(5000, 'x'));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    SYSTEMTIME before;
    GetLocalTime(&before);
    writeSnapshotFile(path.c_str());

    std::vector<uint8_t> record = bytesOf(testsupport::readFile(path));
    ASSERT_EQ(record.size(), 4096u) << "replaced whole";
    const uint32_t words[] = {0x03020012, 75, 0x03020015, 9, 0x03020016, 4,  0x03020032, 12,
                              0x03820033, 3,  0x03080031, 3, 0x03010011, 40, 0xFFFFFFFF};
    for (size_t i = 0; i < 15; ++i) EXPECT_EQ(word(record, i), words[i]) << "word " << i;

    SYSTEMTIME written;
    // The 15 words before it take 60 bytes, and its own 16 bytes end at 76, where the zeros start.
    std::memcpy(&written, &record[60], sizeof written);
    FILETIME a, b;
    ASSERT_TRUE(SystemTimeToFileTime(&before, &a));
    ASSERT_TRUE(SystemTimeToFileTime(&written, &b)) << "a valid local time";
    // A FILETIME counts steps of 100 ns, so 10000 of them are 1 ms. Both times are local ones
    // converted as if they were UTC, which shifts them alike and leaves the difference right.
    const long long ms = (static_cast<long long>(ULARGE_INTEGER{{b.dwLowDateTime, b.dwHighDateTime}}.QuadPart) -
                          static_cast<long long>(ULARGE_INTEGER{{a.dwLowDateTime, a.dwHighDateTime}}.QuadPart)) /
                         10000;
    EXPECT_LT(std::llabs(ms), 1000) << "the time of the writing";
    // Compared separately, because SystemTimeToFileTime ignores the day of the week.
    EXPECT_EQ(written.wDayOfWeek, before.wDayOfWeek);
    expectZerosFrom(record, 76);
}

}  // namespace
