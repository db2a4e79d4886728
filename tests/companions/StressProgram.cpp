/*
 * Runs a program from a private copy and watches it from outside. The constructor copies the
 * executable, builds its environment block and command line and starts the process; the queries
 * then use the handle or id kept from that, and the log is looked for beside the copy. Ending goes
 * through terminate(), which the destructor calls too.
 */
#include "StressProgram.h"

#include "support/ThreadTimes.h"

#include <psapi.h>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// This process's environment with each name set to its value (left out for an empty
// value), as CreateProcess takes it.
std::string environmentWith(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string block;
    LPCH strings = GetEnvironmentStringsA();
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
        bool replaced = false;
        // The '=' right after the name spares longer names that begin alike: setting
        // PELLAM_HEATRUN_MAX leaves PELLAM_HEATRUN_MAX2 alone. A match over the full name means
        // the entry is long enough to be indexed there.
        for (const auto& [name, value] : settings)
            replaced = replaced || (_strnicmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=');
        if (!replaced) block.append(entry).push_back('\0');
    }
    FreeEnvironmentStringsA(strings);
    for (const auto& [name, value] : settings)
        if (!value.empty()) block.append(name + "=" + value).push_back('\0');
    // The block ends with one more null after the one that closes the last entry.
    block.push_back('\0');
    return block;
}

}  // namespace

StressProgram::StressProgram(const std::string& exe, const std::string& arguments, unsigned long long memprobeMax,
                             unsigned heatrunMax)
    : exe_(folder_.file(exe)) {
    if (!CopyFileA((testsupport::binDir() + exe).c_str(), exe_.c_str(), TRUE))
        throw std::runtime_error("cannot copy " + exe + " (error " + std::to_string(GetLastError()) + ")");
    std::string environment =
        environmentWith({{"PELLAM_MEMPROBE_MAX", std::to_string(memprobeMax)},
                         {"PELLAM_HEATRUN_MAX", heatrunMax ? std::to_string(heatrunMax) : std::string()}});
    std::string commandLine = "\"" + exe_ + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                        folder_.path().c_str(), &startup, &info))
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(GetLastError()) + ")");
    // The thread handle is closed on leaving. The process handle stays open, and as long as it
    // does Windows gives id_ to no other process.
    vcl::unique_handle thread(info.hThread);
    process_.reset(info.hProcess);
    id_ = info.dwProcessId;
}

StressProgram::~StressProgram() {
    // Has to happen before the members are destroyed, because Windows does not delete the
    // executable of a running program.
    terminate();
}

bool StressProgram::running() const {
    return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

std::map<DWORD, double> StressProgram::threadCpuSeconds() const {
    return testsupport::threadCpuSeconds(id_);
}

double StressProgram::cpuSeconds() const {
    double total = 0;
    for (const auto& [thread, seconds] : threadCpuSeconds()) total += seconds;
    return total;
}

size_t StressProgram::workingSet() const {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(process_.get(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

std::string StressProgram::log() const {
    return testsupport::readFile(exe_.substr(0, exe_.rfind('.')) + ".log");
}

bool StressProgram::terminate() {
    if (!running()) return false;
    // TerminateProcess only starts the ending, so the wait below is what shows that it is over.
    TerminateProcess(process_.get(), 0);
    return WaitForSingleObject(process_.get(), 5000) == WAIT_OBJECT_0;
}
