// The device-I/O seam over the board file: requests through deviceio, counters,
// registers, and the file shared with other processes.
#include "BoardRequests.h"

#include "firmware/DeviceIo.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Msr.h"
#include "sim/SimBoard.h"
#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

namespace {

using boardtest::Bytes;
using boardtest::evalInline;
using boardtest::walkReply;
using simboard::Board;

class SimDevice : public ::testing::Test {
protected:
    // The check is an EXPECT because a function that returns a value can't use ASSERT. After a
    // failed open the test goes on with INVALID_HANDLE_VALUE.
    HANDLE open() {
        HANDLE device = deviceio::openDevice("\\\\.\\QMXACPI");
        EXPECT_NE(device, INVALID_HANDLE_VALUE);
        return device;
    }

    // One request through the seam; the reply is cut to the bytes returned.
    BOOL send(HANDLE device, const Bytes& request, Bytes& reply, DWORD capacity = 16384) {
        // A copy, so that the call gets a writable buffer and the caller's request stays as it
        // was.
        Bytes in = request;
        reply.assign(capacity, 0);
        DWORD returned = 0;
        BOOL ok = deviceio::deviceControl(device, IOCTL_ACPI_EVAL, in.data(), static_cast<DWORD>(in.size()),
                                          reply.data(), capacity, &returned);
        // `returned` starts at 0, so a call that fails without setting it leaves an empty reply.
        // Callers read GetLastError() after send, so nothing that sets the last error may come
        // between the device call and the return.
        reply.resize(returned);
        return ok;
    }

    uint32_t getItem(HANDLE device, uint32_t id) {
        Bytes reply;
        EXPECT_TRUE(send(device, evalInline("GITM", {id}), reply));
        std::vector<boardtest::Arg> args = walkReply(reply);
        // A good answer is a single argument of two words, the second being the applied option. A
        // reply of another shape gives 0xDEAD, which no test here expects, so the comparison in
        // the caller fails.
        return args.size() == 1 && args[0].words().size() == 2 ? args[0].words()[1] : 0xDEAD;
    }

    bool setItem(HANDLE device, uint32_t id, uint32_t option, uint32_t mode) {
        Bytes reply;
        // Success needs an accepted request and a reply of exactly one argument, whose content
        // isn't looked at. walkReply runs only when the request was accepted.
        return send(device, evalInline("SITM", {id, option, mode}), reply) && walkReply(reply).size() == 1;
    }

    // No board is named on the command line: the child inherits PELLAM_BOARD, which the fixture
    // has set in this process.
    testsupport::ProcessResult simboard(const std::string& args) {
        return testsupport::runProcess(testsupport::binDir() + "simboard.exe " + args, 30000);
    }

    testsupport::BoardFixture board;
};

TEST_F(SimDevice, BoardPathFromTheEnvironmentElseBesideTheProgram) {
    EXPECT_EQ(simboard::boardPath(), board.path());
    // With 300 letters in the file name the path is longer than MAX_PATH (260), so reading the
    // variable into a buffer of that size would not return it whole. Only the text is compared; no
    // such file is opened.
    std::string longPath = board.dir().path() + std::string(300, 'b') + ".ini";
    SetEnvironmentVariableA("PELLAM_BOARD", longPath.c_str());
    EXPECT_EQ(simboard::boardPath(), longPath);
    // A null value removes the variable, which is a different case from an empty one.
    SetEnvironmentVariableA("PELLAM_BOARD", nullptr);
    EXPECT_EQ(simboard::boardPath(), testsupport::binDir() + "board.ini");
}

TEST_F(SimDevice, OpeningCreatesAFreshBoardWhichAnswers) {
    // Cleared first, so that the check below can't pass on an error left by an earlier call.
    SetLastError(0);
    EXPECT_EQ(deviceio::openDevice("\\\\.\\OTHERDEV"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(testsupport::readFile(board.path()).empty()) << "no board made for another device";

    HANDLE device = open();
    EXPECT_EQ(testsupport::readFile(board.path()), Board::reference().toIni());
    // Starts at 5 so that the 0 expected below proves the call wrote the count.
    DWORD returned = 5;
    EXPECT_TRUE(deviceio::deviceControl(device, IOCTL_ACPI_INIT, nullptr, 0, nullptr, 0, &returned));
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(getItem(device, ITEM_BCLK), 33u);
    EXPECT_TRUE(setItem(device, ITEM_BCLK, 42, SET_ITEM_APPLY));
    EXPECT_EQ(board.load().values(ITEM_BCLK).applied, 42u);
}

TEST_F(SimDevice, RequestsAreCountedInProcessAndInTheFile) {
    HANDLE device = open();
    // The in-process counter runs on across the tests of one process, so only its difference is
    // checked. The count in the file starts at 0 with each new board.
    uint64_t before = simboard::requestCount();
    Bytes reply;
    EXPECT_EQ(getItem(device, ITEM_VCORE), 70u);
    EXPECT_TRUE(setItem(device, ITEM_VCORE, 75, SET_ITEM_STORE));
    EXPECT_FALSE(send(device, boardtest::evalNoArgs("XXXX"), reply)) << "refused, still counted";
    // 16 bytes can't hold this group reply. The call fails with nothing returned, yet it counts as
    // the fourth request after the get, the set and the refused XXXX.
    EXPECT_FALSE(send(device, evalInline("GGRP", {3}), reply, 16)) << "too small";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_TRUE(reply.empty());
    EXPECT_EQ(simboard::requestCount() - before, 4u);
    EXPECT_EQ(board.load().requests, 4u);

    // A handle that openDevice didn't give out is turned away before the board is reached, so
    // neither counter moves.
    EXPECT_FALSE(
        deviceio::deviceControl(reinterpret_cast<HANDLE>(0x1234), IOCTL_ACPI_INIT, nullptr, 0, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(simboard::requestCount() - before, 4u) << "not a request to the board";

    testsupport::ProcessResult shown = simboard("show");
    EXPECT_EQ(shown.exitCode, 0u);
    EXPECT_NE(shown.output.find("requests: 4\r\n"), std::string::npos) << shown.output;
}

TEST_F(SimDevice, CorruptBoardFileFailsTheDeviceAndStaysAsItWas) {
    HANDLE device = open();
    // The file is spoiled after the open, so this also shows that a handle opened on a good board
    // reads the file again for a request.
    testsupport::writeFile(board.path(), "[board]\nrequests = many\n");
    Bytes reply;
    EXPECT_FALSE(send(device, evalInline("GITM", {ITEM_BCLK}), reply));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
    EXPECT_EQ(deviceio::openDevice("\\\\.\\QMXACPI"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
    uint64_t value = 0;
    EXPECT_FALSE(simboard::readMsr(MSR_MISC_ENABLE, &value));
    EXPECT_FALSE(simboard::writeMsr(MSR_MISC_ENABLE, 0));
    // The whole text is compared because a failing call must not put a fresh board in place of a
    // file it couldn't read.
    EXPECT_EQ(testsupport::readFile(board.path()), "[board]\nrequests = many\n");
}

// A machine that has hung answers no request and no register access; its board
// records why and changes in nothing else until the next power-on.
TEST_F(SimDevice, AHaltedMachineAnswersNothing) {
    HANDLE device = open();
    // With 0 seconds the hang follows an unstable clock at once, without a wait in the test. Clock
    // 48, applied below, is such a clock.
    simboard::updateBoard(board.path(), [](Board& b) {
        b.model.hangSeconds = 0;
        return true;
    });
    ASSERT_TRUE(setItem(device, ITEM_BCLK, 48, SET_ITEM_APPLY)) << "the apply itself is answered";
    // Taken after the answered apply. Unlike the refused XXXX request above, requests to a halted
    // machine must not raise this count.
    const uint64_t requests = board.load().requests;

    Bytes reply;
    SetLastError(0);
    EXPECT_FALSE(send(device, evalInline("GITM", {ITEM_BCLK}), reply));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    EXPECT_TRUE(reply.empty());
    // Read after the first refused request, when the halt is on record. From here on the file must
    // stay the same byte for byte.
    const std::string halted = testsupport::readFile(board.path());
    EXPECT_NE(halted.find("\nhalted = hang\n"), std::string::npos) << halted;
    EXPECT_FALSE(setItem(device, ITEM_BCLK, 33, SET_ITEM_APPLY));
    uint64_t value = 0;
    EXPECT_FALSE(simboard::readMsr(MSR_MISC_ENABLE, &value));
    EXPECT_FALSE(simboard::writeMsr(MSR_MISC_ENABLE, 0));
    EXPECT_EQ(testsupport::readFile(board.path()), halted) << "nothing written";
    EXPECT_EQ(board.load().requests, requests);

    EXPECT_EQ(simboard("boot --hang").exitCode, 0u);
    // The apply of 48 left the stored option at 33, and a boot takes the stored one.
    EXPECT_EQ(getItem(device, ITEM_BCLK), 33u);
    EXPECT_TRUE(simboard::readMsr(MSR_MISC_ENABLE, &value));
}

TEST_F(SimDevice, RegistersThroughTheBoardFile) {
    uint64_t value = 0;
    ASSERT_TRUE(simboard::readMsr(MSR_MISC_ENABLE, &value)) << "a missing board is a fresh one";
    EXPECT_EQ(value & MISC_ENABLE_TM, MISC_ENABLE_TM);
    // Clears the one bit and writes the others back as read, so the comparison below covers the
    // whole register.
    ASSERT_TRUE(simboard::writeMsr(MSR_MISC_ENABLE, value & ~MISC_ENABLE_TM));
    EXPECT_EQ(board.load().readRegister(MSR_MISC_ENABLE), value & ~MISC_ENABLE_TM);

    // Written by another process, then read here without reopening anything.
    testsupport::ProcessResult set = simboard("msr set 0x19C 0x88370140");
    EXPECT_EQ(set.exitCode, 0u) << set.output;
    ASSERT_TRUE(simboard::readMsr(MSR_THERM_STATUS, &value));
    EXPECT_EQ(value, 0x88370140u);
    // The board has no register 0x10, so both directions fail.
    EXPECT_FALSE(simboard::readMsr(0x10, &value));
    EXPECT_FALSE(simboard::writeMsr(0x10, 1));
}

TEST_F(SimDevice, AnotherProcessSeesWhatThisOneWroteAndTheOtherWayRound) {
    HANDLE device = open();
    ASSERT_TRUE(setItem(device, ITEM_BCLK, 41, SET_ITEM_APPLY));
    testsupport::ProcessResult got = simboard("get ITEM_BCLK");
    EXPECT_EQ(got.exitCode, 0u);
    EXPECT_EQ(got.output, "41\r\n");

    // Now 41 is applied and 44 stored: the get still gives 41, and the boot turns the stored 44
    // into the applied option.
    EXPECT_EQ(simboard("set ITEM_BCLK 44 --stored").exitCode, 0u);
    EXPECT_EQ(getItem(device, ITEM_BCLK), 41u) << "stored for the next boot only";
    EXPECT_EQ(simboard("boot").exitCode, 0u);
    EXPECT_EQ(getItem(device, ITEM_BCLK), 44u);
}

// Threads of this process and simboard.exe processes change the board at the same
// time: no change is lost and the file stays whole.
TEST_F(SimDevice, ConcurrentWritersLoseNothing) {
    HANDLE device = open();
    uint64_t before = simboard::requestCount();
    constexpr int kRequests = 30;
    // Each writer has an item to itself, so the item must end at that writer's last value: 30 for
    // the threads, 4 for the processes. An update that wrote back an old copy of the board could
    // undo another writer's item or the request count.
    const uint32_t threadItems[] = {ITEM_BCLK, ITEM_VCORE};
    std::vector<std::thread> threads;
    for (uint32_t id : threadItems)
        threads.emplace_back([this, device, id] {
            for (uint32_t i = 1; i <= kRequests; ++i) setItem(device, id, i, SET_ITEM_STORE);
        });
    // One string for each process writer, so the threads share no string and need no lock.
    std::vector<std::string> failures(2);
    const uint32_t processItems[] = {ITEM_VOLTAGE_2, ITEM_VOLTAGE_3};
    for (int p = 0; p < 2; ++p)
        threads.emplace_back([this, p, &failures, &processItems] {
            // `p` is captured by value because the loop changes it; what is captured by reference
            // outlives the threads, which are joined below.
            char id[16];
            std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(processItems[p]));
            for (int i = 1; i <= 4; ++i) {
                testsupport::ProcessResult r =
                    simboard(std::string("set ") + id + " " + std::to_string(i) + " --stored");
                if (r.exitCode != 0) failures[p] += r.output;
            }
        });
    // The results may be read only after every writer has ended.
    for (std::thread& t : threads) t.join();

    EXPECT_EQ(failures, std::vector<std::string>(2));
    Board after = board.load();
    for (uint32_t id : threadItems) EXPECT_EQ(after.values(id).stored, static_cast<uint32_t>(kRequests));
    for (uint32_t id : processItems) EXPECT_EQ(after.values(id).stored, 4u);
    // Two threads with 30 requests each make 60. The eight changes by simboard.exe go to the file
    // directly and don't count as requests.
    EXPECT_EQ(after.requests, 2u * kRequests);
    EXPECT_EQ(simboard::requestCount() - before, 2u * kRequests);
}

TEST_F(SimDevice, StartUpTrafficIsQuick) {
    HANDLE device = open();
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) getItem(device, ITEM_BCLK);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "100 requests took " << ms << " ms\n";
    // A generous limit of 50 ms a request, meant to catch a gross slowdown and not to measure
    // speed.
    EXPECT_LT(ms, 5000);
}

}  // namespace
