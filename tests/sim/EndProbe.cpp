// A program that opens the simulated board's device, then ends as its argument says:
// "end N" returns N from main, "kill" is terminated (exit code 0) as a kill from
// outside would end it, "crash" writes through a null pointer.
#include "firmware/AcpiInterface.h"
#include "firmware/DeviceIo.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (deviceio::openDevice(kAcpiDeviceName) == INVALID_HANDLE_VALUE) return 100;
    const char* how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "end") == 0 && argc > 2) return std::atoi(argv[2]);
    if (std::strcmp(how, "kill") == 0) TerminateProcess(GetCurrentProcess(), 0);
    if (std::strcmp(how, "crash") == 0) {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    }
    return 101;
}
