// Stands in for Heatrun.exe and Memprobe.exe in the run's tests: records its command
// line in the folder PELLAM_CHILD_RECORDS (one file per process, named after its id),
// sends the text PELLAM_CHILD_REPORT (when set) as its report of a wrong result to
// the mailslot PELLAM_STRESS_REPORT, and waits, using no processor, until it is
// terminated.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char folder[MAX_PATH] = {};
    if (GetEnvironmentVariableA("PELLAM_CHILD_RECORDS", folder, MAX_PATH) == 0) return 2;
    const std::string path = std::string(folder) + "\\" + std::to_string(GetCurrentProcessId()) + ".txt";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 3;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
    CloseHandle(file);
    char report[256] = {}, slot[MAX_PATH] = {};
    if (GetEnvironmentVariableA("PELLAM_CHILD_REPORT", report, sizeof report) &&
        GetEnvironmentVariableA("PELLAM_STRESS_REPORT", slot, sizeof slot)) {
        HANDLE mail = CreateFileA(slot, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (mail == INVALID_HANDLE_VALUE) return 4;
        WriteFile(mail, report, static_cast<DWORD>(lstrlenA(report)), &written, nullptr);
        CloseHandle(mail);
    }
    Sleep(INFINITE);
    return 0;
}
