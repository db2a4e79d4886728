// Memprobe.exe's write-and-verify rate against the best plain loop that writes
// and then verifies the same amount of memory on this processor, with one
// instance and with one instance per processor. The instances, each with a
// share of kShare bytes, are all told to start testing at the same moment, once
// their memory is in place. The plain loop (PlainLoop.h) runs on as many threads,
// each over its slice of one block of the same size: fill with a value, then
// compare every word with it, in the processor's widest vectors, once with
// non-temporal and once with ordinary stores; the faster of the two is the
// reference, and is named. The ratio is that of the bytes written and verified per
// second that the instances or threads ran on a processor (their own times), so
// that other programs on a shared machine take time from them but do not lower
// the figure; the rates over the wall clock (from the first start to the last
// end) are shown beside it, and how much of that window the instances ran on a
// processor together. Each side runs three times, in turn, and the best run counts.
#include "BenchSupport.h"
#include "PlainLoop.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr size_t kShare = size_t{128} << 20;
constexpr int kSeconds = 3;
constexpr double kStartDelay = 10;  // seconds for every instance to start and touch its share
constexpr int kTrials = 3;

// The performance counter in seconds, as Memprobe.exe reads it for -bench.
double now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Rates {
    double perCpuSecond = 0;  // bytes a second on a processor, all workers together
    double perSecond = 0;     // bytes a second of the wall clock
    double busy = 0;          // the share of the window that the workers ran on a processor
    double startSpread = 0;   // seconds from the first worker's start to the last one's

    void keepBest(const Rates& other) {
        if (other.perCpuSecond > perCpuSecond) *this = other;
    }
};

Rates memprobeRates(int instances) {
    SetEnvironmentVariableA("PELLAM_MEMPROBE_MAX", std::to_string(kShare).c_str());
    const std::string startAt = std::to_string(now() + kStartDelay);
    std::vector<std::string> files;
    std::vector<vcl::unique_handle> children;
    for (int i = 0; i < instances; ++i) {
        files.push_back(bench::tempFile("memprobe" + std::to_string(i) + ".txt"));
        children.push_back(bench::startProgram(bench::binDir() + "Memprobe.exe -s " + std::to_string(kShare) +
                                               " -bench " + startAt + " " + std::to_string(kSeconds) + " " +
                                               files.back()));
    }
    double bytes = 0, cpuSeconds = 0, first = 1e300, lastStart = 0, last = 0;
    for (int i = 0; i < instances; ++i) {
        bench::waitFor(children[i], 120000);
        std::istringstream result(bench::readFile(files[i]));
        DeleteFileA(files[i].c_str());
        double tested = 0, cpu = 0, start = 0, end = 0;
        if (!(result >> tested >> cpu >> start >> end) || cpu <= 0) throw std::runtime_error("no Memprobe result");
        bytes += tested;
        cpuSeconds += cpu;
        first = std::min(first, start);
        lastStart = std::max(lastStart, start);
        last = std::max(last, end);
    }
    return {bytes / cpuSeconds * instances, bytes / (last - first), cpuSeconds / (instances * (last - first)),
            lastStart - first};
}

struct Plain {
    const char* isa;
    bool (*loop)(uint64_t*, size_t, uint64_t, bool);
};

// The processor's widest vectors.
Plain widestPlain() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return {"avx512", bench::plainLoopAvx512};
    if (__builtin_cpu_supports("avx2")) return {"avx2", bench::plainLoopAvx2};
    return {"sse2", bench::plainLoopSse2};
}

Rates plainRates(const Plain& plain, bool stream, int threads) {
    // Allocated (and so touched) right before the timing, as Memprobe.exe touches
    // its share: on some machines memory left alone for a while is taken back and
    // its first touch again costs far more than the test.
    const size_t bytes = kShare * static_cast<size_t>(threads);
    std::vector<uint64_t> memory((bytes + 64) / sizeof(uint64_t));
    uint64_t* aligned = reinterpret_cast<uint64_t*>((reinterpret_cast<uintptr_t>(memory.data()) + 63) & ~uintptr_t{63});
    const size_t slice = bytes / sizeof(uint64_t) / static_cast<size_t>(threads) / 8 * 8;
    std::vector<uint64_t> passes(static_cast<size_t>(threads));
    std::atomic<bool> wrong{false};
    const bench::Throughput done = bench::runThreads(threads, kSeconds, [&](int thread) {
        const uint64_t value = 0x5555555555555555u + ++passes[thread];
        if (!plain.loop(aligned + slice * static_cast<size_t>(thread), slice, value, stream)) wrong = true;
        return static_cast<double>(slice * sizeof(uint64_t));
    });
    if (wrong) throw std::runtime_error("the plain loop read a wrong word");
    return {done.units / done.cpuSeconds * threads, done.units / done.wallSeconds,
            done.cpuSeconds / (threads * done.wallSeconds)};
}

}  // namespace

int bench::run() {
    const Plain plain = widestPlain();
    const int processors = bench::processorCount();
    std::printf("this build: %s; shares of %zu MiB, best of %d runs of %d s each, GB written and verified a second\n",
                sizeof(void*) == 8 ? "x86_64" : "i686", kShare >> 20, kTrials, kSeconds);
    for (int instances : {1, processors}) {
        Rates memprobe, streamed, stored;
        for (int trial = 0; trial < kTrials; ++trial) {
            memprobe.keepBest(memprobeRates(instances));
            streamed.keepBest(plainRates(plain, true, instances));
            stored.keepBest(plainRates(plain, false, instances));
        }
        const bool streamBest = streamed.perCpuSecond >= stored.perCpuSecond;
        const Rates& best = streamBest ? streamed : stored;
        std::printf(
            "%d instance(s) of Memprobe.exe: %.2f on the processors, %.2f on the wall clock, "
            "on a processor %.0f%% of the window, the last started %.2f s after the first\n",
            instances, memprobe.perCpuSecond / 1e9, memprobe.perSecond / 1e9, 100 * memprobe.busy,
            memprobe.startSpread);
        std::printf("  plain loop, %s, non-temporal stores: %.2f on the processors; ordinary stores: %.2f\n", plain.isa,
                    streamed.perCpuSecond / 1e9, stored.perCpuSecond / 1e9);
        std::printf(
            "  Memprobe / best plain loop (%s, %s stores): %.0f%% on the processors (goal at least 80%%), "
            "%.0f%% on the wall clock\n",
            plain.isa, streamBest ? "non-temporal" : "ordinary", 100 * memprobe.perCpuSecond / best.perCpuSecond,
            100 * memprobe.perSecond / best.perSecond);
    }
    return 0;
}
