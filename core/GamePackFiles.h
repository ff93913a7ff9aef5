#pragma once
// The program's two pack objects: the main pack "res\Tavu.pk2" (sprites,
// maps, effects, parameter and pattern files) and the music pack
// "res\music.pk2".  The game object sets them at start-up; tools and tests
// set their own file managers.  Null means no pack: every open fails.
#include "packfile/IFileManager.h"

extern IFileManager* g_pPackFile;
extern IFileManager* g_pMusicPackFile;
