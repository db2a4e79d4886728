/*
 * Defines the run's shared variables with their starting values.
 */
#include "app/RunState.h"

int completeReason = 0;

int tryRecord[3] = {-1, -1, -1};
int currentTry = 0;

bool keepAutorun = false;
