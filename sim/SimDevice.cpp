// SimDevice.cpp - the device-I/O seam over the simulated board: every request reads
// the board file, is answered and writes the board back, counted. A halted machine
// answers no request and no register access; a write that cuts the power ends the
// calling process. A program that opened the device notes its normal end for the
// simulated machine.
#include "firmware/DeviceIo.h"
#include "sim/SimBoard.h"
#include "vcl/Handle.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace simboard {
namespace {

std::atomic<uint64_t> g_requests{0};

// Handles given out by openDevice; the program keeps them for its lifetime.
std::mutex g_devicesLock;
std::vector<HANDLE> g_devices;

bool isDevice(HANDLE h) {
    std::lock_guard<std::mutex> lock(g_devicesLock);
    return std::find(g_devices.begin(), g_devices.end(), h) != g_devices.end();
}

// The machine's board; a missing file is a fresh board.
void onBoard(const std::function<bool(Board&)>& change) {
    updateBoard(boardPath(), change, true);
}

// Runs `answer` on the machine's board, which is written back when it returns true.
// A halted machine answers nothing: the halt is recorded, nothing else changes, and
// the result is false.
bool onRunningBoard(const std::function<bool(Board&)>& answer) {
    bool running = false;
    onBoard([&](Board& board) {
        const bool changed = board.check(unixTimeMs());
        running = board.halted == Halt::None;
        return running ? answer(board) : changed;
    });
    return running;
}

// Tells the simulated machine that the program ended normally (kNormalEndEvent).
void noteNormalEnd() {
    const std::string name = std::string(kNormalEndEvent) + "." + std::to_string(GetCurrentProcessId());
    const vcl::unique_handle event(OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str()));
    if (event) SetEvent(event.get());
}

}  // namespace

uint64_t requestCount() {
    return g_requests.load();
}

bool stressErrorsNow() {
    static std::mutex lock;
    static uint64_t checkedMs = 0;
    static bool errors = false;
    std::lock_guard<std::mutex> guard(lock);
    const uint64_t now = unixTimeMs();
    if (checkedMs != 0 && now - checkedMs < kErrorCheckMs) return errors;
    checkedMs = now;
    try {
        errors = loadBoard(boardPath()).findsErrors();
    } catch (const std::exception&) {
        errors = false;
    }
    return errors;
}

bool readMsr(uint32_t reg, uint64_t* value) {
    if (!value || !Board::hasRegister(reg)) return false;
    try {
        return onRunningBoard([&](Board& board) {
            *value = board.readRegister(reg);
            return false;
        });
    } catch (const std::exception&) {
        return false;
    }
}

bool writeMsr(uint32_t reg, uint64_t value) {
    if (!Board::hasRegister(reg)) return false;
    try {
        return onRunningBoard([&](Board& board) {
            board.writeRegister(reg, value);
            return true;
        });
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace simboard

namespace deviceio {

// The device exists while the board file can be read; a missing file is a fresh board.
HANDLE openDevice(const char* name) {
    if (!name || _stricmp(name, kAcpiDeviceName) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    try {
        simboard::onBoard([](simboard::Board&) { return true; });
    } catch (const std::exception&) {
        SetLastError(ERROR_GEN_FAILURE);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE device = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!device) return INVALID_HANDLE_VALUE;
    static std::once_flag endNoted;
    std::call_once(endNoted, [] { std::atexit(simboard::noteNormalEnd); });
    std::lock_guard<std::mutex> lock(simboard::g_devicesLock);
    simboard::g_devices.push_back(device);
    return device;
}

BOOL deviceControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) {
    if (returned) *returned = 0;
    if (!simboard::isDevice(device)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ++simboard::g_requests;
    DWORD error = ERROR_NOT_READY;  // the machine has halted
    bool powerCut = false;
    try {
        simboard::onRunningBoard([&](simboard::Board& board) {
            error = simboard::answerRequest(board, code, in, inSize, out, outSize, returned);
            ++board.requests;
            powerCut = board.halted == simboard::Halt::PowerCut;
            return true;
        });
    } catch (const std::exception&) {
        error = ERROR_GEN_FAILURE;
    }
    // Without power the program does nothing more: not a line, not a file.
    if (powerCut) TerminateProcess(GetCurrentProcess(), simboard::kPowerCutExitCode);
    if (error != 0) {
        if (returned) *returned = 0;
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace deviceio
