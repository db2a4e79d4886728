#include "app/RunState.h"

int completeReason = 0;
