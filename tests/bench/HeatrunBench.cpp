// Heatrun's floating-point throughput per core against the processor's peak, for
// each instruction set that Heatrun can take on this processor, measured in the
// same run:
// - the peak: a pure multiply-add kernel of that instruction set (PeakKernel.h:
//   independent chains, no checks, no integer work), built 64-bit;
// - Heatrun.exe itself, of this build, on the instruction set that it chooses;
// - Heatrun's block of each instruction set forced in this process (the same
//   kernels, checked after each block as the program checks them);
// - the same blocks built with eight vector registers (NarrowKernel.h), as the
//   32-bit build has them.
// Each runs on as many threads as there are processors, as Heatrun.exe is given,
// and counts its floating-point operations per second that its threads ran on a
// processor (their own times), so that other programs on a shared machine take
// time from them but do not lower the figure. Each runs five times for a few
// seconds, in turn, and the best run of each counts.
//
//   bench_heatrun [sse2|avx2|avx512 ...]   the instruction sets to force (all that
//                                          the processor has when none is named)
#include "BenchSupport.h"
#include "NarrowKernel.h"
#include "PeakKernel.h"

#include <companions/Heatrun/Isa.h>
#include <companions/Heatrun/Work.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kSeconds = 2;
constexpr int kTrials = 5;

using heatrun::BlockResult;
using heatrun::BlockSetup;

struct Path {
    const char* isa;
    int lanes;
    double (*peak)(bench::PeakSetup&);
    BlockResult (*block)(const BlockSetup&);
    BlockResult (*narrow)(const BlockSetup&);
    int narrowChains;
};

const Path kPaths[] = {
    {"sse2", 2, bench::peakSse2, heatrun::runBlockSse2, bench::narrowSse2, heatrun::kNarrowChains},
    {"avx2", 4, bench::peakAvx2, heatrun::runBlockAvx2, bench::narrowAvx2, heatrun::kNarrowChains},
    {"avx512", 8, bench::peakAvx512, heatrun::runBlockAvx512, bench::narrowAvx512, heatrun::kNarrowChains},
};

// The paths up to the widest one that the processor has, in the order above.
std::vector<const Path*> supportedPaths() {
    std::vector<const Path*> paths;
    const char* widest = heatrun::widestKernel().name;
    for (const Path& path : kPaths) {
        paths.push_back(&path);
        if (std::strcmp(path.isa, widest) == 0) return paths;
    }
    throw std::runtime_error(std::string("unknown instruction set ") + widest);
}

struct HeatrunRun {
    std::string isa;
    double flopsPerCpuSecond = 0;
};

HeatrunRun runHeatrun(int threads) {
    const std::string file = bench::tempFile("heatrun.txt");
    auto child = bench::startProgram(bench::binDir() + "Heatrun.exe " + std::to_string(threads) + " -bench " +
                                     std::to_string(kSeconds) + " " + file);
    bench::waitFor(child, 60000);
    std::istringstream result(bench::readFile(file));
    DeleteFileA(file.c_str());
    HeatrunRun run;
    double flops = 0, cpuSeconds = 0;
    if (!(result >> run.isa >> flops >> cpuSeconds) || cpuSeconds <= 0) throw std::runtime_error("no Heatrun result");
    run.flopsPerCpuSecond = flops / cpuSeconds;
    return run;
}

double perCpuSecond(const bench::Throughput& done) {
    return done.units / done.cpuSeconds;
}

double peakFlopsPerCpuSecond(double (*kernel)(bench::PeakSetup&), int threads) {
    return perCpuSecond(bench::runThreads(threads, kSeconds, [kernel](int) {
        bench::PeakSetup setup{};
        for (int lane = 0; lane < 8; ++lane) {
            // x = x * a + b stays near 1: no overflow, no subnormal numbers.
            setup.a[lane] = 0.999;
            setup.b[lane] = 0.001;
            for (int k = 0; k < bench::kPeakChains; ++k) setup.starts[k][lane] = 1.0 + (k * 8 + lane) * 1e-6;
        }
        return kernel(setup);
    }));
}

// Heatrun's blocks of one kernel on every thread, each checked as the program checks it.
double blockFlopsPerCpuSecond(BlockResult (*block)(const BlockSetup&), int chains, int lanes, int threads) {
    const double flopsPerBlock = static_cast<double>(heatrun::kRounds) * 2 * chains * lanes * 2;
    std::atomic<bool> wrong{false};
    const bench::Throughput done = bench::runThreads(threads, kSeconds, [&](int) {
        const BlockResult result = block(heatrun::kWork);
        if (!result.floatingPointRight || result.integers[0] != heatrun::kIntegerExpected[0] ||
            result.integers[1] != heatrun::kIntegerExpected[1])
            wrong = true;
        return flopsPerBlock;
    });
    if (wrong) throw std::runtime_error("a block ended wrong");
    return perCpuSecond(done);
}

struct Figures {
    double peak = 0, forced = 0, narrow = 0;
};

}  // namespace

int bench::run() {
    std::vector<const Path*> paths = supportedPaths();
    const std::vector<std::string> named(__argv + 1, __argv + __argc);
    if (!named.empty())
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [&](const Path* path) {
                                       return std::find(named.begin(), named.end(), path->isa) == named.end();
                                   }),
                    paths.end());
    const int threads = bench::processorCount();
    std::vector<Figures> figures(paths.size());
    HeatrunRun program;
    for (int trial = 0; trial < kTrials; ++trial) {
        const HeatrunRun run = runHeatrun(threads);
        program.isa = run.isa;
        program.flopsPerCpuSecond = std::max(program.flopsPerCpuSecond, run.flopsPerCpuSecond);
        for (size_t i = 0; i < paths.size(); ++i) {
            const Path& path = *paths[i];
            Figures& f = figures[i];
            f.peak = std::max(f.peak, peakFlopsPerCpuSecond(path.peak, threads));
            f.forced = std::max(f.forced, blockFlopsPerCpuSecond(path.block, heatrun::kChains, path.lanes, threads));
            f.narrow = std::max(f.narrow, blockFlopsPerCpuSecond(path.narrow, path.narrowChains, path.lanes, threads));
        }
    }
    std::printf("%d threads, best of %d runs of %d s each, GFLOP per second on a core; this build: %s\n", threads,
                kTrials, kSeconds, sizeof(void*) == 8 ? "x86_64" : "i686");
    std::printf("%-7s %6s %18s %18s %18s\n", "path", "peak", "Heatrun / peak", "block / peak", "8 registers / peak");
    for (size_t i = 0; i < paths.size(); ++i) {
        const Figures& f = figures[i];
        char program_[32] = "-";
        if (program.isa == paths[i]->isa)
            std::snprintf(program_, sizeof program_, "%.1f %4.0f%%", program.flopsPerCpuSecond / 1e9,
                          100 * program.flopsPerCpuSecond / f.peak);
        std::printf("%-7s %6.1f %18s %11.1f %4.0f%% %11.1f %4.0f%%\n", paths[i]->isa, f.peak / 1e9, program_,
                    f.forced / 1e9, 100 * f.forced / f.peak, f.narrow / 1e9, 100 * f.narrow / f.peak);
    }
    std::printf(
        "peak: a pure multiply-add kernel built for x86_64; Heatrun: Heatrun.exe of this build on the path it\n"
        "chose; block: its kernel of each path forced in this process, verified; 8 registers: that kernel\n"
        "built for x86_64 without the vector registers beyond the eighth, as in the i686 build\n");
    std::printf("goals: Heatrun and block at least 95%% on each path, 8 registers at least 90%%\n");
    return 0;
}
