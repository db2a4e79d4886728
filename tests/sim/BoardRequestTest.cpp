// The board's answers to device requests, byte by byte, on a board in memory.
#include "BoardRequests.h"

#include "firmware/ItemCatalog.h"
#include "sim/SimBoard.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using boardtest::Arg;
using boardtest::Bytes;
using boardtest::evalAddress;
using boardtest::evalInline;
using boardtest::evalNoArgs;
using boardtest::walkReply;
using simboard::Board;

// Hands request bytes straight to the simulated board and checks the reply, the error code and the
// state of the board afterwards. Each test starts with its own board in the reference state. The
// fixture's helpers build on one another: one sends a request, one walks the reply into typed
// arguments, and two read or set an item as a pair of status and value. The last tests also set
// the board's power cut and error model, then watch how writes, boots and the error check respond.
class BoardRequest : public ::testing::Test {
protected:
    // Sends one IOCTL_ACPI_EVAL; the reply is cut to the bytes returned.
    DWORD ask(const Bytes& request, Bytes& reply, DWORD capacity = 16384) {
        Bytes in = request;
        // The fill value makes untouched bytes recognisable, so a test can show that a refused
        // request wrote nothing.
        reply.assign(capacity, 0xCC);
        // Not zero on purpose: the check for 0 after an error passes only if the call itself has
        // reset the count.
        DWORD returned = 12345;
        DWORD error = simboard::answerRequest(board, IOCTL_ACPI_EVAL, in.data(), static_cast<DWORD>(in.size()),
                                              reply.data(), capacity, &returned);
        // After an error the buffer keeps its full size, which the tests of refused requests
        // compare as a whole.
        if (error == 0) reply.resize(returned);
        EXPECT_TRUE(error == 0 || returned == 0);
        return error;
    }

    std::vector<Arg> eval(const Bytes& request) {
        Bytes reply;
        EXPECT_EQ(ask(request, reply), 0u);
        return walkReply(reply);
    }

    // {status, value} of "GITM" {id}.
    std::vector<uint32_t> getItem(uint32_t id) {
        std::vector<Arg> args = eval(evalInline("GITM", {id}));
        // Any other number of arguments gives an empty list, which equals no expected pair, so the
        // calling check fails instead of reading past the end.
        return args.size() == 1 ? args[0].words() : std::vector<uint32_t>{};
    }
    // Mode 1 stores the option for the next boot and mode 2 applies it at once. The board answers
    // {1, option} when it accepts and {0, 0} when it refuses.
    std::vector<uint32_t> setItem(uint32_t id, uint32_t option, uint32_t mode) {
        std::vector<Arg> args = eval(evalInline("SITM", {id, option, mode}));
        return args.size() == 1 ? args[0].words() : std::vector<uint32_t>{};
    }

    Board board = Board::reference();
};

TEST_F(BoardRequest, GroupListsItsDescriptorMethodsAsStrings) {
    Bytes reply;
    // Length 30 is the 12-byte header and two strings of 9 bytes each: 4 bytes of type and size,
    // then four letters and a closing zero.
    ASSERT_EQ(ask(evalInline("GGRP", {0x09}), reply), 0u);
    // clang-format off
    const Bytes expected = {
        0x41, 0x65, 0x6F, 0x42, 30, 0, 0, 0, 2, 0, 0, 0,  // signature, length, count
        1, 0, 5, 0, 'B', 'L', 'O', 'G', 0,                // string of 5: next 9 bytes on
        1, 0, 5, 0, 'A', 'G', 'R', 'S', 0,
    };
    // clang-format on
    EXPECT_EQ(reply, expected);

    ASSERT_EQ(ask(evalInline("GGRP", {0x42}), reply), 0u);
    // A group without items is not an error: the reply is the bare header with length 12 and count
    // 0.
    EXPECT_EQ(reply, (Bytes{0x41, 0x65, 0x6F, 0x42, 12, 0, 0, 0, 0, 0, 0, 0})) << "a group without items";
}

TEST_F(BoardRequest, BaseClockDescriptorBytes) {
    Bytes reply;
    // The length adds up as 12 for the header, 8 for the id, 19 for the name and 5 x 8 for the
    // remaining integers, 79 in all. Integers have their low byte first, so the id reads
    // 0x03010011.
    ASSERT_EQ(ask(evalNoArgs("BCLK"), reply), 0u);
    // clang-format off
    const Bytes expected = {
        0x41, 0x65, 0x6F, 0x42, 79, 0, 0, 0, 7, 0, 0, 0,
        0, 0, 4, 0, 0x11, 0x00, 0x01, 0x03,                                            // id
        1, 0, 15, 0, 'B', 'C', 'L', 'K', ' ', 'F', 'r', 'e', 'q', 'u', 'e', 'n', 'c', 'y', 0,  // name
        0, 0, 4, 0, 1, 0, 0, 0,                                                       // element 2
        0, 0, 4, 0, 33, 0, 0, 0,                                                      // default option
        0, 0, 4, 0, 0x10, 0x27, 0, 0,                                                 // base 10000, e = 0
        0, 0, 4, 0, 100, 0, 0, 0,                                                     // step
        0, 0, 4, 0, 150, 0, 0, 0,                                                     // options
    };
    // clang-format on
    EXPECT_EQ(reply, expected);
}

TEST_F(BoardRequest, DescriptorsOfTheOtherKinds) {
    // Memory frequency, a list.
    std::vector<Arg> dram = eval(evalNoArgs("DRMF"));
    // Five elements come before the texts, the last of them the count 4, so 5 + 4 = 9.
    ASSERT_EQ(dram.size(), 9u);
    EXPECT_EQ(dram[0].integer(), ITEM_DRAM_FREQ);
    EXPECT_EQ(dram[4].integer(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dram[5 + i].type, 1);
    EXPECT_EQ(dram[5].text() + " " + dram[6].text() + " " + dram[7].text() + " " + dram[8].text(),
              "800 1066 1333 1600");

    // PLL voltage: named-options flag, one named text "Auto" after the count.
    std::vector<Arg> pll = eval(evalNoArgs("VPLL"));
    // Element 7 counts the named texts that follow, here one, which makes nine elements.
    ASSERT_EQ(pll.size(), 9u);
    EXPECT_EQ(pll[0].integer() & 0x00FF0000, 0x00820000u);
    EXPECT_EQ(pll[4].integer(), 1800u);
    EXPECT_EQ(pll[5].integer(), 20u);
    EXPECT_EQ(pll[6].integer(), 11u);
    EXPECT_EQ(pll[7].integer(), 1u);
    EXPECT_EQ(pll[8].text(), "Auto");

    // Kind 7 ends after element 3.
    EXPECT_EQ(eval(evalNoArgs("TURB")).size(), 4u);
}

// What the program's method search does: "GGRP" of the group, then each listed
// method until one describes the item.
TEST_F(BoardRequest, EveryCatalogueItemIsFoundThroughItsGroup) {
    const uint32_t catalogue[] = {ITEM_IXTU_A,       ITEM_IXTU_B,        ITEM_BCLK,      ITEM_SAFEBOOT,  ITEM_VCORE,
                                  ITEM_VOLTAGE_2,    ITEM_VOLTAGE_3,     ITEM_VOLTAGE_4, ITEM_CPU_RATIO, ITEM_DRAM_FREQ,
                                  ITEM_TUNING_TABLE, ITEM_AGING_RESTART, ITEM_WATCHDOG};
    for (uint32_t id : catalogue) {
        SCOPED_TRACE(::testing::Message() << std::hex << id);
        std::vector<Arg> methods = eval(evalInline("GGRP", {itemGroup(id)}));
        // With a single method the loop would prove little: two or more make the search step past
        // one that describes another item.
        EXPECT_GE(methods.size(), 2u) << "the search walks";
        int found = 0;
        for (const Arg& m : methods) {
            ASSERT_EQ(m.type, 1);
            // Four letters and a closing zero, so the text can be sent back as a method name.
            ASSERT_EQ(m.data.size(), 5u);
            std::vector<Arg> descriptor = eval(evalNoArgs(m.text().c_str()));
            ASSERT_GE(descriptor.size(), 4u);
            if (descriptor[0].integer() == id) ++found;
        }
        // Exactly one match: with a second one, the outcome of the search would depend on the
        // order of the list.
        EXPECT_EQ(found, 1);
    }
}

TEST_F(BoardRequest, GetItemReplyBytes) {
    Bytes reply;
    ASSERT_EQ(ask(evalInline("GITM", {ITEM_BCLK}), reply), 0u);
    // One argument of type 2 with 8 bytes of data, the words 1 and 33: 12 + 4 + 8 = 24 bytes.
    EXPECT_EQ(reply, (Bytes{0x41, 0x65, 0x6F, 0x42, 24, 0, 0, 0, 1,  0, 0, 0,  //
                            2,    0,    8,    0,    1,  0, 0, 0, 33, 0, 0, 0}));
    EXPECT_EQ(getItem(0x03010099), (std::vector<uint32_t>{0, 0})) << "unknown item: status 0";
}

TEST_F(BoardRequest, StoreWaitsForTheBootApplyActsNow) {
    // The reply repeats the requested 40, although reading the item still gives 33 until the next
    // boot.
    EXPECT_EQ(setItem(ITEM_BCLK, 40, 1), (std::vector<uint32_t>{1, 40}));
    EXPECT_EQ(getItem(ITEM_BCLK), (std::vector<uint32_t>{1, 33})) << "stored only";
    EXPECT_EQ(setItem(ITEM_BCLK, 45, 2), (std::vector<uint32_t>{1, 45}));
    EXPECT_EQ(getItem(ITEM_BCLK), (std::vector<uint32_t>{1, 45}));
    // Applying 45 leaves the stored 40 alone, and so the boot below goes back to 40.
    EXPECT_EQ(board.values(ITEM_BCLK).stored, 40u);
    board.boot();
    EXPECT_EQ(getItem(ITEM_BCLK), (std::vector<uint32_t>{1, 40}));
}

TEST_F(BoardRequest, RefusedSetsChangeNothing) {
    struct Case {
        uint32_t id, option, mode;
    } cases[] = {
        {ITEM_BCLK, 150, 2},                              // one past the last option
        {ITEM_BCLK, 40, 3},                               // no such mode
        {ITEM_BCLK, 40, 0},     {0x03010099, 1, 1},       // no such item
        {ITEM_DRAM_FREQ, 4, 1}, {ITEM_SAFEBOOT, 254, 1},  // only 255 is accepted beyond the options
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.id << " " << std::dec << c.option << " " << c.mode);
        EXPECT_EQ(setItem(c.id, c.option, c.mode), (std::vector<uint32_t>{0, 0}));
    }
    // Comparing the whole board as text catches a change to any value it writes out, not just to
    // the item named in the request.
    EXPECT_EQ(board.toIni(), Board::reference().toIni());
    // Comes after the comparison because this set is accepted and changes the board.
    EXPECT_EQ(setItem(ITEM_SAFEBOOT, 255, 1), (std::vector<uint32_t>{1, 255})) << "safe boot off";
}

TEST_F(BoardRequest, WatchdogKickIsTimedAndZeroStopsIt) {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    // FILETIME counts steps of 100 ns from 1601. Taking off the distance to 1970 and dividing by
    // 10,000 gives milliseconds since 1970, the unit of the board's kick time.
    uint64_t before =
        ((static_cast<uint64_t>(ft.dwHighDateTime) << 32 | ft.dwLowDateTime) - 116444736000000000ull) / 10000;
    EXPECT_EQ(setItem(ITEM_WATCHDOG, 8000, 2), (std::vector<uint32_t>{1, 8000}));
    EXPECT_GE(board.watchdogKickMs, before);
    // Five seconds of slack allow for a slow run.
    EXPECT_LE(board.watchdogKickMs, before + 5000);
    uint64_t kicked = board.watchdogKickMs;
    EXPECT_EQ(setItem(ITEM_WATCHDOG, 0, 2), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(getItem(ITEM_WATCHDOG), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(board.watchdogKickMs, kicked) << "a stop is no kick";

    // Armed again, since the stop above left nothing for the boot to disarm.
    setItem(ITEM_WATCHDOG, 8000, 2);
    board.boot();
    EXPECT_EQ(getItem(ITEM_WATCHDOG), (std::vector<uint32_t>{1, 0})) << "disarmed at power-on";
}

TEST_F(BoardRequest, TuningListShapeAndRisingVoltages) {
    std::vector<std::vector<uint32_t>> lists;
    // Both ends are included: 1,740 / 20 + 1 = 88 lists.
    for (uint32_t mhz = 2660; mhz <= 4400; mhz += 20) {
        SCOPED_TRACE(mhz);
        std::vector<Arg> args = eval(evalInline("GITM", {ITEM_TUNING_TABLE, mhz}));
        ASSERT_EQ(args.size(), 1u);
        ASSERT_EQ(args[0].type, 2);
        std::vector<uint32_t> w = args[0].words();
        ASSERT_GE(w.size(), 4u);
        uint32_t pairs = w[1];
        EXPECT_EQ(w[0], mhz);
        // The clock and the number of pairs come first, then an id and an option for each pair,
        // then the end pair. Five pairs make 2 + 10 + 2 = 14 words.
        ASSERT_EQ(w.size(), 2 + 2 * pairs + 2u);
        EXPECT_EQ(w[2 + 2 * pairs], 0xFFFFFFFFu) << "end pair";
        for (uint32_t i = 0; i < pairs; ++i) {
            const simboard::ItemDef* d = simboard::findItem(w[2 + 2 * i]);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(simboard::isValidOption(*d, w[3 + 2 * i]));
        }
        // Cuts the two leading words and the end pair, so ids stand at even positions and options
        // at odd ones.
        lists.push_back(std::vector<uint32_t>(w.begin() + 2, w.end() - 2));
    }
    // At the stock 2,660 MHz the list holds the defaults. At 4,400 MHz, 1,740 MHz above
    // it, the voltages have risen by one option for each 40, 100, 400 and 250 MHz begun,
    // the PLL voltage for each 200 MHz begun above 3,000 MHz. No option ever falls.
    EXPECT_EQ(lists.front(), (std::vector<uint32_t>{ITEM_VCORE, 70, ITEM_VOLTAGE_4, 5, ITEM_VOLTAGE_3, 0,
                                                    ITEM_VOLTAGE_2, 0, 0x03820033, 0}));
    // The 1,740 MHz count as 44 steps of 40, 18 of 100, 5 of 400 and 7 of 250, each rounded up: 70
    // + 44 = 114, 5 + 18 = 23, 0 + 5 and 0 + 7. The PLL voltage rises by 1,400 / 200 = 7.
    EXPECT_EQ(lists.back(), (std::vector<uint32_t>{ITEM_VCORE, 114, ITEM_VOLTAGE_4, 23, ITEM_VOLTAGE_3, 5,
                                                   ITEM_VOLTAGE_2, 7, 0x03820033, 7}));
    // Compares each option with the one at the same place in the list before, which relies on the
    // lists naming the same items in the same order.
    for (size_t k = 1; k < lists.size(); ++k)
        for (size_t i = 1; i < lists[k].size(); i += 2) EXPECT_GE(lists[k][i], lists[k - 1][i]);
    // The second word, the clock, is what asks for a list; the id alone gets the usual pair of
    // status and value.
    EXPECT_EQ(getItem(ITEM_TUNING_TABLE), (std::vector<uint32_t>{1, 0})) << "one word reads the item";
}

TEST_F(BoardRequest, AddressLayoutReadsTheRecordAtTheAddress) {
    boardtest::LowMemory memory(4096);
    Bytes record = boardtest::argumentRecord({ITEM_BCLK, 41, 2});
    // A 4-byte argument header and three words of 4 bytes.
    ASSERT_EQ(record.size(), 16u);
    std::memcpy(memory.get(), record.data(), record.size());
    Bytes request = evalAddress("SITM", memory.address(), 16);
    // Shorter than an inline request with these words could be: the request only names the record,
    // and the board has to fetch the words from memory.
    ASSERT_EQ(request.size(), 20u);
    Bytes reply;
    ASSERT_EQ(ask(request, reply), 0u);
    std::vector<Arg> args = walkReply(reply);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0].words(), (std::vector<uint32_t>{1, 41}));
    EXPECT_EQ(getItem(ITEM_BCLK), (std::vector<uint32_t>{1, 41}));

    // The same request inline gives the same reply.
    Bytes inlineReply;
    ASSERT_EQ(ask(evalInline("SITM", {ITEM_BCLK, 41, 2}), inlineReply), 0u);
    EXPECT_EQ(inlineReply, reply);
}

TEST_F(BoardRequest, MalformedRequestsAreRefused) {
    Bytes good = evalInline("GITM", {ITEM_BCLK});
    // Changes one byte of a well-formed request, so each case built with it has a single reason to
    // be refused.
    auto with = [&](size_t offset, uint8_t value) {
        Bytes b = good;
        b[offset] = value;
        return b;
    };
    Bytes shortCommand1 = evalNoArgs("BCLK");
    shortCommand1.resize(16);
    Bytes command1WithWord = evalNoArgs("BCLK");
    command1WithWord[8] = 1;
    Bytes trailing = good;
    trailing.push_back(0);
    // An address that no memory backs (the first page is never mapped).
    Bytes unmapped = evalAddress("GITM", 0x100, 8);
    struct Case {
        const char* what;
        Bytes request;
        DWORD error;
    } cases[] = {
        {"command 2", with(0, 2), ERROR_INVALID_PARAMETER},
        {"two arguments", with(8, 2), ERROR_INVALID_PARAMETER},
        {"argument size 12 for one word", with(12, 12), ERROR_INVALID_PARAMETER},
        {"integer argument", with(16, 0), ERROR_INVALID_PARAMETER},
        {"data length 3", with(18, 3), ERROR_INVALID_PARAMETER},
        {"request longer than its argument", trailing, ERROR_INVALID_PARAMETER},
        {"command 1 of 16 bytes", shortCommand1, ERROR_INVALID_PARAMETER},
        {"command 1 with a word set", command1WithWord, ERROR_INVALID_PARAMETER},
        {"unmapped address", unmapped, ERROR_INVALID_PARAMETER},
        {"GITM without arguments", evalNoArgs("GITM"), ERROR_INVALID_PARAMETER},
        {"SITM with two words", evalInline("SITM", {ITEM_BCLK, 40}), ERROR_INVALID_PARAMETER},
        {"descriptor with an argument", evalInline("BCLK", {1}), ERROR_INVALID_PARAMETER},
        {"unknown method", evalNoArgs("XXXX"), ERROR_FILE_NOT_FOUND},
        {"empty request", Bytes{}, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes reply;
        EXPECT_EQ(ask(c.request, reply), c.error);
        // The reply still has its full size and fill, so an error must be found before any byte is
        // written.
        EXPECT_EQ(reply, Bytes(16384, 0xCC)) << "nothing written";
    }
}

TEST_F(BoardRequest, ReplyLargerThanTheBufferFailsAndChangesNothing) {
    Bytes reply;
    ASSERT_EQ(ask(evalInline("GGRP", {0x03}), reply), 0u);
    // The exact size is the boundary: one byte less must fail, and the same size must succeed.
    DWORD size = static_cast<DWORD>(reply.size());
    EXPECT_EQ(walkReply(reply).size(), 10u);

    EXPECT_EQ(ask(evalInline("GGRP", {0x03}), reply, size - 1), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(reply, Bytes(size - 1, 0xCC));
    EXPECT_EQ(ask(evalInline("GGRP", {0x03}), reply, size), 0u);

    // The reply to a set takes 24 bytes. With room for 23 the set must not happen either, so the
    // board has to check the space before it acts; the applied clock stays at the default 33.
    EXPECT_EQ(ask(evalInline("SITM", {ITEM_BCLK, 40, 2}), reply, 23), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(board.values(ITEM_BCLK).applied, 33u);
}

TEST_F(BoardRequest, InitAndUnknownCodes) {
    // A value other than 0 shows that the call writes the count even when there is no reply.
    DWORD returned = 7;
    EXPECT_EQ(simboard::answerRequest(board, IOCTL_ACPI_INIT, nullptr, 0, nullptr, 0, &returned), 0u);
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(simboard::answerRequest(board, 0x222408, nullptr, 0, nullptr, 0, &returned),
              static_cast<DWORD>(ERROR_INVALID_FUNCTION));
}

}  // namespace

// The program's writes are counted per boot, watchdog kicks and refused writes aside;
// the chosen write of the chosen boot cuts the power instead of taking effect.
TEST_F(BoardRequest, PowerIsCutAtTheChosenWriteOfTheChosenBoot) {
    // The request that meets the power cut is sent by hand, because setItem expects success and
    // would report the error as a failure.
    Bytes in = evalInline("SITM", {ITEM_BCLK, 40, 2}), reply(256);
    DWORD returned = 0;
    // Both numbers count from one: the cut is due at the second counted write after the second
    // boot.
    board.powerCutBoot = 2;
    board.powerCutWrite = 2;
    board.boot();
    EXPECT_EQ(setItem(ITEM_BCLK, 36, 2), (std::vector<uint32_t>{1, 36}));
    EXPECT_EQ(setItem(ITEM_BCLK, 37, 2), (std::vector<uint32_t>{1, 37})) << "the second write of the first boot";
    board.boot();
    EXPECT_EQ(setItem(ITEM_WATCHDOG, 8000, 2), (std::vector<uint32_t>{1, 8000})) << "a kick is not counted";
    EXPECT_EQ(setItem(ITEM_BCLK, 150, 2), (std::vector<uint32_t>{0, 0})) << "a refused write is not counted";
    // A write that only stores counts too. It is the first of this boot, so the next one meets the
    // cut.
    EXPECT_EQ(setItem(ITEM_BCLK, 38, 1), (std::vector<uint32_t>{1, 38}));
    EXPECT_EQ(simboard::answerRequest(board, IOCTL_ACPI_EVAL, in.data(), static_cast<DWORD>(in.size()), reply.data(),
                                      static_cast<DWORD>(reply.size()), &returned),
              static_cast<DWORD>(ERROR_NOT_READY));
    // Neither 36 nor 37 is left, as they were applied but not stored and the second boot dropped
    // them; 38 is stored and waits for the next boot.
    EXPECT_EQ(board.values(ITEM_BCLK).applied, 33u) << "the cut write never took effect";
    EXPECT_EQ(board.halted, simboard::Halt::PowerCut);
    // The write that cut the power is counted as well, hence 2 for the second boot.
    EXPECT_EQ(board.bootWrites, std::vector<uint64_t>({2, 2}));
    // Zero switches the cut off, so the boot below runs normally and its write is accepted.
    EXPECT_EQ(board.powerCutBoot, 0u) << "used up";
    board.boot();
    EXPECT_EQ(board.halted, simboard::Halt::None);
    EXPECT_EQ(board.values(ITEM_BCLK).applied, 38u) << "the stored clock";
    EXPECT_EQ(setItem(ITEM_BCLK, 40, 2), (std::vector<uint32_t>{1, 40}));
}

// The stress programs err above the error clock (plus the voltage headroom), never
// when the model has none, and not once the machine has halted.
TEST_F(BoardRequest, StressProgramsErrAboveTheErrorClock) {
    // With error clock 38 and no headroom, 38 passes and 39 errs. With headroom 2 and Vcore one
    // option above its default 70, the limit rises to 40, so 40 passes and 41 errs. An error clock
    // of -1 means no errors even at 60, and in the last case the halt hides the error that 39
    // would give.
    struct Case {
        int errorBclk, headroom;
        uint32_t bclk, vcore;
        simboard::Halt halted;
        bool errors;
    } cases[] = {
        {-1, 0, 60, 70, simboard::Halt::None, false}, {38, 0, 38, 70, simboard::Halt::None, false},
        {38, 0, 39, 70, simboard::Halt::None, true},  {38, 2, 40, 71, simboard::Halt::None, false},
        {38, 2, 41, 71, simboard::Halt::None, true},  {38, 0, 39, 70, simboard::Halt::Hang, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.errorBclk << " " << c.headroom << " " << c.bclk << " " << c.vcore);
        // A fresh board for each case, so no halt, clock or voltage carries over from the one
        // before.
        board = Board::reference();
        board.model.errorBclk = c.errorBclk;
        board.model.voltHeadroom = c.headroom;
        // Applied and not just stored, so the error check sees the values without a boot.
        board.setOption(ITEM_VCORE, c.vcore, SET_ITEM_APPLY);
        board.setOption(ITEM_BCLK, c.bclk, SET_ITEM_APPLY);
        board.halted = c.halted;
        EXPECT_EQ(board.findsErrors(), c.errors);
    }
}
