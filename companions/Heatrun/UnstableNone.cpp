// UnstableNone.cpp - the shipped build: a real machine makes its own errors.
#include "companions/Heatrun/Unstable.h"

namespace heatrun {

bool machineUnstable() {
    return false;
}

}  // namespace heatrun
