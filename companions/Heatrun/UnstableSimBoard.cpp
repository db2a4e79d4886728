// UnstableSimBoard.cpp - the simulated build: the simulated board says when its
// clock is above its error clock.
#include "companions/Heatrun/Unstable.h"

#include "sim/SimBoard.h"

namespace heatrun {

bool machineUnstable() {
    return simboard::stressErrorsNow();
}

}  // namespace heatrun
