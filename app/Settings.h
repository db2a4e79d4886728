// Settings.h - the control window's settings file (<program>.ini, section "main").
//
//   Settings s = readSettings(settingsFileName());   // defaults for missing keys
//   s.testSec = 60;
//   writeSettings(settingsFileName(), s);            // rewrites every key
//
// Values beginning with "0x" or "$" read as hexadecimal; a missing key or a value
// that is not a number reads as the key's default. Booleans are written 1 and 0,
// and any integer other than 0 reads as true.
#pragma once

#include "vcl/System.h"

struct Settings {
    bool tuning = true;
    bool watchdog = true;
    bool cpustress = true;
    bool opengl = false;
    bool memory = true;
    bool voltage = true;
    bool thermal = true;
    bool warmboot = true;
    bool gui = false;
    int mode = 1;  // 1: CPU performance; any other value: system optimisation
    int step = 2;
    int testSec = 30;
    int saveback = 3;
    int saveback2 = 9;
    int saveback3 = 12;
    int safeboot = 5;
    int breakSec = 0;
};

// The executable's path with the extension ".ini".
AnsiString settingsFileName();

// Every setting; a missing file gives the defaults.
Settings readSettings(const AnsiString& fileName);

// Writes every setting (not lastWorkingFsb). Raises the library's exception when
// the file cannot be written.
void writeSettings(const AnsiString& fileName, const Settings& settings);

// The base-clock option of the last passed stress test; -1 when none.
int readLastWorkingFsb(const AnsiString& fileName);
void writeLastWorkingFsb(const AnsiString& fileName, int option);
