#pragma once
// The game's main pack "res\Tavu.pk2": sprites, maps and the other data
// files are read through it.  Set by the game at start-up (tools and tests
// set their own); null means no pack, and every open fails.
#include "packfile/IFileManager.h"

extern IFileManager* g_pPackFile;
