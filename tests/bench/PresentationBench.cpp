// The program's own processor time while a stress test runs with the presentation
// shown. PellamSim.exe runs from a copy of the simulated build's folder on a board of
// its own (stable at the first step's clock), started as the direct mode starts it,
// with the presentation setting checked and a test time of three minutes. Once all its
// stress programs run, the processor time of the program's own threads over a window
// of the wall clock is its share of one core; the stress programs load every core
// meanwhile, as on a user's machine. Three windows one after the other: the figure is
// their median, as the share of a few threads of a loaded machine varies from one
// half minute to the next. Then Stop is pressed, as the user would, and the program,
// which the direct mode closes on Stop, ends.
//
// The program changes machine settings (crash dumps, the boot-time check, its restart
// entry): tools/bench runs this benchmark in a Wine prefix of its own.
#include "BenchSupport.h"
#include "tests/support/ThreadTimes.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kTestSeconds = 180;
constexpr DWORD kSettleMs = 10000;  // with the stress programs all started, before the window
constexpr DWORD kWindowMs = 30000;  // a measured window; three fit well inside the test
constexpr int kWindows = 3;
constexpr double kGoalPercent = 1;
constexpr DWORD kStartLimitMs = 150000;  // for the run to reach its steady stress test
constexpr DWORD kEndLimitMs = 30000;     // for the program to end after Stop
constexpr char kMovieClass[] = "MyOleControl";

double now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The processor time that the process's threads took from `before` on. A thread that
// ended meanwhile loses its part; the program draws on its main thread, which lives on.
double cpuSecondsSince(DWORD process, const std::map<DWORD, double>& before) {
    double total = 0;
    for (const auto& [thread, time] : testsupport::threadCpuSeconds(process)) {
        const auto earlier = before.find(thread);
        total += time - (earlier == before.end() ? 0 : earlier->second);
    }
    return total;
}

// The ids of the processes that `parent` started; only those of the program `name`
// when one is given.
std::vector<DWORD> childrenOf(DWORD parent, const char* name = nullptr) {
    std::vector<DWORD> children;
    vcl::unique_hfile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
        if (entry.th32ParentProcessID == parent && (!name || lstrcmpiA(entry.szExeFile, name) == 0))
            children.push_back(entry.th32ProcessID);
    return children;
}

void endProcess(DWORD id) {
    vcl::unique_handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) return;
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
}

bool isMovie(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, kMovieClass) == 0;
}

// The movie windows of the process that show.
int visibleMovies(DWORD process) {
    int count = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process && IsWindowVisible(w) && isMovie(w)) ++count;
    }
    return count;
}

// Clicks the presentation's Stop button, the movie that the stop window owns.
bool pressStop() {
    HWND stopWindow = FindWindowA("TfrmGuiStop", nullptr);
    if (!stopWindow) return false;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetWindow(w, GW_OWNER) == stopWindow && isMovie(w)) {
            PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            return true;
        }
    return false;
}

// A machine's registry has the crash-dump settings key, which the program changes but
// never creates; a new Wine prefix lacks it.
void prepareMachine() {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\CrashControl", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the crash-dump settings key");
    const vcl::unique_hkey key(opened);
    DWORD value = 0, size = sizeof value;
    if (RegQueryValueExA(key.get(), "CrashDumpEnabled", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
        ERROR_SUCCESS) {
        value = 7;
        RegSetValueExA(key.get(), "CrashDumpEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    }
}

// The program's folder: the simulated build's programs, libraries and skin folders,
// without tests and without the state files of earlier runs, a fresh board beside
// them and the settings of the run.
fs::path prepareProgram() {
    const fs::path from = fs::path(bench::binDir()) / "sim";
    const fs::path to = fs::path(bench::tempFile("presentation"));
    fs::remove_all(to);
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (entry.is_directory())
            fs::copy(entry.path(), to / name, fs::copy_options::recursive);
        else if ((extension == ".exe" || extension == ".dll") && name.find("_tests") == std::string::npos)
            fs::copy_file(entry.path(), to / name);
    }
    SetEnvironmentVariableA("PELLAM_BOARD", (to / "board.ini").string().c_str());
    SetEnvironmentVariableA("PELLAM_MEMPROBE_MAX", std::to_string(64 << 20).c_str());
    const std::string simboard = bench::binDir() + "simboard.exe";
    for (const char* command : {" init", " model stable_bclk 38", " model thermal_trip_bclk -1", " boot"})
        bench::waitFor(bench::startProgram(simboard + command), 30000);
    std::ofstream(to / "PellamSim.ini", std::ios::binary)
        << "[main]\r\nTestSec=" << kTestSeconds << "\r\nBreak=0\r\ngui=1\r\n";
    return to;
}

// PellamSim.exe started in direct mode from `folder`; ended on every way out, by Stop
// when it can be, and its folder removed.
class Program {
public:
    explicit Program(const fs::path& folder)
        : folder_(folder), process_(bench::startProgram("\"" + (folder / "PellamSim.exe").string() + "\" -direct")) {}
    ~Program() {
        const std::vector<DWORD> children = childrenOf(id());
        if (!stop()) endProcess(id());
        for (DWORD child : children) endProcess(child);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD id() const { return GetProcessId(process_.get()); }
    bool running() const { return WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }
    // Presses Stop and waits for the program to end.
    bool stop() const {
        return !running() || (pressStop() && WaitForSingleObject(process_.get(), kEndLimitMs) == WAIT_OBJECT_0);
    }

private:
    fs::path folder_;
    vcl::unique_handle process_;
};

}  // namespace

int bench::run() {
    prepareMachine();
    const Program program(prepareProgram());
    const double started = now();
    // The program starts its memory test programs one after the other (one for each
    // GiB of free memory) after the CPU stress program, which costs it time of its
    // own: the window begins once both kinds run and their number has stayed the same
    // for a while.
    size_t children = 0;
    double settledSince = now();
    for (;;) {
        const size_t count = childrenOf(program.id()).size();
        if (count != children) children = count, settledSince = now();
        if (!childrenOf(program.id(), "Heatrun.exe").empty() && !childrenOf(program.id(), "Memprobe.exe").empty() &&
            (now() - settledSince) * 1000 >= kSettleMs)
            break;
        if (!program.running()) throw std::runtime_error("the program ended before its stress test");
        if ((now() - started) * 1000 > kStartLimitMs) throw std::runtime_error("no steady stress test in time");
        Sleep(200);
    }

    std::vector<double> percents;
    for (int window = 0; window < kWindows; ++window) {
        const double wallStart = now();
        const std::map<DWORD, double> cpuStart = testsupport::threadCpuSeconds(program.id());
        Sleep(kWindowMs);
        percents.push_back(100 * cpuSecondsSince(program.id(), cpuStart) / (now() - wallStart));
    }
    const int movies = visibleMovies(program.id());
    if (movies == 0) throw std::runtime_error("the presentation did not show");
    if (childrenOf(program.id(), "Heatrun.exe").empty()) throw std::runtime_error("the stress test ended too early");
    if (!program.stop()) throw std::runtime_error("the program did not end on Stop");

    std::vector<double> sorted = percents;
    std::sort(sorted.begin(), sorted.end());
    const double percent = sorted[sorted.size() / 2];
    std::printf("the program during a stress test, presentation shown: %.2f %% of a core (median of", percent);
    for (const double each : percents) std::printf(" %.2f", each);
    std::printf(" %% in windows of %lu s; %d movie windows shown, %d stress programs running)\n",
                static_cast<unsigned long>(kWindowMs / 1000), movies, static_cast<int>(children));
    std::printf("goal: under %.0f %% of a core: %s\n", kGoalPercent, percent < kGoalPercent ? "met" : "NOT MET");
    return 0;
}
