/*
 * Runs other programs and timed work for the benchmarks, and supplies their main. Failures in the
 * process and file helpers travel as exceptions up to main, which prints the message and returns
 * 1. Timed work is measured both in wall time and in the processor time of its threads, so a
 * figure can leave out the time a thread spent waiting for a processor.
 */
#include "BenchSupport.h"

#include <vcl/SysUtils.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bench {

std::string binDir() {
    return ExtractFilePath(ParamStr(0)).str() + "..\\";
}

std::string tempFile(const std::string& name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + "pellam-bench-" + std::to_string(GetCurrentProcessId()) + "-" + name;
}

vcl::unique_handle startProgram(const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA takes a writable buffer, hence the copy.
    std::string command = commandLine;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    // Owned only to be closed on return; the caller gets the process handle.
    vcl::unique_handle thread(info.hThread);
    return vcl::unique_handle(info.hProcess);
}

void waitFor(const vcl::unique_handle& process, unsigned long timeoutMs) {
    // A failed wait takes this branch as well as a timeout.
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        throw std::runtime_error("a program ran longer than its limit");
    }
    // Starting at 1 makes an exit code that cannot be read count as a failure.
    DWORD code = 1;
    GetExitCodeProcess(process.get(), &code);
    if (code != 0) throw std::runtime_error("a program ended with code " + std::to_string(code));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {

double threadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    unsigned long long ticks = 0;
    // Kernel and user times count units of 100 ns, so 5,000,000 and 15,000,000 ticks give 2.0
    // seconds.
    for (const FILETIME& t : {kernel, user}) ticks += (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
    return static_cast<double>(ticks) / 1e7;
}

}  // namespace

// Each worker writes only its own element of done, which needs no lock because the totals are
// taken after the joins. The deadline is checked between calls, so a call under way at the end
// still finishes and counts, and wallSeconds can exceed the seconds asked for. An exception must
// not leave work, as nothing in the worker thread catches it.
Throughput runThreads(int threads, double seconds, const std::function<double(int thread)>& work) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<Throughput> done(static_cast<size_t>(threads));
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&, i] {
            // Read inside the worker, since threadCpuSeconds reports on the calling thread.
            const double cpuStart = threadCpuSeconds();
            while (Clock::now() < end) done[i].units += work(i);
            done[i].cpuSeconds = threadCpuSeconds() - cpuStart;
        });
    for (auto& worker : workers) worker.join();
    Throughput total;
    total.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const Throughput& d : done) {
        total.units += d.units;
        total.cpuSeconds += d.cpuSeconds;
    }
    return total;
}

int processorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

}  // namespace bench

int main() {
    try {
        // The value that run returns becomes the exit code.
        return bench::run();
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}
