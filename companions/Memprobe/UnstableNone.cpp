// UnstableNone.cpp - the shipped build: a real machine makes its own errors.
#include "companions/Memprobe/Unstable.h"

namespace memprobe {

bool machineUnstable() {
    return false;
}

}  // namespace memprobe
