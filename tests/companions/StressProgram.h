// StressProgram.h - one of the build's stress programs (Heatrun.exe, Memprobe.exe)
// running from a copy in a temporary folder of its own, so that its log file
// lands there; ended by TerminateProcess when the object goes away.
//
//   StressProgram program("Memprobe.exe", "-s 16777216", 33554432);
//   ... program.workingSet(), program.cpuSeconds(), program.log() ...
//   EXPECT_TRUE(program.terminate());
#pragma once

#include "support/TestSupport.h"

#include <vcl/Handle.h>

#include <map>
#include <string>

class StressProgram {
public:
    // Starts bin\<exe> with `arguments`, PELLAM_MEMPROBE_MAX set to `memprobeMax`
    // bytes (never unset: Memprobe.exe must not size itself by the machine's memory
    // in a test) and PELLAM_HEATRUN_MAX to `heatrunMax` threads (unset for 0);
    // throws std::runtime_error when it cannot.
    StressProgram(const std::string& exe, const std::string& arguments, unsigned long long memprobeMax = 64ull << 20,
                  unsigned heatrunMax = 0);
    ~StressProgram();
    StressProgram(const StressProgram&) = delete;
    StressProgram& operator=(const StressProgram&) = delete;

    HANDLE handle() const { return process_.get(); }
    DWORD id() const { return id_; }
    bool running() const;
    std::map<DWORD, double> threadCpuSeconds() const;  // user and kernel time of each thread, by id
    double cpuSeconds() const;                         // ... of all its threads together
    size_t workingSet() const;                         // bytes
    std::string log() const;                           // its log file beside the copy; empty when there is none

    // Terminates it; true when it was running until then and has ended within 5 s.
    bool terminate();

private:
    testsupport::TempDir folder_;
    std::string exe_;
    vcl::unique_handle process_;
    DWORD id_ = 0;
};
