// app_system_settings_probe start|stop: what a test start or stop does to the
// crash-dump and boot-time settings, in a process of its own, so that a test can
// restart "the program" between the two. Exit code 0 done, 1 an error (its message
// on standard error), 2 bad arguments.
#include "app/run/SystemSettings.h"
#include "vcl/SysUtils.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    const std::string command = argc == 2 ? argv[1] : "";
    try {
        if (command == "start") {
            setCrashDumpEnabled(0);
            setBootExecute(false);
        } else if (command == "stop") {
            setCrashDumpEnabled(kCrashDumpStop);
            setBootExecute(true);
        } else {
            std::fprintf(stderr, "usage: app_system_settings_probe start|stop\n");
            return 2;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
