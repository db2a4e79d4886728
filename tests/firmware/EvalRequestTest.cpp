/*
 * Checks the bytes of the evaluation requests without any device. Words are first packed into an
 * argument record, and the record then goes into a request in one of two layouts: inline, with its
 * bytes at the end, or as a 32-bit address in their place. A method without arguments uses a
 * shorter form with another command number.
 */
#include "firmware/EvalRequest.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Stored little-endian, the number then reads as the name in memory: 'G' is 0x47, the lowest byte
// of 0x4D544947.
TEST(EvalRequest, MethodNameHasTheFirstCharacterInTheLowestByte) {
    EXPECT_EQ(METHOD_GITM, 0x4D544947u);
    EXPECT_EQ(METHOD_SITM, 0x4D544953u);
    EXPECT_EQ(METHOD_GGRP, 0x50524747u);
}

TEST(EvalRequest, WithoutArgumentsIsTwentyBytesOfCommandOne) {
    EXPECT_EQ(buildEvalRequest(METHOD_GGRP),
              (Bytes{1, 0, 0, 0, 'G', 'G', 'R', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// One set of words with the record expected from it and both requests built around that record.
struct LayoutCase {
    const char* what;
    uint32_t method;
    std::vector<uint32_t> words;
    uint32_t argumentSize;
    Bytes record;
    Bytes inlineRequest;
    Bytes addressRequest;  // with the record at address 0x12345678
};

class EvalRequestLayout : public testing::TestWithParam<LayoutCase> {};

// Both layouts are built from the same record, so they may differ only after the size field, which
// is the record's size in either case.
TEST_P(EvalRequestLayout, BothLayoutsByteForByte) {
    const LayoutCase& c = GetParam();
    const Bytes record = buildArgumentRecord(c.words.data(), c.words.size());
    EXPECT_EQ(record, c.record);
    EXPECT_EQ(argumentSize(record), c.argumentSize);
    EXPECT_EQ(buildEvalRequestInline(c.method, record), c.inlineRequest);
    EXPECT_EQ(buildEvalRequestAddress(c.method, argumentSize(record), 0x12345678), c.addressRequest);
}

// A record starts with two 16-bit numbers, the type 2 and the length of the data, so two words
// give a length of 8 and a size of 12. With arguments the command is 4, not 1. The tests are named
// by index, because test names cannot hold the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Calls, EvalRequestLayout,
    testing::Values(LayoutCase{"GITM of one item",
                               METHOD_GITM,
                               {0x03010011},
                               8,
                               {2, 0, 4, 0, 0x11, 0x00, 0x01, 0x03},
                               {4, 0, 0, 0, 'G', 'I', 'T', 'M', 1,    0,    0,    0,
                                8, 0, 0, 0, 2,   0,   4,   0,   0x11, 0x00, 0x01, 0x03},
                               {4, 0, 0, 0, 'G', 'I', 'T', 'M', 1, 0, 0, 0, 8, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}},
                    LayoutCase{"GITM of a tuning list",
                               METHOD_GITM,
                               {0x05080003, 3400},
                               12,
                               {2, 0, 8, 0, 0x03, 0x00, 0x08, 0x05, 0x48, 0x0D, 0, 0},
                               {4, 0, 0, 0, 'G', 'I', 'T',  'M',  1,    0,    0,    0,    12, 0,
                                0, 0, 2, 0, 8,   0,   0x03, 0x00, 0x08, 0x05, 0x48, 0x0D, 0,  0},
                               {4, 0, 0, 0, 'G', 'I', 'T', 'M', 1, 0, 0, 0, 12, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}},
                    LayoutCase{"SITM",
                               METHOD_SITM,
                               {0x11060007, 8000, 2},
                               16,
                               {2, 0, 12, 0, 0x07, 0x00, 0x06, 0x11, 0x40, 0x1F, 0, 0, 2, 0, 0, 0},
                               {4, 0, 0,  0, 'S',  'I',  'T',  'M',  1,    0,    0, 0, 16, 0, 0, 0,
                                2, 0, 12, 0, 0x07, 0x00, 0x06, 0x11, 0x40, 0x1F, 0, 0, 2,  0, 0, 0},
                               {4, 0, 0, 0, 'S', 'I', 'T', 'M', 1, 0, 0, 0, 16, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::to_string(info.index); });

// Both layouts share 16 bytes up to and including the size field. Three words make a record of 16,
// hence 32 inline; an address takes 4, hence 20 however long the record is.
TEST(EvalRequest, SitmIsThirtyTwoBytesInlineAndTwentyWithAnAddress) {
    const uint32_t words[3] = {1, 2, 3};
    const Bytes record = buildArgumentRecord(words, 3);
    EXPECT_EQ(buildEvalRequestInline(METHOD_SITM, record).size(), 32u);
    EXPECT_EQ(buildEvalRequestAddress(METHOD_SITM, argumentSize(record), 0).size(), 20u);
}

}  // namespace
