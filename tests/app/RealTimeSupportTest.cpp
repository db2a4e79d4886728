#include "app/RealTimeSupport.h"
#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A firmware whose two items are given per case; records which items were read.
struct FakeItems {
    bool aSupported, bSupported;
    int aStatus;
    uint32_t aValue;
    int bStatus;
    uint32_t bValue;
};
FakeItems fake;
std::vector<uint32_t> reads;

bool fakeSupported(uint32_t id) {
    return id == ITEM_IXTU_A ? fake.aSupported : id == ITEM_IXTU_B && fake.bSupported;
}
int fakeGet(uint32_t id, uint32_t* value) {
    reads.push_back(id);
    int status = id == ITEM_IXTU_A ? fake.aStatus : fake.bStatus;
    if (status == 0) *value = id == ITEM_IXTU_A ? fake.aValue : fake.bValue;
    return status;
}

struct Case {
    FakeItems items;
    bool refused;
    std::vector<uint32_t> reads;
};

class RealTimeCheck : public testing::TestWithParam<Case> {};

TEST_P(RealTimeCheck, RefusesOnlyWhenBothShowBit2) {
    fake = GetParam().items;
    reads.clear();
    EXPECT_EQ(realTimeSupportOn({fakeSupported, fakeGet}), GetParam().refused);
    EXPECT_EQ(reads, GetParam().reads);
}

const uint32_t A = ITEM_IXTU_A, B = ITEM_IXTU_B;
INSTANTIATE_TEST_SUITE_P(
    Cases, RealTimeCheck,
    testing::Values(Case{{true, true, 0, 4, 0, 4}, true, {A, B}}, Case{{true, true, 0, 0xFF, 0, 0x0C}, true, {A, B}},
                    Case{{true, true, 0, 4, 0, 3}, false, {A, B}}, Case{{true, true, 0, 3, 0, 4}, false, {A}},
                    // The failed read of B leaves A's value in the word.
                    Case{{true, true, 0, 4, 1, 0}, true, {A, B}},
                    // A failed read of A leaves the word at 0.
                    Case{{true, true, 1, 4, 0, 4}, false, {A}},
                    // Only one of the two supported: no check at all.
                    Case{{true, false, 0, 4, 0, 4}, false, {}}, Case{{false, true, 0, 4, 0, 4}, false, {}}));

TEST(RealTimeCheckOnTheBoard, ReadsBothItemsOfTheSimulatedFirmware) {
    testsupport::BoardFixture board;
    ASSERT_TRUE(board.openDevice());
    struct Values {
        uint32_t a, b;
        bool refused;
    };
    for (Values v :
         {Values{4, 4, true}, Values{7, 6, true}, Values{4, 0, false}, Values{0, 4, false}, Values{3, 5, false}}) {
        board.setOptions({{ITEM_IXTU_A, v.a}, {ITEM_IXTU_B, v.b}});
        EXPECT_EQ(realTimeSupportOn(), v.refused) << "A=" << v.a << " B=" << v.b;
    }
}

}  // namespace
