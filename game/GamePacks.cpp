/*
 * Holds the module handle of the pack library, null until assigned.
 */
#include "game/GamePacks.h"

plat::ModuleHandle g_hModule = nullptr;
