// Memprobe.cpp - Memprobe.exe: writes and verifies patterns in its share of memory.
//
//   Memprobe.exe [-s BYTES | -sBYTES] [-h WINDOW | -hWINDOW] [-inject] [-bench AT S FILE]
//
// The share is 1 GiB, or BYTES (at least a page); never more than the environment
// variable PELLAM_MEMPROBE_MAX (bytes) when that is set. When the system does not commit
// all of it, the program tests as much as it gets (Region.h), and when it gets
// nothing it tries again every second. Each pass writes and then verifies three
// patterns in turn (Pass.h), in the widest vectors of the processor, with the
// stores (non-temporal or ordinary) that are faster on this machine. A word read
// back wrong is recorded as a line in Memprobe.log beside the program ("2024-05-01
// 09:41:02 process 1234: word at 0x... wrong, pattern address, wrote 0x...,
// read 0x..."), and the work goes on. The log keeps the first kLoggedErrors of a
// process; after those, a line with the count whenever it reaches a power of two
// ("... process 1234: 16 wrong words so far"). The first one is also sent at once,
// as "Memprobe.exe: process 1234: word at ...", to the mailslot that the environment
// variable PELLAM_STRESS_REPORT names (the program that started this one reads it
// there). On the simulated machine a clock above its error clock flips a bit in every
// address pattern (Unstable.h). The program has no window, prints nothing, keeps
// its priority and runs until it is terminated.
//
//   -h WINDOW      the caller's window handle in decimal: accepted, and not used.
//   -inject        for tests: flips bit 0 of the middle word after the first pass
//                  has written the address pattern, so that its check records it once.
//   -bench AT S FILE  for benchmarks: touches its memory, starts testing when the
//                  performance counter reads AT seconds (so that several instances
//                  start together), ends after the pass in which S seconds have
//                  gone, and writes "<bytes written and verified> <seconds on a
//                  processor> <start> <end>" to FILE, start and end in seconds of
//                  the performance counter.
#include "companions/Memprobe/Pass.h"
#include "companions/Memprobe/Region.h"
#include "companions/Memprobe/Unstable.h"
#include "companions/StressLog/StressLog.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

using namespace memprobe;

constexpr uint64_t kDefaultShare = uint64_t{1} << 30;
constexpr uint64_t kSmallestShare = 4096;  // a page: memory comes in pages
constexpr unsigned long long kLoggedErrors = 8;

struct Options {
    uint64_t share = kDefaultShare;
    bool inject = false;
    double benchStart = 0;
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
        // "-s BYTES" or "-sBYTES" (the program writes the number right after the switch).
        if (std::strncmp(argv[i], "-s", 2) == 0 && (argv[i][2] != '\0' || i + 1 < argc)) {
            const char* value = argv[i][2] != '\0' ? argv[i] + 2 : argv[++i];
            if (parseNumber(value, number) && number > 0) options.share = number;
        } else if (std::strncmp(argv[i], "-h", 2) == 0) {
            if (argv[i][2] == '\0' && i + 1 < argc) ++i;
        } else if (std::strcmp(argv[i], "-inject") == 0) {
            options.inject = true;
        } else if (std::strcmp(argv[i], "-bench") == 0 && i + 3 < argc && parseNumber(argv[i + 2], number)) {
            options.benchStart = std::atof(argv[i + 1]);
            options.benchSeconds = static_cast<unsigned long>(number);
            options.benchFile = argv[i + 3];
            i += 3;
        }
    }
    char cap[32];
    const DWORD length = GetEnvironmentVariableA("PELLAM_MEMPROBE_MAX", cap, sizeof cap);
    if (length > 0 && length < sizeof cap && parseNumber(cap, number) && number > 0)
        options.share = std::min<uint64_t>(options.share, number);
    options.share = std::max(options.share, kSmallestShare);
    return options;
}

// The program's path with "log" in place of its extension "exe".
std::wstring logPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.rfind(L'.') + 1) + L"log";
}

unsigned long long g_errors = 0;  // wrong words so far (the testing thread's)

// A word read back wrong: reported when it is the first, recorded while the log
// holds fewer than kLoggedErrors of this process, later only counted.
void wrong(const std::wstring& log, const uint64_t* word, const char* pattern, uint64_t wrote, uint64_t read) {
    const unsigned long long n = ++g_errors;
    const unsigned long process = GetCurrentProcessId();
    char text[208];
    std::snprintf(text, sizeof text,
                  "process %lu: word at 0x%016llX wrong, pattern %s, wrote 0x%016llX, read 0x%016llX", process,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(word)), pattern,
                  static_cast<unsigned long long>(wrote), static_cast<unsigned long long>(read));
    if (n == 1) {
        char message[240];
        std::snprintf(message, sizeof message, "Memprobe.exe: %s", text);
        stresslog::report(message);
    }
    if (n <= kLoggedErrors) {
        stresslog::record(log, text);
    } else if ((n & (n - 1)) == 0) {
        std::snprintf(text, sizeof text, "process %lu: %llu wrong words so far", process, n);
        stresslog::record(log, text);
    }
}

// A wrong word of a pass, for the log whose path is `log`.
void recordWrong(void* log, const WrongWord& w) {
    wrong(*static_cast<const std::wstring*>(log), w.word, w.pattern, w.wrote, w.read);
}

// The performance counter in seconds.
double now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The time this thread has run on a processor, in seconds.
double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    unsigned long long ticks = 0;
    for (const FILETIME& t : {kernel, user}) ticks += (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    std::wstring log = logPath();
    const size_t share = static_cast<size_t>(std::min<uint64_t>(options.share, std::numeric_limits<size_t>::max()));
    Region region;
    while (!(region = Region::upTo(share))) Sleep(1000);

    uint64_t* words = region.words();
    const size_t count = region.size() / sizeof(uint64_t) / kLineWords * kLineWords;
    if (options.benchFile) {
        // Timed are the passes over memory already in place: some systems take far
        // longer over the first touch of each page than over the test.
        std::memset(words, 0, region.size());
        while (now() < options.benchStart) Sleep(1);
    }
    const PassKernel kernel = widestPass();
    const Fault injected{0, count / 2, 1};  // bit 0 of the middle word, in the address pattern
    const double start = now(), cpuStart = threadCpuSeconds();
    unsigned long long tested = 0;
    // The first pass writes with non-temporal stores, the second with ordinary ones,
    // and every later one with those whose pass took less time on the processor.
    double passSeconds[2] = {0, 0};
    for (uint64_t pass = 0;; ++pass) {
        const Stores stores = pass == 0                          ? Stores::nonTemporal
                              : pass == 1                        ? Stores::ordinary
                              : passSeconds[0] <= passSeconds[1] ? Stores::nonTemporal
                                                                 : Stores::ordinary;
        const double passStart = threadCpuSeconds();
        const bool inject = (options.inject && pass == 0) || machineUnstable();
        kernel.run(words, count, pass, inject ? &injected : nullptr, stores, recordWrong, &log);
        if (pass < 2) passSeconds[pass] = threadCpuSeconds() - passStart;
        tested += 1ull * kPatterns * count * sizeof(uint64_t);
        if (options.benchFile && now() - start >= options.benchSeconds) break;
    }

    FILE* out = std::fopen(options.benchFile, "w");
    if (!out) return 1;
    std::fprintf(out, "%llu %.3f %.6f %.6f\n", tested, threadCpuSeconds() - cpuStart, start, now());
    return std::fclose(out) == 0 ? 0 : 1;
}
