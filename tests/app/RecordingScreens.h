// RecordingScreens.h - progress windows that record each call and the thread it
// came on; refreshStatus raises, as a failing window would.
#pragma once

#include "app/run/UiSafe.h"

#include <stdexcept>
#include <string>
#include <vector>

// Turns each screen call into one line of text, the name followed by its arguments, and appends it
// to a list in order of arrival, so that a test can compare a whole sequence at once. The
// overrides share one recorder, which also compares the calling thread with the one that
// constructed the object. Construct it on the thread that is to count as the main one.
class RecordingScreens : public ProgressScreens {
public:
    void showStressTest(int s) override { note("showStressTest " + std::to_string(s)); }
    void playStep(int stage) override { note("playStep " + std::to_string(stage)); }
    void resetPercentage() override { note("resetPercentage"); }
    void showVoltage(int mode) override { note("showVoltage " + std::to_string(mode)); }
    void showCpuFrequency() override { note("showCpuFrequency"); }
    void refreshStatus() override {
        // Recorded before the throw, so the failed call still shows in the list.
        note("refreshStatus");
        throw std::runtime_error("a window that fails");
    }
    void showCounter(int s) override { note("showCounter " + std::to_string(s)); }
    void closeCounter() override { note("closeCounter"); }
    void showGui(int mode) override { note("showGui " + std::to_string(mode)); }
    void showUsage(int percent, const float* usages, int count) override {
        std::string line = "showUsage " + std::to_string(percent);
        // The cast drops the fraction: a usage of 12.9 is recorded as 12.
        for (int i = 0; i < count; ++i) line += " " + std::to_string(static_cast<int>(usages[i]));
        note(line);
    }
    void closeStop() override { note("closeStop"); }
    void showComplete() override { note("showComplete"); }

    std::vector<std::string> calls;
    bool allOnMain = true;

private:
    void note(const std::string& call) {
        calls.push_back(call);
        if (GetCurrentThreadId() != mainThread_) allOnMain = false;
    }
    DWORD mainThread_ = GetCurrentThreadId();
};
