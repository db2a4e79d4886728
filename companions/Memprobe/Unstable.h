// Unstable.h - whether the machine computes wrongly now, as an overclocked machine
// does above the clock it is stable at. A real machine's errors come by themselves
// (never here); on the simulated machine they come above the board's error clock.
#pragma once

namespace memprobe {

bool machineUnstable();

}  // namespace memprobe
