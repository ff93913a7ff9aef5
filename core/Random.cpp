/*
 * The generator's state, constant-initialised to zero before any static initialiser can call
 * Random.
 */
#include "core/Random.h"

constinit uint32_t g_nRandSeed = 0;
