// DialogWatcher: answers the message boxes that a test makes appear.
//
//   DialogWatcher boxes("PellamSim", IDOK);   // presses OK on every box so captioned
//   ... run the code that shows boxes ...
//   EXPECT_EQ(boxes.texts(), ...);
//
// A thread looks for the visible message boxes with the caption every 50 ms
// (guitest::findDialogs), records each one's text and presses the button.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class DialogWatcher {
public:
    DialogWatcher(std::string caption, int button);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // The texts of the boxes answered so far, in order.
    std::vector<std::string> texts() const;
    // Waits until `count` boxes were answered or `timeoutMs` passed; true when they were.
    bool waitFor(size_t count, DWORD timeoutMs = 20000) const;

private:
    void run();
    void answer(HWND box);

    std::string caption_;
    int button_;
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::vector<std::string> texts_;
    std::vector<HWND> answered_;
    std::thread thread_;
};
