/*
 * Sets up and restores what tests need around them: registry access, temporary folders, child
 * processes, files and the current folder. The classes make a change in the constructor and undo
 * it in the destructor, so a test that returns early still cleans up. runProcess polls a pipe for
 * the child's output while it waits, and puts the environment back before it reports a failed
 * start.
 */
#include "support/TestSupport.h"

#include <vcl/Handle.h>
#include <vcl/SysUtils.h>

#include <sddl.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

ReadOnlyKey::ReadOnlyKey(const char* path) {
    // These rights suffice to read and replace the access list. They are fixed when the key is
    // opened, so restore() still works through this handle after the list grants only reading.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, READ_CONTROL | WRITE_DAC, &key_) != ERROR_SUCCESS) {
        key_ = nullptr;
        return;
    }
    DWORD size = 4096;
    original_.resize(size);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // The chain saves the old list before it sets the new one; P in the descriptor keeps inherited
    // entries from adding rights.
    ok_ =
        RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, original_.data(), &size) == ERROR_SUCCESS &&
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr) &&
        RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
    LocalFree(readOnly);
}

ReadOnlyKey::~ReadOnlyKey() {
    restore();
}

void ReadOnlyKey::restore() {
    if (!key_) return;
    RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, original_.data());
    RegCloseKey(key_);
    // A null key makes the destructor's call do nothing after an explicit restore().
    key_ = nullptr;
}

std::string binDir() {
    return ExtractFilePath(ParamStr(0)).str();
}

TempDir::TempDir() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    static LONG counter = 0;
    for (;;) {
        path_ = std::string(base) + "pellam-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(InterlockedIncrement(&counter)) + "\\";
        if (CreateDirectoryA(path_.c_str(), nullptr)) return;
        // A name that exists, perhaps left by an earlier process with the same id, moves on to the
        // next counter value; another error could repeat forever, so it throws.
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create temporary folder " + path_);
    }
}

namespace {
void removeTree(const std::string& dir) {
    WIN32_FIND_DATAA data;
    vcl::unique_hfind find(FindFirstFileA((dir + "*").c_str(), &data));
    if (find) {
        do {
            std::string name = data.cFileName;
            // Following these would recurse into the same folder or climb to its parent.
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(dir + name + "\\");
            else
                DeleteFileA((dir + name).c_str());
        } while (FindNextFileA(find.get(), &data));
    }
    RemoveDirectoryA(dir.c_str());
}
}  // namespace

TempDir::~TempDir() {
    removeTree(path_);
}

ProcessResult runProcess(const std::string& commandLine, DWORD timeoutMs,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readRaw = nullptr, writeRaw = nullptr;
    if (!CreatePipe(&readRaw, &writeRaw, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    vcl::unique_handle readEnd(readRaw), writeEnd(writeRaw);
    SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);

    // The child's environment: ours with the extra pairs set.
    std::vector<std::pair<std::string, std::string>> saved;
    // CreateProcess gets no environment block, so the child copies ours; the pairs hold for this
    // whole process until the restoring loop.
    for (const auto& [name, value] : environment) {
        char old[32767];
        DWORD n = GetEnvironmentVariableA(name.c_str(), old, sizeof old);
        // The \x01 marker stands for a length of 0 and makes the restoring loop remove the
        // variable.
        saved.emplace_back(name, n ? std::string(old, n) : std::string("\x01"));
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    }

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd.get();
    si.hStdError = writeEnd.get();
    PROCESS_INFORMATION pi{};
    std::string cmd = commandLine;
    BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // Read before the restoring calls can overwrite it.
    DWORD startError = GetLastError();
    for (const auto& [name, value] : saved)
        SetEnvironmentVariableA(name.c_str(), value == "\x01" ? nullptr : value.c_str());
    if (!started)
        throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(startError) + ")");
    vcl::unique_handle process(pi.hProcess), thread(pi.hThread);
    writeEnd.reset();

    // Poll the pipe rather than block on it: a grandchild that inherited the
    // pipe may keep it open after the program itself has ended.
    ProcessResult result;
    auto drain = [&] {
        DWORD available = 0;
        char buffer[4096];
        // Reads only when bytes are waiting, since ReadFile on an empty pipe would block while a
        // write end is open.
        while (PeekNamedPipe(readEnd.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            DWORD n = 0;
            if (!ReadFile(readEnd.get(), buffer, sizeof buffer, &n, nullptr) || n == 0) break;
            result.output.append(buffer, n);
        }
    };
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (WaitForSingleObject(process.get(), 20) == WAIT_TIMEOUT) {
        // A full pipe would stop the child from writing and so from ending, hence the emptying on
        // each round.
        drain();
        if (GetTickCount64() >= deadline) {
            result.timedOut = true;
            TerminateProcess(process.get(), 259);
            // Termination is asynchronous; the exit code is final only after this wait.
            WaitForSingleObject(process.get(), INFINITE);
            break;
        }
    }
    drain();
    GetExitCodeProcess(process.get(), &result.exitCode);
    return result;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string local(std::string text) {
    // With a comma as separator, "133.00" becomes "133,00".
    for (char& c : text)
        if (c == '.') c = DecimalSeparator();
    return text;
}

CurrentFolder::CurrentFolder(const std::string& folder) {
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    previous_ = previous;
    changed_ = SetCurrentDirectoryA(folder.c_str()) != FALSE;
}

CurrentFolder::~CurrentFolder() {
    if (changed_) SetCurrentDirectoryA(previous_.c_str());
}

}  // namespace testsupport
