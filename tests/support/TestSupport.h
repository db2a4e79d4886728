// Helpers shared by the tests: the folder of the running test, private temporary
// folders, running a program of the build with a time limit, and numbers as the
// user's locale writes them.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The folder of the running executable, with a trailing backslash (the build's bin folder).
std::string binDir();

// A new empty folder under the system's temporary folder, removed with its files
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }  // with a trailing backslash
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

struct ProcessResult {
    DWORD exitCode = 0;
    bool timedOut = false;
    std::string output;  // standard output and standard error together
};

// Runs `commandLine` (the program's path first) and waits at most `timeoutMs`;
// a program that overruns is terminated and reported as timed out. `environment`
// adds NAME=value pairs to this process's environment for the child.
ProcessResult runProcess(const std::string& commandLine, DWORD timeoutMs = 60000,
                         const std::vector<std::pair<std::string, std::string>>& environment = {});

// Whole contents of a file; empty when it cannot be read.
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);

// Makes `folder` the current folder while the object lives; changed() tells
// whether it could.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder);
    ~CurrentFolder();
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool changed() const { return changed_; }

private:
    std::string previous_;
    bool changed_ = false;
};

// Makes the registry key HKEY_LOCAL_MACHINE\`path` readable and nothing more for
// everyone while the object lives, as for a program without administrative rights;
// restore() (or the destructor) puts its access list back. ok() tells whether it could.
class ReadOnlyKey {
public:
    explicit ReadOnlyKey(const char* path);
    ~ReadOnlyKey();
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;
    bool ok() const { return ok_; }
    void restore();

private:
    HKEY key_ = nullptr;
    std::string original_;  // the access list, as a security descriptor
    bool ok_ = false;
};

// `text` with every '.' replaced by the user's decimal separator: local("133.00").
std::string local(std::string text);

}  // namespace testsupport
