#pragma once
// The program's pack objects and the module of the pack library.
#include "packfile/IFileManager.h"
#include "platform/Module.h"

extern IFileManager* g_pPackFile;       // "res\Tavu.pk2"
extern IFileManager* g_pMusicPackFile;  // "res\music.pk2"
extern plat::ModuleHandle g_hModule;
