// Heatrun.exe's floating-point throughput per core against the processor's peak
// for the instruction set that Heatrun.exe chose, measured in the same run: the
// peak is what a pure multiply-add kernel of that instruction set reaches
// (PeakKernel.h: independent chains, no checks, no integer work), on as many
// threads as there are processors, as Heatrun.exe is given. Both count their
// floating-point operations per second that their threads ran on a processor
// (their threads' own times), so that other programs on a shared machine take
// time from them but do not lower the figure. Each side runs three times for a
// few seconds, in turn, and the best run of each counts.
#include "BenchSupport.h"
#include "PeakKernel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kSeconds = 3;
constexpr int kTrials = 3;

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

double (*peakKernel(const std::string& isa))(bench::PeakSetup&) {
    if (isa == "avx512") return bench::peakAvx512;
    if (isa == "avx2") return bench::peakAvx2;
    if (isa == "sse2") return bench::peakSse2;
    throw std::runtime_error("unknown instruction set " + isa);
}

double peakFlopsPerCpuSecond(double (*kernel)(bench::PeakSetup&), int threads) {
    const bench::Throughput done = bench::runThreads(threads, kSeconds, [kernel](int) {
        bench::PeakSetup setup{};
        for (int lane = 0; lane < 8; ++lane) {
            // x = x * a + b stays near 1: no overflow, no subnormal numbers.
            setup.a[lane] = 0.999;
            setup.b[lane] = 0.001;
            for (int k = 0; k < bench::kPeakChains; ++k) setup.starts[k][lane] = 1.0 + (k * 8 + lane) * 1e-6;
        }
        return kernel(setup);
    });
    return done.units / done.cpuSeconds;
}

}  // namespace

int bench::run() {
    const int threads = bench::processorCount();
    std::string isa;
    double heatrun = 0, peak = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        const HeatrunRun result = runHeatrun(threads);
        isa = result.isa;
        heatrun = std::max(heatrun, result.flopsPerCpuSecond);
        peak = std::max(peak, peakFlopsPerCpuSecond(peakKernel(isa), threads));
    }
    std::printf("instruction set %s, %d threads, best of %d runs of %d s each\n", isa.c_str(), threads, kTrials,
                kSeconds);
    std::printf("Heatrun.exe (verifying): %.1f GFLOP per second on a core\n", heatrun / 1e9);
    std::printf("pure multiply-add peak: %.1f GFLOP per second on a core\n", peak / 1e9);
    std::printf("Heatrun / peak: %.0f%% (goal at least 90%%)\n", 100 * heatrun / peak);
    return 0;
}
