/*
 * Defines the single shared input state, zeroed by its member initialisers.
 */
#include "display/SInputState.h"

SInputState g_InputState;
