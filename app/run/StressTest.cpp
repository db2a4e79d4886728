/*
 * Starts and ends the stress programs as child processes and collects the errors they report. A
 * start first makes sure that the mailslot exists, because a child gets the slot's name from the
 * environment it inherits at creation. The process handles are kept so that a stop can terminate
 * the programs. One mutex guards the handles and the slot, but is not held while a program is
 * being created.
 */
#include "app/run/StressTest.h"

#include "base/MemoLog.h"
#include "base/ProgramFiles.h"
#include "base/Win32Check.h"
#include "vcl/Handle.h"
#include "vcl/SysUtils.h"

#include <mutex>

MemoryStatusQuery memoryStatusQuery = GlobalMemoryStatusEx;

namespace {

std::mutex processLock;
vcl::unique_handle cpuStressProcess;               // under processLock
std::vector<vcl::unique_handle> memTestProcesses;  // under processLock
vcl::unique_handle reportSlot;                     // under processLock; made once, kept

// Makes the mailslot of the stress programs' reports and names it in the
// environment that they inherit, unless that is done.
// REQUIRES: processLock held.
void openReportSlot() {
    if (reportSlot) return;
    const AnsiString name = AnsiString().sprintf("\\\\.\\mailslot\\ORVANE_STRESS_%lu", GetCurrentProcessId());
    // The first 0 allows messages of any size; the second makes a read return at once instead of
    // waiting.
    HANDLE made = CreateMailslotA(name.c_str(), 0, 0, nullptr);
    vcl::unique_handle slot(made == INVALID_HANDLE_VALUE ? nullptr : made);
    // If the variable cannot be set, the local handle closes the slot on return and the next start
    // tries again.
    if (!slot || !SetEnvironmentVariableA(kStressReportVariable, name.c_str())) {
        addLog("***** cannot receive the stress programs' reports: " + SysErrorMessage(GetLastError()));
        return;
    }
    reportSlot = std::move(slot);
}

// The process handle of the started program; null when it could not start.
vcl::unique_handle startProgram(const AnsiString& commandLine, bool inheritHandles) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessA takes a non-const command line, so it gets its own copy, terminator included.
    std::vector<char> line(commandLine.c_str(), commandLine.c_str() + commandLine.Length() + 1);
    if (!win32Check(CreateProcessA(nullptr, line.data(), nullptr, nullptr, inheritHandles, 0, nullptr, nullptr,
                                   &startup, &info) != FALSE,
                    "CreateProcessA " + commandLine))
        return {};
    vcl::unique_handle thread(info.hThread);
    return vcl::unique_handle(info.hProcess);
}

// Does not wait for the process to be gone. A null handle is allowed, and the handle is null
// afterwards.
void terminate(vcl::unique_handle& process) {
    if (process) TerminateProcess(process.get(), 0);
    process.reset();
}

}  // namespace

AnsiString cpuStressCommandLine(const AnsiString& folder, int processors) {
    return folder + "Heatrun.exe " + IntToStr(processors > 0 ? processors : 1);
}

std::vector<AnsiString> memoryTestCommandLines(const AnsiString& folder, int64_t available, HWND window) {
    std::vector<AnsiString> lines;
    // 2.5 GiB gives three lines: two without arguments and a last one with -s536870912. Exactly 2
    // GiB gives two, the last with -s1073741824; 0 gives none.
    for (int64_t rem = available; rem > 0; rem -= kGiB) {
        AnsiString arguments;
        if (rem <= kGiB)
            arguments = AnsiString().sprintf("-s%lld -h%llu", static_cast<long long>(rem),
                                             static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
        lines.push_back(folder + "Memprobe.exe " + arguments);
    }
    return lines;
}

void startCpuStress(int processors) {
    {
        std::lock_guard<std::mutex> lock(processLock);
        openReportSlot();
    }
    vcl::unique_handle process = startProgram(cpuStressCommandLine(programFolder(), processors), true);
    std::lock_guard<std::mutex> lock(processLock);
    // The old program ends even when the new one failed to start; the stored handle is then null.
    // A stop that comes before this lock misses the new program, so a start must have finished
    // before its stop.
    terminate(cpuStressProcess);
    cpuStressProcess = std::move(process);
}

void stopCpuStress() {
    std::lock_guard<std::mutex> lock(processLock);
    terminate(cpuStressProcess);
}

void startMemoryTest(HWND window) {
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the length is set.
    status.dwLength = sizeof status;
    if (!memoryStatusQuery(&status)) {
        showLastError();
        return;
    }
    const auto available = static_cast<int64_t>(status.ullAvailPhys);
    {
        std::lock_guard<std::mutex> lock(processLock);
        openReportSlot();
    }
    for (const AnsiString& line : memoryTestCommandLines(programFolder(), available, window)) {
        vcl::unique_handle process = startProgram(line, false);
        // Programs started before the failure keep running until stopMemoryTest.
        if (!process) return;
        std::lock_guard<std::mutex> lock(processLock);
        memTestProcesses.push_back(std::move(process));
    }
}

void stopMemoryTest() {
    std::lock_guard<std::mutex> lock(processLock);
    for (vcl::unique_handle& process : memTestProcesses) terminate(process);
    memTestProcesses.clear();
}

AnsiString takeStressReport() {
    std::lock_guard<std::mutex> lock(processLock);
    AnsiString first;
    DWORD size = 0;
    // Reading a message removes it, so the loop empties the slot and the next test starts without
    // old reports.
    while (reportSlot && GetMailslotInfo(reportSlot.get(), nullptr, &size, nullptr, nullptr) &&
           size != MAILSLOT_NO_MESSAGE) {
        // The extra zero byte terminates a text sent without one.
        std::vector<char> text(size + 1, '\0');
        DWORD read = 0;
        if (!ReadFile(reportSlot.get(), text.data(), size, &read, nullptr)) break;
        if (first.IsEmpty()) first = AnsiString(text.data());
    }
    return first;
}

int getProcessorCount() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

void showLastError() {
    // Read first, before another call can overwrite it.
    const DWORD error = GetLastError();
    char* text = nullptr;
    FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0x409, reinterpret_cast<char*>(&text), 0, nullptr);
    MessageBoxA(nullptr, text ? text : "", "Error", MB_ICONINFORMATION | MB_TOPMOST);
    // The system allocated the text; when formatting failed it is still null, which LocalFree
    // accepts.
    LocalFree(text);
}
