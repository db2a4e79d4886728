// CommandLine.h - the program's switches: lower-cased substrings of any
// parameter, the program's own path (parameter 0) included.
#pragma once

#include "vcl/System.h"

#include <vector>

// Set once by the program entry from the mode switches.
extern bool directStart;  // "direct": start a run at once
extern bool closeByStop;  // "direct", "closebystop": the control window stays hidden
extern bool swDebug;      // "swdebug": the control window is shown

struct ModeSwitches {
    bool directStart = false;
    bool closeByStop = false;
    bool swDebug = false;
};

// Parameter 0 (the program's path) to the last argument.
std::vector<AnsiString> programParams();

// Each parameter, lower-cased, counts for the first of "direct", "closebystop"
// and "swdebug" it contains; "swdebug" clears closeByStop.
ModeSwitches scanModeSwitches(const std::vector<AnsiString>& params);

// True when a lower-cased parameter contains `lowerSwitch`.
bool hasSwitch(const std::vector<AnsiString>& params, const char* lowerSwitch);
