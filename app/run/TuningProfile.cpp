#include "app/run/TuningProfile.h"

#include "base/MemoLog.h"
#include "vcl/Registry.h"

namespace {

// The DWORD `name` of the open key into *value when it is there. A value that cannot
// be read leaves *value and gives a memo line naming it.
void readProfileValue(const TRegistry& reg, const char* name, int* value) {
    if (!reg.ValueExists(name)) return;
    try {
        *value = reg.ReadInteger(name);
    } catch (const ERegistryException& e) {
        addLog(AnsiString("***** profile value ") + name + " not read, default kept: " + e.Message());
    }
}

}  // namespace

void readTuningProfile(const RunSettings& settings, tuningProfile* profile, VersionQuery query) {
    if (!profile) return;
    profile->dramOption = settings.dram1333 ? 3 : 2;
    profile->autoVoltage = settings.voltage ? 1 : 0;

    TRegistry reg;
    reg.SetRootKey(isVistaOrLater(query) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kTuningProfileKey)) return;
    readProfileValue(reg, "PellamFreq", &profile->dramOption);
    readProfileValue(reg, "PellamVolt", &profile->autoVoltage);
}
