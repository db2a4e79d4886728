/*
 * Loads, saves, compares and defaults the settings by walking one table that ties each ini key to
 * a member of Settings. A setting added to the table is therefore handled by all four at once. The
 * last working FSB option shares the file and section but stays outside the table.
 */
#include "app/Settings.h"

#include "base/ProgramFiles.h"
#include "vcl/IniFiles.h"

namespace {
const char* const section = "main";
}

// Each row has one key for reading and one for writing; they differ only for safeboot, and there
// in letter case alone, which Windows ini files ignore. The array size must match the rows, since
// missing rows would leave empty entries that the loops still use.
const std::array<SettingField, 17> kSettingFields = {{
    {"step", "step", SettingKind::Number, &Settings::step, 2, "udStep"},
    {"TestSec", "TestSec", SettingKind::Number, &Settings::testSec, 30, "udTestSec"},
    {"Saveback", "Saveback", SettingKind::Number, &Settings::saveback, 3, "udSaveback"},
    {"Saveback2", "Saveback2", SettingKind::Number, &Settings::saveback2, 9, "udSaveback2"},
    {"Saveback3", "Saveback3", SettingKind::Number, &Settings::saveback3, 12, "udSaveback3"},
    {"safeboot", "Safeboot", SettingKind::Number, &Settings::safeboot, 5, "udSafeboot"},
    {"Break", "Break", SettingKind::Number, &Settings::breakSec, 0, "udBreak"},
    {"tuning", "tuning", SettingKind::Flag, &Settings::tuning, 1, "cbTuning"},
    {"watchdog", "watchdog", SettingKind::Flag, &Settings::watchdog, 1, "cbWatchdog"},
    {"cpustress", "cpustress", SettingKind::Flag, &Settings::cpustress, 1, "cpustress"},
    {"opengl", "opengl", SettingKind::Flag, &Settings::opengl, 0, "opengl"},
    {"memory", "memory", SettingKind::Flag, &Settings::memory, 1, "memory"},
    {"voltage", "voltage", SettingKind::Flag, &Settings::voltage, 1, "voltage"},
    {"thermal", "thermal", SettingKind::Flag, &Settings::thermal, 1, "thermal"},
    {"warmboot", "warmboot", SettingKind::Flag, &Settings::warmboot, 1, "warmboot"},
    {"gui", "gui", SettingKind::Flag, &Settings::gui, 0, "gui"},
    {"mode", "mode", SettingKind::Mode, &Settings::mode, 1, "cpu"},
}};

Settings::Settings() {
    for (const SettingField& field : kSettingFields) this->*field.value = field.defaultValue;
}

// Compares only the members the table names; a member without a row would not count as a
// difference.
bool Settings::operator==(const Settings& other) const {
    for (const SettingField& field : kSettingFields)
        if (this->*field.value != other.*field.value) return false;
    return true;
}

AnsiString settingsFileName() {
    // A program at "C:\x\Pellam.exe" gets "C:\x\Pellam.ini".
    return programFileName(".ini");
}

Settings readSettings(const AnsiString& fileName) {
    TIniFile ini(fileName);
    Settings s;
    for (const SettingField& field : kSettingFields) {
        // A missing key gives the row's default. Flags go through bool and so become exactly 0 or
        // 1, which keeps the comparison of two settings exact; Number and Mode values are taken as
        // the file has them, without a range check.
        s.*field.value = field.kind == SettingKind::Flag ? ini.ReadBool(section, field.key, field.defaultValue != 0)
                                                         : ini.ReadInteger(section, field.key, field.defaultValue);
    }
    return s;
}

void writeSettings(const AnsiString& fileName, const Settings& s) {
    TIniFile ini(fileName);
    for (const SettingField& field : kSettingFields) {
        // Any nonzero flag is written as true, so a 5 would read back as 1.
        if (field.kind == SettingKind::Flag)
            ini.WriteBool(section, field.writtenKey, s.*field.value != 0);
        else
            ini.WriteInteger(section, field.writtenKey, s.*field.value);
    }
}

int readLastWorkingFsb(const AnsiString& fileName) {
    // -1 means that no option has been stored yet.
    return TIniFile(fileName).ReadInteger(section, "lastWorkingFsb", -1);
}

void writeLastWorkingFsb(const AnsiString& fileName, int option) {
    // Writes this one key only; writeSettings in turn has no row for it and leaves it as it is.
    TIniFile(fileName).WriteInteger(section, "lastWorkingFsb", option);
}
