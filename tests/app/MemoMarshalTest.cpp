/*
 * Checks that log lines reach their sink on the thread that installed it, whichever thread adds
 * them. Lines of that thread arrive at once, while those of other threads wait in a queue until it
 * runs its messages or adds a line itself. Order must survive both ways, and clearing is queued
 * like a line.
 */
#include "app/MemoMarshal.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Runs the calling thread's messages until `done` holds or 5 s have passed.
template <class Pred>
bool pumpUntil(Pred done) {
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 5000) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(1);
    }
    return true;
}

// The sink notes the thread it runs on, so a test can tell a queued delivery from a direct write
// by the worker.
class MemoMarshalTest : public testing::Test {
protected:
    std::vector<std::string> memo;
    DWORD lastWriter = 0;
    MemoMarshal marshal{[this](const AnsiString& line) {
                            lastWriter = GetCurrentThreadId();
                            memo.push_back(line.str());
                        },
                        [this] { memo.clear(); }};
    void SetUp() override { marshal.install(); }
};

TEST_F(MemoMarshalTest, MainThreadLinesArriveAtOnce) {
    addLog("one");
    addLog("two");
    EXPECT_EQ(memo, (std::vector<std::string>{"one", "two"}));
    clearLog();
    EXPECT_TRUE(memo.empty());
}

TEST_F(MemoMarshalTest, WorkerLinesReachTheMainThreadInCallOrder) {
    // The worker does not wait: the main thread is blocked in join meanwhile.
    std::thread([] {
        addLog("old");
        clearLog();
        for (int i = 0; i < 50; ++i) addLog(AnsiString("w" + std::to_string(i)));
    }).join();
    EXPECT_TRUE(memo.empty()) << "nothing touches the memo off the main thread";
    // A main-thread line comes after what the worker queued before it.
    addLog("main");
    // 50 worker lines and "main". The line "old" is missing because the queued clear ran after it
    // and before w0.
    ASSERT_EQ(memo.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(memo[size_t(i)], "w" + std::to_string(i));
    EXPECT_EQ(memo.back(), "main");
    EXPECT_EQ(lastWriter, GetCurrentThreadId());
}

TEST_F(MemoMarshalTest, LinesOfSeveralThreadsArriveWholeAndInOrder) {
    constexpr int threads = 4, perThread = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i) addLog(AnsiString(std::to_string(t) + ":" + std::to_string(i)));
        });
    // The workers hold 4 * 300 = 1200 lines in total. Messages are pumped before the join, while
    // the workers are still adding.
    ASSERT_TRUE(pumpUntil([&] { return memo.size() == size_t(threads * perThread); })) << memo.size();
    for (auto& w : workers) w.join();
    std::vector<int> next(threads, 0);
    for (const std::string& line : memo) {
        int t = std::stoi(line.substr(0, line.find(':')));
        // Lines of different threads may mix, so each thread has its own counter: after "2:7" the
        // next line of thread 2 must be "2:8".
        EXPECT_EQ(std::stoi(line.substr(line.find(':') + 1)), next[size_t(t)]++) << line;
    }
}

TEST(MemoMarshal, LinesAfterTheSinkIsGoneAreDropped) {
    std::vector<std::string> memo;
    {
        MemoMarshal marshal([&](const AnsiString& l) { memo.push_back(l.str()); }, [&] { memo.clear(); });
        marshal.install();
        addLog("kept");
        // No message runs before the marshal is destroyed, so this line is still queued then and
        // must vanish with it.
        std::thread([] { addLog("queued, never shown"); }).join();
    }
    addLog("dropped");
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(memo, (std::vector<std::string>{"kept"}));
}

}  // namespace
