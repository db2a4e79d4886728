/*
 * Defines the shared waits, starting from the header's default values.
 */
#include "app/run/RunDelays.h"

RunDelays runDelays;
