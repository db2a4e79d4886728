// UnstableSimBoard.cpp - the simulated build: the simulated board says when its
// clock is above its error clock.
#include "companions/Memprobe/Unstable.h"

#include "sim/SimBoard.h"

namespace memprobe {

bool machineUnstable() {
    return simboard::stressErrorsNow();
}

}  // namespace memprobe
