// RealTimeSupport.h - the check that refuses to start while the firmware's
// real-time support for an outside tuning utility is on.
#pragma once

#include <cstdint>

// The firmware calls the check makes; tests give their own.
struct RealTimeItems {
    bool (*isSupported)(uint32_t itemId);
    int (*get)(uint32_t itemId, uint32_t* value);  // 0 on success; writes *value only then
};

// The firmware's item layer.
RealTimeItems firmwareRealTimeItems();

// True when both real-time-support items are supported and both show bit 2. A
// failed read of the second item leaves the first one's value in force.
bool realTimeSupportOn(const RealTimeItems& items = firmwareRealTimeItems());

// The refusal message (caption "Pellam").
extern const char* const kRealTimeSupportMessage;
