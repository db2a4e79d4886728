#include "app/Settings.h"

#include "base/ProgramFiles.h"
#include "vcl/IniFiles.h"

namespace {
const char* const section = "main";
}

AnsiString settingsFileName() {
    return programFileName(".ini");
}

Settings readSettings(const AnsiString& fileName) {
    TIniFile ini(fileName);
    Settings d;  // the defaults
    Settings s;
    s.tuning = ini.ReadBool(section, "tuning", d.tuning);
    s.watchdog = ini.ReadBool(section, "watchdog", d.watchdog);
    s.cpustress = ini.ReadBool(section, "cpustress", d.cpustress);
    s.opengl = ini.ReadBool(section, "opengl", d.opengl);
    s.memory = ini.ReadBool(section, "memory", d.memory);
    s.voltage = ini.ReadBool(section, "voltage", d.voltage);
    s.thermal = ini.ReadBool(section, "thermal", d.thermal);
    s.warmboot = ini.ReadBool(section, "warmboot", d.warmboot);
    s.gui = ini.ReadBool(section, "gui", d.gui);
    s.mode = ini.ReadInteger(section, "mode", d.mode);
    s.step = ini.ReadInteger(section, "step", d.step);
    s.testSec = ini.ReadInteger(section, "TestSec", d.testSec);
    s.saveback = ini.ReadInteger(section, "Saveback", d.saveback);
    s.saveback2 = ini.ReadInteger(section, "Saveback2", d.saveback2);
    s.saveback3 = ini.ReadInteger(section, "Saveback3", d.saveback3);
    s.safeboot = ini.ReadInteger(section, "safeboot", d.safeboot);
    s.breakSec = ini.ReadInteger(section, "Break", d.breakSec);
    return s;
}

void writeSettings(const AnsiString& fileName, const Settings& s) {
    TIniFile ini(fileName);
    ini.WriteInteger(section, "step", s.step);
    ini.WriteInteger(section, "TestSec", s.testSec);
    ini.WriteInteger(section, "Saveback", s.saveback);
    ini.WriteInteger(section, "Saveback2", s.saveback2);
    ini.WriteInteger(section, "Saveback3", s.saveback3);
    ini.WriteInteger(section, "Safeboot", s.safeboot);
    ini.WriteInteger(section, "Break", s.breakSec);
    ini.WriteBool(section, "tuning", s.tuning);
    ini.WriteBool(section, "watchdog", s.watchdog);
    ini.WriteBool(section, "cpustress", s.cpustress);
    ini.WriteBool(section, "opengl", s.opengl);
    ini.WriteBool(section, "memory", s.memory);
    ini.WriteBool(section, "voltage", s.voltage);
    ini.WriteBool(section, "thermal", s.thermal);
    ini.WriteBool(section, "warmboot", s.warmboot);
    ini.WriteBool(section, "gui", s.gui);
    ini.WriteInteger(section, "mode", s.mode);
}

int readLastWorkingFsb(const AnsiString& fileName) {
    return TIniFile(fileName).ReadInteger(section, "lastWorkingFsb", -1);
}

void writeLastWorkingFsb(const AnsiString& fileName, int option) {
    TIniFile(fileName).WriteInteger(section, "lastWorkingFsb", option);
}
