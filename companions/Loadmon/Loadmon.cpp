// Loadmon.cpp - Loadmon.dll: per-CPU load from the system's processor times.
#include "companions/Loadmon/Loadmon.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <mutex>
#include <type_traits>
#include <vector>

namespace {

using ProcessorTimes = SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION;
using QuerySystemInformation = NTSTATUS(NTAPI*)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);

// Load of one CPU between two samples; the kernel time includes the idle time.
float loadPercent(const ProcessorTimes& before, const ProcessorTimes& after) {
    // Kernel plus user time is the whole elapsed time, because idle is already in the kernel part.
    // With deltas of kernel 80, user 20 and idle 60, the total is 100 and the load 40 percent.
    LONGLONG total =
        (after.KernelTime.QuadPart - before.KernelTime.QuadPart) + (after.UserTime.QuadPart - before.UserTime.QuadPart);
    LONGLONG idle = after.IdleTime.QuadPart - before.IdleTime.QuadPart;
    // Also the path for a CPU whose entry stayed zero in both samples; it keeps a zero divisor out
    // of the next line.
    if (total <= 0) return 0.0f;
    return std::clamp(100.0f * static_cast<float>(total - idle) / static_cast<float>(total), 0.0f, 100.0f);
}

LONGLONG totalTime(const std::vector<ProcessorTimes>& times) {
    LONGLONG sum = 0;
    for (const auto& t : times) sum += t.KernelTime.QuadPart + t.UserTime.QuadPart;
    return sum;
}

// Samples the processor times and turns two samples into loads.
class LoadSampler {
public:
    // Dropping the old sample makes the next successful query in update() only store a baseline,
    // and keeps previous_ from having a different length than count_.
    int init() {
        std::lock_guard<std::mutex> lock(mutex_);
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        count_ = static_cast<int>(info.dwNumberOfProcessors);
        previous_.clear();
        return count_;
    }

    bool readable() const { return query_ != nullptr; }

    bool update(float* usage, int* overall) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<ProcessorTimes> current;
        // A failed query leaves previous_ as it was, so the next good call covers the longer
        // interval.
        if (!sample(current)) return false;
        if (previous_.empty()) {
            previous_ = std::move(current);
            return false;
        }
        // Within the clock's granularity nothing has passed yet: keep the older sample.
        if (totalTime(current) == totalTime(previous_)) return false;

        float sum = 0.0f;
        for (int i = 0; i < count_; ++i) {
            usage[i] = loadPercent(previous_[i], current[i]);
            sum += usage[i];
        }
        // The cast drops the fraction: loads of 50 and 25 give 37. count_ is above zero here,
        // since sample() fails otherwise.
        if (overall) *overall = static_cast<int>(sum / static_cast<float>(count_));
        previous_ = std::move(current);
        return true;
    }

private:
    // One entry per CPU; CPUs the system does not report read as never busy.
    bool sample(std::vector<ProcessorTimes>& times) const {
        if (!query_ || count_ <= 0) return false;
        times.assign(static_cast<size_t>(count_), ProcessorTimes{});
        ULONG length = 0;
        // Negative NTSTATUS values are errors; zero and above count as success.
        return query_(SystemProcessorPerformanceInformation, times.data(),
                      static_cast<ULONG>(times.size() * sizeof(ProcessorTimes)), &length) >= 0;
    }

    // Looked up once at construction and const afterwards, so readable() needs no lock. A failed
    // lookup leaves null, which makes sample() return false.
    const QuerySystemInformation query_ = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    std::mutex mutex_;
    int count_ = 0;
    std::vector<ProcessorTimes> previous_;
};

LoadSampler& sampler() {
    static LoadSampler instance;
    return instance;
}

}  // namespace

extern "C" {

__declspec(dllexport) int __cdecl lmInit(int* count) {
    if (!count) return 0;
    try {
        *count = sampler().init();
        return sampler().readable();
    } catch (...) {
        *count = 0;
        return 0;
    }
}

__declspec(dllexport) int __cdecl lmUpdate(float* usage, int* overall) {
    if (!usage) return 0;
    // Locking and vector allocation can throw, and no exception may cross the C interface, so it
    // becomes a 0 return.
    try {
        return sampler().update(usage, overall);
    } catch (...) {
        return 0;
    }
}

}  // extern "C"

// A signature that drifts from the header's types stops the build here.
static_assert(std::is_same_v<decltype(&lmInit), LmInitProc>);
static_assert(std::is_same_v<decltype(&lmUpdate), LmUpdateProc>);
