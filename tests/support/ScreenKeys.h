// ScreenKeys.h - every text the progress screens pass through the translation lookup.
#pragma once

namespace testsupport {

inline const char* const kScreenKeys[] = {
    "Physical Memory",
    "CPU Usage",
    "Stability Test",
    "Stop",
    "Congratulations!",
    "performance boost achieved!",
    "Pellam will start in 1 minute to pursue higher system performance, or click \"Stop\" button to keep current "
    "system setting.",
    "OK",
    "Pellam Successful!",
};

}  // namespace testsupport
