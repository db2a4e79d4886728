// Heatrun.cpp - Heatrun.exe: keeps every processor busy with verified arithmetic.
//
//   Heatrun.exe N [-inject T] [-bench S FILE]
//
// N worker threads (the number of processors when N is missing or not a number
// from 1 to 4096; never more than the environment variable PELLAM_HEATRUN_MAX when
// that is set) run blocks of vector multiply-adds in the widest instruction set
// of the processor, with integer work beside them, and check each block's results
// against the values known at compile time (Work.h). A wrong result is what an unstable
// processor produces: it is recorded as a line in Heatrun.log beside the program
// ("2024-05-01 09:41:02 thread 3: wrong floating-point result") and the work goes
// on. The log keeps the first kLoggedErrors of them; after those, a line with the
// count whenever it reaches a power of two ("... 16 wrong results so far"). The
// first one is also sent at once, as "Heatrun.exe: thread 3: wrong floating-point
// result", to the mailslot that the environment variable PELLAM_STRESS_REPORT names
// (the program that started this one reads it there). On the simulated machine a
// clock above its error clock makes every block wrong (Unstable.h). The program has
// no window, prints nothing, keeps its priority and runs until it is terminated.
//
//   -inject T      for tests: thread T's first block starts one lane a unit in the
//                  last place off and one integer chain with a bit flipped, so that
//                  both checks record it once.
//   -bench S FILE  for benchmarks: ends after S seconds and writes
//                  "<instruction set> <floating-point operations> <seconds>" to
//                  FILE, the seconds that the worker threads ran on a processor.
#include "companions/Heatrun/Isa.h"
#include "companions/Heatrun/Unstable.h"
#include "companions/Heatrun/Work.h"
#include "companions/StressLog/StressLog.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace heatrun;

constexpr unsigned long long kLoggedErrors = 8;

struct Options {
    int threads = 0;
    int injectThread = -1;
    unsigned long benchSeconds = 0;
    const char* benchFile = nullptr;
};

// A decimal number without sign; false for anything else.
bool parseNumber(const char* text, unsigned long long& value) {
    if (!text || *text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return *end == '\0' && errno == 0;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    unsigned long long number = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-inject") == 0 && i + 1 < argc && parseNumber(argv[i + 1], number)) {
            options.injectThread = static_cast<int>(number);
            ++i;
        } else if (std::strcmp(argv[i], "-bench") == 0 && i + 2 < argc && parseNumber(argv[i + 1], number)) {
            options.benchSeconds = static_cast<unsigned long>(number);
            options.benchFile = argv[i + 2];
            i += 2;
        } else if (parseNumber(argv[i], number) && number > 0 && number <= 4096) {
            options.threads = static_cast<int>(number);
        }
    }
    if (options.threads == 0) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        options.threads = static_cast<int>(info.dwNumberOfProcessors);
    }
    char cap[32];
    const DWORD length = GetEnvironmentVariableA("PELLAM_HEATRUN_MAX", cap, sizeof cap);
    if (length > 0 && length < sizeof cap && parseNumber(cap, number) && number > 0)
        options.threads = static_cast<int>(std::min<unsigned long long>(options.threads, number));
    return options;
}

// The program's path with "log" in place of its extension "exe".
std::wstring logPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'.') + 1) + L"log";
}

// What every worker shares.
struct Shared {
    IsaKernel kernel;
    std::wstring log;
    std::atomic<bool> stop{false};
    std::atomic<unsigned long long> errors{0};  // wrong results so far, all threads
};

// A wrong result of `thread`: reported when it is the first, recorded while the
// log holds fewer than kLoggedErrors, later only counted.
void wrong(Shared& shared, int thread, const char* what) noexcept {
    const unsigned long long n = ++shared.errors;
    char text[96];
    std::snprintf(text, sizeof text, "thread %d: %s", thread, what);
    if (n == 1) {
        char message[112];
        std::snprintf(message, sizeof message, "Heatrun.exe: %s", text);
        stresslog::report(message);
    }
    if (n <= kLoggedErrors) {
        stresslog::record(shared.log, text);
    } else if ((n & (n - 1)) == 0) {
        std::snprintf(text, sizeof text, "%llu wrong results so far", n);
        stresslog::record(shared.log, text);
    }
}

// What one worker did: its blocks, and the time it ran on a processor (once it stopped).
struct Tally {
    unsigned long long blocks = 0;
    double cpuSeconds = 0;
};

// The time this thread has run on a processor, in seconds.
double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    unsigned long long ticks = 0;
    for (const FILETIME& t : {kernel, user}) ticks += (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

// Runs blocks until told to stop (never, outside a benchmark).
void runBlocks(Shared& shared, int thread, bool inject, Tally& tally) {
    BlockSetup faulty = kWork;
    faulty.starts[0][0] += 0x1p-52;  // one unit in the last place of a number in [1.5, 2)
    faulty.seeds[0] ^= 1;
    while (!shared.stop.load(std::memory_order_relaxed)) {
        const BlockSetup* input = inject || machineUnstable() ? &faulty : &kWork;
        const BlockResult result = shared.kernel.run(*input);
        if (!result.floatingPointRight) wrong(shared, thread, "wrong floating-point result");
        if (result.integers[0] != kIntegerExpected[0] || result.integers[1] != kIntegerExpected[1])
            wrong(shared, thread, "wrong integer result");
        inject = false;
        ++tally.blocks;
    }
    tally.cpuSeconds = threadCpuSeconds();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    Shared shared{widestKernel(), logPath()};
    std::vector<Tally> tallies(static_cast<size_t>(options.threads));
    std::vector<std::thread> workers;
    for (int i = 0; i < options.threads; ++i) {
        try {
            workers.emplace_back(runBlocks, std::ref(shared), i, i == options.injectThread, std::ref(tallies[i]));
        } catch (const std::system_error&) {
            char text[48];
            std::snprintf(text, sizeof text, "thread %d: cannot start the thread", i);
            stresslog::record(shared.log, text);
            break;
        }
    }
    if (!options.benchFile) {
        for (auto& worker : workers) worker.join();  // the workers never end: runs until terminated
        return 1;                                    // no worker could start
    }
    Sleep(options.benchSeconds * 1000);
    shared.stop = true;
    for (auto& worker : workers) worker.join();

    Tally total;
    for (const Tally& tally : tallies) {
        total.blocks += tally.blocks;
        total.cpuSeconds += tally.cpuSeconds;
    }
    const double flopsPerBlock = static_cast<double>(kRounds) * 2 * kChains * shared.kernel.lanes * 2;
    FILE* out = std::fopen(options.benchFile, "w");
    if (!out) return 1;
    std::fprintf(out, "%s %.0f %.3f\n", shared.kernel.name, static_cast<double>(total.blocks) * flopsPerBlock,
                 total.cpuSeconds);
    return std::fclose(out) == 0 ? 0 : 1;
}
