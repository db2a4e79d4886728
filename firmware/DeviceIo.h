// DeviceIo.h - the seam between the firmware transport and the driver device.
//
// Two implementations, chosen at link time: DeviceIoWin32.cpp (library
// firmware_device, the real "\\.\QMXACPI" device through CreateFileA and
// DeviceIoControl) and the simulated board (library simboard in sim/).
#pragma once

#include <windows.h>

namespace deviceio {

// Opens the device `name` for reading and writing; INVALID_HANDLE_VALUE on failure,
// with the reason in GetLastError. The caller keeps the handle for the life of the
// program.
HANDLE openDevice(const char* name);

// One device-control request, as DeviceIoControl without overlapped I/O. On
// failure returns FALSE with the reason in GetLastError.
BOOL deviceControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned);

}  // namespace deviceio
