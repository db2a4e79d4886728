// BenchSupport.h - what the benchmarks of the stress programs share: starting the
// build's programs, their result files, and timed work on every processor.
//
//   vcl::unique_handle child = bench::startProgram(bench::binDir() + "Heatrun.exe 2 -bench 3 " + file);
//   bench::waitFor(child, 60000);
//   bench::Throughput done = bench::runThreads(threads, 3.0, [&](int thread) { return work(thread); });
#pragma once

#include <vcl/Handle.h>

#include <functional>
#include <string>

namespace bench {

// The build's bin folder (above bin\bench\), with a trailing backslash.
std::string binDir();

// A path in the system's temporary folder, unique to this process and `name`.
std::string tempFile(const std::string& name);

// Starts `commandLine` (the program's path first) with this process's
// environment; throws std::runtime_error when it cannot.
vcl::unique_handle startProgram(const std::string& commandLine);

// Waits for the program to end; throws std::runtime_error when it runs longer
// than `timeoutMs` (it is terminated then) or ends with a code other than 0.
void waitFor(const vcl::unique_handle& process, unsigned long timeoutMs);

// The whole contents of a file; throws std::runtime_error when it cannot be read.
std::string readFile(const std::string& path);

struct Throughput {
    double units = 0;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the time that the threads ran on a processor, together
};

// Runs `work` over and over on `threads` threads for `seconds`, each call with
// its thread's number (0 to threads - 1) and returning the units it did.
Throughput runThreads(int threads, double seconds, const std::function<double(int thread)>& work);

// The number of processors of the system.
int processorCount();

// The benchmark itself, defined by each benchmark program and called by the
// shared main: prints its figures and returns 0. An exception ends it with its
// message and the exit code 1.
int run();

}  // namespace bench
