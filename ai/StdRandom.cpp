/*
 * The generator's shared state, which stays 1 until StdSrand seeds it.
 */
#include "ai/StdRandom.h"

constinit uint32_t g_nStdRandSeed = 1;
