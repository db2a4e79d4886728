/*
 * Calls the exports of two TyIO.dll files through pointers looked up by name: the one in the bin
 * folder, expected to refuse every access, and the one under sim, which works on a simulated
 * board. With the simulated one, values are checked in both directions: what the DLL writes
 * against the board, and what is changed on the board against what the DLL reads. The fixture
 * resets the board and opens the library before each of those tests.
 */
#include "companions/TyIO/TyIO.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Msr.h"
#include "sim/SimBoard.h"
#include "support/BoardFixture.h"

#include <vcl/Handle.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The two words differ and neither is 0, so a failed call that clears, swaps or half fills the
// buffer is noticed.
constexpr uint32_t kUntouched[2] = {0xAAAAAAAA, 0x55555555};

// TyIO.dll loaded from `folder` (relative to the build's bin folder), with its exports.
struct TyIO {
    explicit TyIO(const std::string& folder)
        : module(LoadLibraryA((testsupport::binDir() + folder + "TyIO.dll").c_str())) {
        // Without the module the three pointers stay null and complete() gives false, so a test
        // has to check that before calling through them.
        if (!module) return;
        open = reinterpret_cast<TyioOpenProc>(proc("TYIO_Open"));
        read = reinterpret_cast<TyioReadMsrProc>(proc("TYIO_ReadMSR"));
        write = reinterpret_cast<TyioWriteMsrProc>(proc("TYIO_WriteMSR"));
    }
    void* proc(const char* name) { return reinterpret_cast<void*>(GetProcAddress(module.get(), name)); }
    bool complete() const { return open && read && write; }

    vcl::unique_hmodule module;
    TyioOpenProc open = nullptr;
    TyioReadMsrProc read = nullptr;
    TyioWriteMsrProc write = nullptr;
};

TEST(TyIOShipped, WithoutADriverEveryCallFailsAndLeavesTheBuffer) {
    TyIO io("");
    ASSERT_TRUE(io.complete());
    EXPECT_EQ(io.open(0), 0);
    for (uint32_t reg : {MSR_THERM_STATUS, MSR_MISC_ENABLE}) {
        uint32_t words[2] = {kUntouched[0], kUntouched[1]};
        // Cleared first, so an ERROR_NOT_SUPPORTED left by an earlier call cannot pass for this
        // one's.
        SetLastError(0);
        EXPECT_EQ(io.read(reg, words), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
        EXPECT_EQ(words[0], kUntouched[0]);
        EXPECT_EQ(words[1], kUntouched[1]);
        EXPECT_EQ(io.write(reg, words), 0);
    }
    EXPECT_EQ(io.read(MSR_MISC_ENABLE, nullptr), 0);
    EXPECT_EQ(io.write(MSR_MISC_ENABLE, nullptr), 0);
}

// The simulated library on a board file of its own.
class TyIOSimulated : public testing::Test {
protected:
    void SetUp() override {
        board_.reset();
        ASSERT_TRUE(io_.complete());
        ASSERT_NE(io_.open(0), 0);
    }

    // Loads the board anew at each call, so that it shows what the library has written in the
    // meantime.
    uint64_t boardRegister(uint32_t reg) { return board_.load().readRegister(reg); }

    testsupport::BoardFixture board_;
    TyIO io_{"sim\\"};
};

TEST_F(TyIOSimulated, ReadModifyWriteOfTheThermalControlBitReachesTheBoard) {
    uint32_t words[2] = {};
    ASSERT_NE(io_.read(MSR_MISC_ENABLE, words), 0);
    uint64_t booted = boardRegister(MSR_MISC_ENABLE);
    EXPECT_EQ(words[0], static_cast<uint32_t>(booted));
    EXPECT_EQ(words[1], static_cast<uint32_t>(booted >> 32));

    // Flips bit 3 whatever its state, so the write is a real change for either boot value.
    words[0] ^= 8;
    ASSERT_NE(io_.write(MSR_MISC_ENABLE, words), 0);
    EXPECT_EQ(boardRegister(MSR_MISC_ENABLE), booted ^ 8);

    uint32_t again[2] = {};
    ASSERT_NE(io_.read(MSR_MISC_ENABLE, again), 0);
    EXPECT_EQ(again[0], words[0]);
    EXPECT_EQ(again[1], words[1]);
}

TEST_F(TyIOSimulated, WordsAreLowThenHigh) {
    simboard::updateBoard(board_.path(), [](simboard::Board& b) {
        b.writeRegister(MSR_MISC_ENABLE, 0x123456789ABCDEF0ull);
        return true;
    });
    uint32_t words[2] = {};
    ASSERT_NE(io_.read(MSR_MISC_ENABLE, words), 0);
    EXPECT_EQ(words[0], 0x9ABCDEF0u);
    EXPECT_EQ(words[1], 0x12345678u);

    uint32_t written[2] = {0x11111111, 0x22222222};
    ASSERT_NE(io_.write(MSR_MISC_ENABLE, written), 0);
    EXPECT_EQ(boardRegister(MSR_MISC_ENABLE), 0x2222222211111111ull);
}

TEST_F(TyIOSimulated, ThermalThresholdShowsWhenTheBoardTrips) {
    uint32_t words[2] = {};
    ASSERT_NE(io_.read(MSR_THERM_STATUS, words), 0);
    EXPECT_EQ(words[0] & 0x140, 0u);

    // Setting the trip point to the BCLK already applied is enough to trip the board; the clock
    // itself is not raised. Afterwards both bits of 0x140, 6 and 8, must be set, not just one of
    // them.
    simboard::updateBoard(board_.path(), [](simboard::Board& b) {
        b.model.thermalTripBclk = static_cast<int>(b.values(ITEM_BCLK).applied);
        return true;
    });
    ASSERT_NE(io_.read(MSR_THERM_STATUS, words), 0);
    EXPECT_EQ(words[0] & 0x140, 0x140u);
}

TEST_F(TyIOSimulated, RegistersTheBoardDoesNotHoldFail) {
    uint32_t words[2] = {kUntouched[0], kUntouched[1]};
    // The library is open here, so the failure comes from the register and not from a missing
    // driver, and the buffer must still be left alone.
    EXPECT_EQ(io_.read(0x10, words), 0);
    EXPECT_EQ(words[0], kUntouched[0]);
    EXPECT_EQ(words[1], kUntouched[1]);
    EXPECT_EQ(io_.write(0x10, words), 0);
}

}  // namespace
