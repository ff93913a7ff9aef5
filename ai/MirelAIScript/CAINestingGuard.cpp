/*
 * Defines the depth counter per thread, so each thread's walks nest independently.
 */
#include "ai/MirelAIScript/CAINestingGuard.h"

thread_local int CAINestingGuard::s_nDepth = 0;
