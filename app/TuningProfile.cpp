/*
 * Fills a profile from the window's DRAM and voltage boxes, then lets the registry values, where
 * present, replace them one by one; without the key, the window's choices stand.
 */
#include "app/TuningProfile.h"

#include "app/Unit1.h"
#include "vcl/Registry.h"

void readTuningProfile(const TfrmPellamMain& form, tuningProfile* profile, VersionQuery query) {
    if (!profile) return;
    profile->dramOption = form.dram1333->Checked() ? 3 : 2;
    profile->autoVoltage = form.voltage->Checked() ? 1 : 0;

    TRegistry reg;
    reg.SetRootKey(isVistaOrLater(query) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(kTuningProfileKey)) return;
    if (reg.ValueExists("PellamFreq")) profile->dramOption = reg.ReadInteger("PellamFreq");
    if (reg.ValueExists("PellamVolt")) profile->autoVoltage = reg.ReadInteger("PellamVolt");
}
