/*
 * Gives the run's shared state its start values: no conclusion pending, no try recorded, no run
 * prepared.
 */
#include "app/run/RunState.h"

int completeReason = 0;

int tryRecord[3] = {-1, -1, -1};
int currentTry = 0;

bool keepAutorun = false;

std::atomic<bool> autoMode{false};
std::atomic<bool> autoVoltage{false};
std::atomic<int> currentGap{0};
bool continueAuto = false;

int defaultBclk = 0;
int startBclk = 0;
int bclkBase = 0;
AnsiString defaultVoltageText[4];
int agingMode = 0;
