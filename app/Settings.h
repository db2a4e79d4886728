// Settings.h - the control window's settings file (<program>.ini, section "main").
//
//   Settings s = readSettings(settingsFileName());   // defaults for missing keys
//   s.testSec = 60;
//   writeSettings(settingsFileName(), s);            // rewrites every key
//
// Values beginning with "0x" or "$" read as hexadecimal; a missing key or a value
// that is not a number reads as the key's default. Flags are written 1 and 0, and
// any integer other than 0 reads as 1.
#pragma once

#include "vcl/System.h"

#include <array>

struct Settings {
    Settings();  // every setting at its default

    int step, testSec, saveback, saveback2, saveback3, safeboot, breakSec;
    int tuning, watchdog, cpustress, opengl, memory, voltage, thermal, warmboot, gui;  // flags
    int mode;  // 1: CPU performance; any other value: system optimisation

    bool operator==(const Settings& other) const;
    bool operator!=(const Settings& other) const { return !(*this == other); }
};

// How a setting is stored and which kind of control shows it.
enum class SettingKind {
    Number,  // an up-down's position
    Flag,    // a check box
    Mode,    // the pair of mode radio buttons, "cpu" (1) and "system" (2)
};

// One setting: its key, its default and the control window's component that shows it.
struct SettingField {
    const char* key;         // as read (keys are read in any case)
    const char* writtenKey;  // as written
    SettingKind kind;
    int Settings::*value;
    int defaultValue;
    const char* control;  // component name in the control window
};

// Every setting, in the order the file is written.
extern const std::array<SettingField, 17> kSettingFields;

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
