/*
 * Holds both pack pointers, null from static initialisation until start-up assigns them.
 */
#include "core/GamePackFiles.h"

IFileManager* g_pPackFile = nullptr;
IFileManager* g_pMusicPackFile = nullptr;
