// ThreadTimes.h - the processor time of each thread of a process. Wine's times of
// another process do not grow with the work of its threads; the threads' times do.
#pragma once

#include <vcl/Handle.h>

#include <windows.h>

#include <tlhelp32.h>

#include <map>

namespace testsupport {

// The user and kernel time of each thread of `process` in seconds, by thread id.
// (The snapshot's invalid value is that of a file.)
inline std::map<DWORD, double> threadCpuSeconds(DWORD process) {
    std::map<DWORD, double> seconds;
    vcl::unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != process) continue;
        vcl::unique_handle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID));
        FILETIME created, exited, kernel, user;
        if (!thread || !GetThreadTimes(thread.get(), &created, &exited, &kernel, &user)) continue;
        unsigned long long ticks = 0;
        for (const FILETIME& t : {kernel, user})
            ticks += (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
        seconds[entry.th32ThreadID] = static_cast<double>(ticks) / 1e7;
    }
    return seconds;
}

}  // namespace testsupport
