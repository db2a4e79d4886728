/*
 * Checks the walk over a binary firmware reply: a 12-byte head ending in an argument count, then
 * arguments made of a type, a length and data. The walk helper collects the arguments for the
 * well-formed replies, whose steps and decoded values are compared. The malformed replies are read
 * from a guarded buffer instead, so that an access past their end faults. Arguments point into the
 * reply's bytes, which must therefore outlive them.
 */
#include "firmware/ReplyReader.h"

#include "FakeDevice.h"
#include "GuardedBuffer.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// The returned arguments keep pointers into the reply, so callers hold the bytes in a named
// variable and not in a temporary.
std::vector<ReplyArgument> walk(const uint8_t* reply, size_t size,
                                ReplyReader::Count count = ReplyReader::Count::WholeWord) {
    ReplyReader reader(reply, size, count);
    std::vector<ReplyArgument> args;
    ReplyArgument arg;
    while (reader.next(arg)) args.push_back(arg);
    return args;
}

TEST(ReplyReader, StepsEightBytesUpToFourDataBytesAndLengthPlusFourBeyond) {
    const Bytes reply = fake::Reply().string("ABCD").integer(7).string("xy").buffer({1, 2, 3}).integer(9).bytes();
    const auto args = walk(reply.data(), reply.size());
    ASSERT_EQ(args.size(), 5u);
    // The terminating zero counts: "ABCD" is 5 data bytes, more than four, so the step is 5 + 4 =
    // 9 with no padding.
    EXPECT_EQ(args[1].data - args[0].data, 9);  // a string of data length 5
    EXPECT_EQ(args[2].data - args[1].data, 8);  // an integer (length 4)
    // "xy" and its zero are 3 bytes, which still take the minimum step of 8.
    EXPECT_EQ(args[3].data - args[2].data, 8);  // a string of data length 3
    // Three 32-bit words are 12 bytes, plus the 4-byte argument header.
    EXPECT_EQ(args[4].data - args[3].data, 16);
    EXPECT_EQ(args[0].text(), "ABCD");
    EXPECT_EQ(args[1].integer(), 7u);
    EXPECT_EQ(args[2].text(), "xy");
    EXPECT_TRUE(args[3].is(AcpiArgumentType::Buffer));
    EXPECT_EQ(args[4].integer(), 9u);
}

TEST(ReplyReader, LowByteCountIgnoresTheUpperBytesOfTheCountWord) {
    // 0x101 is 1 in its low byte but 257 as a whole word. The whole-word walk still yields two
    // arguments because the bytes run out there.
    const Bytes reply = fake::Reply().integer(1).integer(2).count(0x101).bytes();
    EXPECT_EQ(walk(reply.data(), reply.size(), ReplyReader::Count::LowByte).size(), 1u);
    EXPECT_EQ(walk(reply.data(), reply.size(), ReplyReader::Count::WholeWord).size(), 2u);
    const Bytes none = fake::Reply().integer(1).count(0x100).bytes();
    EXPECT_TRUE(walk(none.data(), none.size(), ReplyReader::Count::LowByte).empty());
}

TEST(ReplyReader, TextStopsAtZeroAndAtTheLimit) {
    const Bytes reply = fake::Reply().string("0123456789").raw(1, 4, {'a', 0, 'b', 'c'}).bytes();
    const auto args = walk(reply.data(), reply.size());
    ASSERT_EQ(args.size(), 2u);
    // The limit counts characters of the result, with none given up for a terminator.
    EXPECT_EQ(args[0].text(4), "0123");
    EXPECT_EQ(args[1].text(), "a");
}

struct MalformedCase {
    const char* what;
    Bytes reply;
    // Data bytes really present for the argument, which can be fewer than its stated length: 100
    // stated with 3 left gives 3.
    std::vector<size_t> available;  // per argument walked
};

class ReplyReaderMalformed : public testing::TestWithParam<MalformedCase> {};

// Each reply ends where a no-access page begins: a read past it faults.
TEST_P(ReplyReaderMalformed, WalksOnlyAsFarAsTheBytesGo) {
    const MalformedCase& c = GetParam();
    GuardedBuffer buffer(c.reply);
    ReplyReader reader(buffer.data(), buffer.size());
    std::vector<size_t> available;
    ReplyArgument arg;
    while (reader.next(arg)) {
        available.push_back(arg.available);
        uint8_t sink[64];
        // The results are dropped on purpose. These calls are made for their reads, which would
        // fault if an accessor trusted the stated length over the available bytes.
        arg.integer();
        arg.text();
        arg.copyTo(sink, sizeof sink);
        EXPECT_LE(arg.data + arg.available, buffer.data() + buffer.size());
    }
    EXPECT_EQ(available, c.available);
}

// A head that promises arguments without holding them; the cases append hand-made bytes to it with
// concat.
Bytes header(uint32_t count) {
    return fake::Reply().count(count).bytes();
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Zero lengths still step 8 bytes, so 24 zero bytes give three arguments and the walk cannot
// stall. A length of 0xFFF0 with 12 bytes left gives one argument of 12, and the walk ends there
// despite a count of 1000. Cases are named by index because gtest does not accept the spaces in
// the descriptions as test names.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyReaderMalformed,
    testing::Values(
        MalformedCase{"empty", {}, {}}, MalformedCase{"header cut short", {1, 2, 3, 4, 5, 6, 7, 8, 3, 0, 0}, {}},
        MalformedCase{"count without arguments", header(5), {}},
        MalformedCase{"huge count", fake::Reply().integer(1).string("abc").count(0xFFFFFFFF).bytes(), {4, 4}},
        MalformedCase{"argument header cut short", concat(fake::Reply().integer(1).count(2).bytes(), {1, 0}), {4}},
        MalformedCase{"string longer than the reply", concat(header(1), {1, 0, 100, 0, 'a', 'b', 'c'}), {3}},
        MalformedCase{"integer cut short", concat(header(1), {0, 0, 4, 0, 0x11, 0x22}), {2}},
        MalformedCase{"maximum length on the last argument",
                      concat(fake::Reply().integer(1).count(2).bytes(), {2, 0, 0xFF, 0xFF, 1, 2, 3, 4, 5}),
                      {4, 5}},
        MalformedCase{"zero lengths still advance", concat(header(3), Bytes(24, 0)), {0, 0, 0}},
        MalformedCase{"length that would step past the end",
                      concat(fake::Reply().raw(2, 0xFFF0, {1, 2, 3, 4}).count(1000).bytes(), Bytes(8, 0)),
                      {12}}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return std::to_string(info.index); });

TEST(ReplyReader, IntegerCutShortReadsTheBytesThatAreThere) {
    GuardedBuffer buffer(concat(header(1), {0, 0, 4, 0, 0x11, 0x22}));
    ReplyReader reader(buffer.data(), buffer.size());
    ReplyArgument arg;
    ASSERT_TRUE(reader.next(arg));
    // Little-endian, with the two absent upper bytes read as zero.
    EXPECT_EQ(arg.integer(), 0x2211u);
}

}  // namespace
