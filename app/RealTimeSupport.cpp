/*
 * Decides from two firmware items whether the program must refuse to start; the item functions are
 * passed in, so the rule itself does not depend on the firmware.
 */
#include "app/RealTimeSupport.h"

#include "firmware/AcpiDriver.h"
#include "firmware/ItemCatalog.h"
#include "firmware/Items.h"

const char* const kRealTimeSupportMessage =
    "Pellam cannot launch when IXTU is enabled.\n"
    "Please restart your system, set the \"IXTU Realtime Support\" BIOS item to [Disable], and launch Pellam again.";

RealTimeItems firmwareRealTimeItems() {
    return {isItemSupported, getItem};
}

bool realTimeSupportOn(const RealTimeItems& items) {
    constexpr uint32_t kEnabledBit = 4;
    if (!items.isSupported(ITEM_IXTU_A) || !items.isSupported(ITEM_IXTU_B)) return false;
    // Starts at 0 so that a failed first read counts as off.
    uint32_t value = 0;
    items.get(ITEM_IXTU_A, &value);
    if (!(value & kEnabledBit)) return false;
    items.get(ITEM_IXTU_B, &value);
    return (value & kEnabledBit) != 0;
}
