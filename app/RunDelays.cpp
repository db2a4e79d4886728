/*
 * Holds the one RunDelays object that the program shares.
 */
#include "app/RunDelays.h"

RunDelays runDelays;
