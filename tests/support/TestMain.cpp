// Test main shared by every test executable. A watchdog thread ends the process
// with a message when a single test runs longer than its limit, so that a hang
// under Wine fails the run instead of stalling it.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class HangWatchdog : public testing::EmptyTestEventListener {
public:
    explicit HangWatchdog(std::chrono::seconds limit) : limit_(limit), thread_([this] { watch(); }) {}

    // Ends the watching thread. Called before main returns: a thread still
    // sleeping while the C runtime runs its exit handlers can deadlock the exit.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void OnTestStart(const testing::TestInfo& info) override {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = std::string(info.test_suite_name()) + "." + info.name();
        started_ = std::chrono::steady_clock::now();
        running_ = true;
    }

    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping_; })) {
            if (running_ && std::chrono::steady_clock::now() - started_ > limit_) {
                std::fprintf(stderr, "\n*** test %s hung for more than %lld s: aborting\n", current_.c_str(),
                             static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    }

    std::chrono::seconds limit_;
    std::mutex mutex_;
    std::string current_;
    std::chrono::steady_clock::time_point started_;
    bool running_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread thread_;  // last: starts once the members above exist
};

std::chrono::seconds testLimit() {
    // One test may take most of the executable's CTest time-out.
    const char* total = std::getenv("PELLAM_TEST_TIMEOUT");
    long seconds = total ? std::strtol(total, nullptr, 10) : 300;
    return std::chrono::seconds(seconds > 20 ? seconds - 10 : 10);
}

// A crash fails the test run at once with its exception code instead of waiting
// for a debugger.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "\n*** crash: exception 0x%08lx at %p\n",
                 static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                 info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(4);
}

}  // namespace

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(reportCrash);
    testing::InitGoogleTest(&argc, argv);
    // The listener list owns the watchdog; its thread ends before the process does.
    auto* watchdog = new HangWatchdog(testLimit());
    testing::UnitTest::GetInstance()->listeners().Append(watchdog);
    const int result = RUN_ALL_TESTS();
    watchdog->stop();
    return result;
}
