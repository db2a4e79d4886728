// The write-and-verify rate of all Memprobe.exe instances together against a plain
// loop that writes and then verifies the same amount of memory on every core.
// One instance per processor, each with a share of kShare bytes, all told to
// start testing at the same moment, once their memory is in place. The plain
// loop runs on as many threads, each over its slice of one block of the same
// size: fill with a value, then compare every word with it, in SSE2 vectors as
// Memprobe.exe does. The ratio is that of the bytes written and verified per
// second that the instances or threads ran on a processor (their own times), so
// that other programs on a shared machine take time from them but do not lower
// the figure; the rates over the wall clock (from the first start to the last
// end) are shown beside it. Each side runs three times, in turn, and the best
// run counts.
#include "BenchSupport.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr size_t kShare = size_t{128} << 20;
constexpr int kSeconds = 4;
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

    void keepBest(const Rates& other) {
        perCpuSecond = std::max(perCpuSecond, other.perCpuSecond);
        perSecond = std::max(perSecond, other.perSecond);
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
    double bytes = 0, cpuSeconds = 0, first = 1e300, last = 0;
    for (int i = 0; i < instances; ++i) {
        bench::waitFor(children[i], 120000);
        std::istringstream result(bench::readFile(files[i]));
        DeleteFileA(files[i].c_str());
        double tested = 0, cpu = 0, start = 0, end = 0;
        if (!(result >> tested >> cpu >> start >> end) || cpu <= 0) throw std::runtime_error("no Memprobe result");
        bytes += tested;
        cpuSeconds += cpu;
        first = std::min(first, start);
        last = std::max(last, end);
    }
    return {bytes / cpuSeconds * instances, bytes / (last - first)};
}

Rates plainRates(int threads) {
    // Allocated (and so touched) right before the timing, as Memprobe.exe touches
    // its share: on some machines memory left alone for a while is taken back and
    // its first touch again costs far more than the test.
    std::vector<uint64_t> memory(kShare * static_cast<size_t>(threads) / sizeof(uint64_t));
    const size_t slice = memory.size() / static_cast<size_t>(threads);
    std::vector<uint64_t> passes(static_cast<size_t>(threads));
    std::atomic<bool> wrong{false};
    const bench::Throughput done = bench::runThreads(threads, kSeconds, [&](int thread) {
        uint64_t* begin = memory.data() + slice * static_cast<size_t>(thread);
        const __m128i value = _mm_set1_epi64x(static_cast<long long>(0x5555555555555555u + ++passes[thread]));
        for (size_t i = 0; i < slice; i += 2) _mm_store_si128(reinterpret_cast<__m128i*>(begin + i), value);
        __m128i differ = _mm_setzero_si128();
        for (size_t i = 0; i < slice; i += 2)
            differ =
                _mm_or_si128(differ, _mm_xor_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(begin + i)), value));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) != 0xFFFF) wrong = true;
        return static_cast<double>(slice * sizeof(uint64_t));
    });
    if (wrong) throw std::runtime_error("the plain loop read a wrong word");
    return {done.units / done.cpuSeconds * threads, done.units / done.wallSeconds};
}

}  // namespace

int bench::run() {
    const int instances = bench::processorCount();
    Rates memprobe, plain;
    for (int trial = 0; trial < kTrials; ++trial) {
        memprobe.keepBest(memprobeRates(instances));
        plain.keepBest(plainRates(instances));
    }
    std::printf("%d instances of %zu MiB, best of %d runs of %d s each, GB written and verified a second\n", instances,
                kShare >> 20, kTrials, kSeconds);
    std::printf("Memprobe.exe: %.2f on the processors, %.2f on the wall clock\n", memprobe.perCpuSecond / 1e9,
                memprobe.perSecond / 1e9);
    std::printf("plain write-then-verify loop: %.2f on the processors, %.2f on the wall clock\n",
                plain.perCpuSecond / 1e9, plain.perSecond / 1e9);
    std::printf("Memprobe / plain: %.0f%% on the processors (goal at least 80%%), %.0f%% on the wall clock\n",
                100 * memprobe.perCpuSecond / plain.perCpuSecond, 100 * memprobe.perSecond / plain.perSecond);
    return 0;
}
