#pragma once
// The game's two pack objects, as the sound code reads them: the main pack
// (sound-effect files) and the music pack (MP3 files).  The game object sets
// them at start-up; tests and tools set them to their own file managers.
#include "packfile/IFileManager.h"

extern IFileManager* g_pPackFile;
extern IFileManager* g_pMusicPackFile;
