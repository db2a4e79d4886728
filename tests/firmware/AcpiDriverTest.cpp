/*
 * Exercises the calls to the ACPI driver against a fake device that records each request and gives
 * the answer a test has set. The fake is one shared object, so the fixture replaces it before and
 * after each test and opens the device anew. The first tests check the bytes sent, then how
 * replies become result codes, values and copied data. The tests on FirmwareLock add a named event
 * and show which calls wait for it and signal it afterwards.
 */
#include "firmware/AcpiDriver.h"

#include "FakeDevice.h"
#include "GuardedBuffer.h"
#include "firmware/EvalRequest.h"
#include "firmware/ItemCatalog.h"
#include "vcl/Handle.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Bytes = std::vector<uint8_t>;

// Leaves every test with an open device and an empty request log.
class AcpiDriver : public testing::Test {
protected:
    // The fake is replaced first because opening already sends a request to it. That request is
    // then cleared, so tests count only what they cause themselves.
    void SetUp() override {
        fake::device() = fake::FakeDevice();
        ASSERT_TRUE(openAcpiDevice());
        fake::device().requests.clear();
    }
    // Some tests install callbacks that refer to their own locals or to the fixture. Replacing the
    // fake drops them before those objects are gone.
    void TearDown() override { fake::device() = fake::FakeDevice(); }

    // Every evaluation answers `reply`.
    static void answerAlways(const fake::Reply& reply) {
        // The bytes are built once and captured by value, so the reply passed in may be a
        // temporary. An answer holds success, the system error and the bytes, in that order.
        fake::device().answer = [bytes = reply.bytes()](const fake::Request&) { return fake::Answer{true, 0, bytes}; };
    }
    static void failAlways(DWORD error) {
        fake::device().answer = [error](const fake::Request&) { return fake::Answer{false, error, {}}; };
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With an empty
    // list it therefore goes on, and returns an empty request instead of indexing into nothing.
    static fake::Request onlyRequest() {
        const auto requests = fake::device().evalRequests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? fake::Request() : requests[0];
    }
};

TEST_F(AcpiDriver, OpenSendsInitWithoutBuffers) {
    // Opens a second time on a fresh fake, since SetUp has already cleared the request of the
    // first opening.
    fake::device() = fake::FakeDevice();
    ASSERT_TRUE(openAcpiDevice());
    ASSERT_EQ(fake::device().requests.size(), 1u);
    EXPECT_EQ(fake::device().requests[0].code, 0x22240Cu);
    EXPECT_TRUE(fake::device().requests[0].input.empty());
    EXPECT_EQ(fake::device().requests[0].outSize, 0u);
}

// SetUp had opened the device, so the failed reopening must also end the use of the earlier
// handle.
TEST_F(AcpiDriver, WithoutTheDeviceEveryRequestFailsAtOnce) {
    fake::device().openFails = true;
    EXPECT_FALSE(openAcpiDevice());
    // A valid answer is ready, so the failures below can come only from the device not being open.
    answerAlways(fake::Reply().buffer({1, 5}));
    uint32_t value = 77;
    // The code for a failed read is 1 here, while getGroup reports 2 for the same cause. The
    // caller's 77 must survive.
    EXPECT_EQ(getItem(ITEM_BCLK, &value), 1);
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(setItem(ITEM_BCLK, 1, SET_ITEM_APPLY));
    Bytes reply(64);
    uint32_t size = 64;
    EXPECT_FALSE(evalMethod(methodName("ABCD"), reply.data(), size));
    EXPECT_EQ(getGroup(3, reply.data(), 64), 2);
    EXPECT_FALSE(initAcpiDevice());
    EXPECT_TRUE(fake::device().requests.empty());
}

TEST_F(AcpiDriver, EvalMethodSendsCommandOneAndReportsTheBytesReturned) {
    const Bytes answer = fake::Reply().integer(0x03010011).string("Clock").bytes();
    answerAlways(fake::Reply().integer(0x03010011).string("Clock"));
    Bytes reply(1024);
    // The size goes in as the room in the buffer and comes out as the number of bytes returned.
    uint32_t size = 1024;
    ASSERT_TRUE(evalMethod(methodName("BCLK"), reply.data(), size));
    EXPECT_EQ(size, answer.size());
    EXPECT_TRUE(std::equal(answer.begin(), answer.end(), reply.begin()));
    const fake::Request r = onlyRequest();
    EXPECT_EQ(r.code, 0x222404u);
    // A call without arguments is command 1 and the four name characters, then twelve zero bytes:
    // 20 in all.
    EXPECT_EQ(r.input, (Bytes{1, 0, 0, 0, 'B', 'C', 'L', 'K', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(r.outSize, 1024u);
}

TEST_F(AcpiDriver, ReturnedCountIsBoundedByTheCapacity) {
    // The device delivers three bytes but claims 100000. Passing that count on would send the
    // caller reading far beyond its 64 bytes, so the size is capped at the room given.
    fake::device().answer = [](const fake::Request&) { return fake::Answer{true, 0, {1, 2, 3}, 100000}; };
    GuardedBuffer reply(64);
    uint32_t size = 64;
    ASSERT_TRUE(evalMethod(methodName("ABCD"), reply.data(), size));
    EXPECT_EQ(size, 64u);
}

// The error code has two sources: the system's own when the device refuses, and one set for a
// reply larger than the buffer.
TEST_F(AcpiDriver, RefusedRequestKeepsTheSystemErrorCode) {
    failAlways(ERROR_GEN_FAILURE);
    Bytes reply(64);
    uint32_t size = 64;
    EXPECT_FALSE(evalMethod(methodName("ABCD"), reply.data(), size));
    EXPECT_EQ(lastAcpiError(), static_cast<uint32_t>(ERROR_GEN_FAILURE));
    // Forty 32-bit words are 160 bytes even without a header, more than the 64 on offer.
    answerAlways(fake::Reply().buffer(std::vector<uint32_t>(40, 1)));
    EXPECT_FALSE(evalMethod(methodName("ABCD"), reply.data(), size));  // reply does not fit
    EXPECT_EQ(lastAcpiError(), static_cast<uint32_t>(ERROR_INSUFFICIENT_BUFFER));
}

// One driver call, the exact request it must send and the room it must offer for the reply.
struct CallCase {
    const char* what;
    std::function<void()> call;
    Bytes request;
    DWORD outSize;
};

// The tests run on 64-bit Windows: the shipped 32-bit build runs here as a WOW64
// process and must send the record inline, as the 64-bit build does.
TEST_F(AcpiDriver, RequestBytesOfEachCall) {
    // Elsewhere a 32-bit process would send the record's address instead of the record, and the
    // expected bytes would not apply.
    ASSERT_TRUE(sizeof(void*) == 8 || isWow64()) << "a 32-bit test process outside WOW64";
    answerAlways(fake::Reply().buffer({1, 0}));
    std::vector<uint32_t> table(kTuningListBytes / 4);
    Bytes group(512);
    // All numbers are little-endian. For setItem, 8000 is 0x1F40 and goes out as 40 1F 00 00;
    // three words make 12 bytes of data, and the 4-byte argument header brings the size field to
    // 16. For getTuningTable, 3400 is 0x0D48. The results of the calls are ignored, as only the
    // requests matter here.
    const CallCase cases[] = {
        {"getItem",
         [] {
             uint32_t v;
             getItem(0x03010011, &v);
         },
         {4, 0, 0, 0, 'G', 'I', 'T', 'M', 1, 0, 0, 0, 8, 0, 0, 0, 2, 0, 4, 0, 0x11, 0x00, 0x01, 0x03},
         kReplyBytes},
        {"setItem",
         [] { setItem(0x11060007, 8000, SET_ITEM_APPLY); },
         {4, 0, 0,  0, 'S',  'I',  'T',  'M',  1,    0,    0, 0, 16, 0, 0, 0,
          2, 0, 12, 0, 0x07, 0x00, 0x06, 0x11, 0x40, 0x1F, 0, 0, 2,  0, 0, 0},
         kReplyBytes},
        {"getTuningTable",
         [&] { getTuningTable(3400, table.data(), ITEM_TUNING_TABLE); },
         {4, 0, 0, 0, 'G', 'I', 'T',  'M',  1,    0,    0,    0,    12, 0,
          0, 0, 2, 0, 8,   0,   0x03, 0x00, 0x08, 0x05, 0x48, 0x0D, 0,  0},
         kReplyBytes},
        {"getGroup",
         [&] { getGroup(3, group.data(), 512); },
         {4, 0, 0, 0, 'G', 'G', 'R', 'P', 1, 0, 0, 0, 8, 0, 0, 0, 2, 0, 4, 0, 3, 0, 0, 0},
         512},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the request of the case before, since onlyRequest expects exactly one.
        fake::device().requests.clear();
        c.call();
        const fake::Request r = onlyRequest();
        EXPECT_EQ(r.code, 0x222404u);
        EXPECT_EQ(r.input, c.request);
        EXPECT_EQ(r.outSize, c.outSize);
    }
}

// The result is 0 for a value read, 1 for a failed or too short read, 2 for a reply without
// arguments or with status bit 0 clear, and 3 when there is no place for the value.
struct GetItemCase {
    const char* what;
    fake::Answer answer;
    bool withPlace;
    int result;
    uint32_t value;  // 12345 = untouched
};

TEST_F(AcpiDriver, GetItemResults) {
    // The first argument carries the status in word 0 and the value in word 1, so it needs at
    // least 8 bytes: with 6, half the value is missing, and with 12, the extra word is ignored. A
    // count of 0x100 has a low byte of 0 and is treated as no arguments. In every case but success
    // the caller's variable keeps its 12345.
    const GetItemCase cases[] = {
        {"valid", {true, 0, fake::Reply().buffer({1, 42}).bytes()}, true, 0, 42},
        {"status bit 0 clear", {true, 0, fake::Reply().buffer({2, 42}).bytes()}, true, 2, 12345},
        {"no arguments", {true, 0, fake::Reply().bytes()}, true, 2, 12345},
        {"count whose low byte is 0", {true, 0, fake::Reply().buffer({1, 42}).count(0x100).bytes()}, true, 2, 12345},
        // A reply too short to carry the value is a failed read, never option 0.
        {"first argument of 4 bytes carries only the status",
         {true, 0, fake::Reply().buffer({1}).integer(99).bytes()},
         true,
         1,
         12345},
        {"first argument of 6 bytes", {true, 0, fake::Reply().raw(2, 6, {1, 0, 0, 0, 7, 0}).bytes()}, true, 1, 12345},
        {"integer argument", {true, 0, fake::Reply().integer(1).bytes()}, true, 1, 12345},
        {"first argument of 12 bytes", {true, 0, fake::Reply().buffer({1, 42, 7}).bytes()}, true, 0, 42},
        {"evaluation failed", {false, ERROR_GEN_FAILURE, {}}, true, 1, 12345},
        {"no place for the value", {true, 0, fake::Reply().buffer({1, 42}).bytes()}, false, 3, 12345},
    };
    for (const GetItemCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing the case by reference is enough, because the answer is used only within this
        // pass.
        fake::device().answer = [&c](const fake::Request&) { return c.answer; };
        uint32_t value = 12345;
        EXPECT_EQ(getItem(ITEM_CPU_RATIO, c.withPlace ? &value : nullptr), c.result);
        EXPECT_EQ(value, c.value);
    }
}

// Unlike getItem, a write does not look at the reply: no arguments at all, or a status word of 0,
// still count as success. Only a failed evaluation gives false.
TEST_F(AcpiDriver, SetItemIsTrueWhenTheEvaluationWentThrough) {
    answerAlways(fake::Reply());
    EXPECT_TRUE(setItem(ITEM_SAFEBOOT, 255, SET_ITEM_STORE));
    answerAlways(fake::Reply().buffer({0, 0}));
    EXPECT_TRUE(setItem(ITEM_SAFEBOOT, 255, SET_ITEM_STORE));
    failAlways(ERROR_GEN_FAILURE);
    EXPECT_FALSE(setItem(ITEM_SAFEBOOT, 255, SET_ITEM_STORE));
}

TEST_F(AcpiDriver, CallMethodLockedCopiesAtMostTheCapacity) {
    std::vector<uint32_t> words(16);
    // All four bytes of word i equal i, so a byte tells which word it came from. Byte 4 is from
    // word 1, and byte 9 from word 2, which the capacity of 10 cuts in half.
    for (uint32_t i = 0; i < 16; ++i) words[i] = 0x01010101 * i;
    answerAlways(fake::Reply().buffer(words));
    GuardedBuffer dest(10);
    const uint32_t arg = 1;
    ASSERT_EQ(callMethodLocked(METHOD_GITM, &arg, 4, dest.data(), 10), 0);
    EXPECT_EQ(dest.data()[4], 1);
    EXPECT_EQ(dest.data()[9], 2);

    answerAlways(fake::Reply());
    // A reply without arguments is still a success but copies nothing, so the marker must remain.
    dest.data()[0] = 0xAB;
    EXPECT_EQ(callMethodLocked(METHOD_GITM, &arg, 4, dest.data(), 10), 0);
    EXPECT_EQ(dest.data()[0], 0xAB);
}

TEST_F(AcpiDriver, GetGroupResults) {
    answerAlways(fake::Reply().string("BCLK").string("VCOR"));
    Bytes reply(512);
    // A missing buffer or one of size 0 is refused with 1 before the device is asked, hence the
    // empty log. A failed evaluation gives 2.
    EXPECT_EQ(getGroup(3, nullptr, 512), 1);
    EXPECT_EQ(getGroup(3, reply.data(), 0), 1);
    EXPECT_TRUE(fake::device().requests.empty());
    uint32_t returned = 0;
    EXPECT_EQ(getGroup(3, reply.data(), 512, &returned), 0);
    // The count covers the whole reply, header included; the group is handed over as it came and
    // not unpacked.
    EXPECT_EQ(returned, fake::Reply().string("BCLK").string("VCOR").bytes().size());
    failAlways(ERROR_GEN_FAILURE);
    EXPECT_EQ(getGroup(3, reply.data(), 512), 2);
}

// Every buffer argument is copied to the start of the table without its first two words, so a
// later one overwrites an earlier one; the integer and the string are passed over. The first
// leaves 1, 2, 3, 4, end, 0. The second puts 7, 8, end, 0 over the first four words, and the older
// end pair remains in words 4 and 5.
TEST_F(AcpiDriver, TuningTableTakesEveryBufferFromItsThirdWord) {
    answerAlways(fake::Reply()
                     .buffer({0xAAAA, 0xBBBB, 1, 2, 3, 4, kTuningListEnd, 0})
                     .integer(5)
                     .buffer({0xAAAA, 0xBBBB, 7, 8, kTuningListEnd, 0})
                     .string("not a list"));
    std::vector<uint32_t> table(kTuningListBytes / 4, 0);
    ASSERT_EQ(getTuningTable(3400, table.data(), ITEM_TUNING_TABLE), 0);
    EXPECT_EQ(std::vector<uint32_t>(table.begin(), table.begin() + 7),
              (std::vector<uint32_t>{7, 8, kTuningListEnd, 0, kTuningListEnd, 0, 0}));
    EXPECT_EQ(getTuningTable(3400, nullptr, ITEM_TUNING_TABLE), 1);
    failAlways(ERROR_GEN_FAILURE);
    EXPECT_EQ(getTuningTable(3400, table.data(), ITEM_TUNING_TABLE), 1);
}

// The copy stops at 4 KB: a list whose end pair is the buffer's last pair counts; one
// whose end pair lies beyond it is refused and becomes the empty list. Nothing is
// written past the buffer.
TEST_F(AcpiDriver, TuningTableNeverWritesPastItsFourKilobytes) {
    // A list is made of pairs of words. 4 KB hold 1024 words, so the last pair starts at word
    // 1022.
    constexpr size_t kLastPair = kTuningListBytes / 4 - 2;
    std::vector<uint32_t> words(3000);
    // Each word holds its own index, so the value found in the table tells where it was copied
    // from.
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = i;
    // The 2 accounts for the two leading words that are skipped: word 1024 of the reply lands in
    // word 1022 of the table.
    words[2 + kLastPair] = kTuningListEnd;
    answerAlways(fake::Reply().buffer(words));
    GuardedBuffer table(kTuningListBytes);
    ASSERT_EQ(getTuningTable(3400, table.data(), ITEM_TUNING_TABLE), 0);
    uint32_t last = 0;
    std::memcpy(&last, table.data() + kTuningListBytes - 4, 4);
    // The table's last word, 1023, comes from word 1025 of the reply, so the copy fills the buffer
    // to its very end.
    EXPECT_EQ(last, 2u + kTuningListBytes / 4 - 1);

    // Moves the end mark one pair further, to what would be word 1024 of the table, the first one
    // outside it.
    words[2 + kLastPair] = 0;
    words[2 + kLastPair + 2] = kTuningListEnd;
    answerAlways(fake::Reply().buffer(words));
    GuardedBuffer beyond(kTuningListBytes);
    EXPECT_EQ(getTuningTable(3400, beyond.data(), ITEM_TUNING_TABLE), 2);
    uint32_t first = 0;
    std::memcpy(&first, beyond.data(), 4);
    // An end mark in the first word makes the list empty, so a caller that ignores the result
    // still finds a list that ends inside the buffer.
    EXPECT_EQ(first, kTuningListEnd);
}

// The firmware lock is shared by name; the test holds it like another program would.
class FirmwareLock : public AcpiDriver {
protected:
    // The base SetUp must run first: it replaces the fake and would wipe out the answer and the
    // callback installed below.
    void SetUp() override {
        AcpiDriver::SetUp();
        event_.reset(OpenEventA(EVENT_ALL_ACCESS, FALSE, "TARKA_SIO_MUTEX"));
        // The event resets itself when a wait succeeds and starts signalled. Signalled means free,
        // so a successful wait takes the lock and SetEvent gives it back.
        if (!event_) event_.reset(CreateEventA(nullptr, FALSE, TRUE, "TARKA_SIO_MUTEX"));
        // Called once the event exists, so that the driver and the test share the same one by
        // name.
        createSioMutex();
        answerAlways(fake::Reply().buffer({1, 9}));
        fake::device().during = [this](const fake::Request& r) {
            // A wait of zero length only probes. A timeout means that the event is not signalled,
            // so somebody holds the lock while the device is working. The request sent on opening
            // is left out by its code.
            if (r.code == IOCTL_ACPI_EVAL) heldDuringCall_ = WaitForSingleObject(event_.get(), 0) == WAIT_TIMEOUT;
        };
    }

    // Checks the read itself as well, so a quick failure cannot pass for a quick lock.
    long long timedGetItem() {
        const auto start = std::chrono::steady_clock::now();
        uint32_t value = 0;
        EXPECT_EQ(getItem(ITEM_BCLK, &value), 0);
        EXPECT_EQ(value, 9u);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    }

    vcl::unique_handle event_;
    bool heldDuringCall_ = false;
};

TEST_F(FirmwareLock, FreeLockIsTakenAndGivenBack) {
    // The event may outlive a test through other handles, so each test puts it into the state it
    // needs.
    SetEvent(event_.get());
    EXPECT_LT(timedGetItem(), 500);
    EXPECT_TRUE(heldDuringCall_);
    // Succeeds only if the driver signalled the event after its call. The wait takes the lock
    // again.
    EXPECT_EQ(WaitForSingleObject(event_.get(), 0), WAIT_OBJECT_0);
}

TEST_F(FirmwareLock, TimedOutWaitStillEvaluatesAndSignalsAfterwards) {
    ResetEvent(event_.get());  // held elsewhere and never given back
    const long long ms = timedGetItem();
    // Shows that the driver waited about a second for the lock and then went on rather than giving
    // up.
    EXPECT_GE(ms, 950);
    EXPECT_LT(ms, 3000);
    // The event was never signalled, so the probe finds it held although the driver's own wait had
    // run out.
    EXPECT_TRUE(heldDuringCall_);
    // The driver signals even after a wait that timed out, so a lock that was never given back is
    // free from then on.
    EXPECT_EQ(WaitForSingleObject(event_.get(), 0), WAIT_OBJECT_0);
}

TEST_F(FirmwareLock, SetItemAndTuningTableAreLockedToo) {
    SetEvent(event_.get());
    EXPECT_TRUE(setItem(ITEM_WATCHDOG, 8000, SET_ITEM_APPLY));
    EXPECT_TRUE(heldDuringCall_);
    // Without this, the second check would pass on what the first call left behind.
    heldDuringCall_ = false;
    std::vector<uint32_t> table(kTuningListBytes / 4);
    getTuningTable(3400, table.data(), ITEM_TUNING_TABLE);
    EXPECT_TRUE(heldDuringCall_);
    EXPECT_EQ(WaitForSingleObject(event_.get(), 0), WAIT_OBJECT_0);
}

// With the lock held elsewhere, a call that waited for it would take about a second. Both calls
// must finish well before that.
TEST_F(FirmwareLock, DescriptorsAndGroupsAreNotLocked) {
    ResetEvent(event_.get());
    Bytes reply(512);
    uint32_t size = 512;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(evalMethod(methodName("BCLK"), reply.data(), size));
    EXPECT_EQ(getGroup(3, reply.data(), 512), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Still held: a call that does not take the lock must not signal it either, or it would free
    // it under its holder.
    EXPECT_EQ(WaitForSingleObject(event_.get(), 0), WAIT_TIMEOUT);
}

}  // namespace
