#include "sound/SoundPacks.h"

// Weak, so that the program's own definitions (next to the code that loads
// the pack library) take their place when they are linked in.
__attribute__((weak)) IFileManager* g_pPackFile = nullptr;
__attribute__((weak)) IFileManager* g_pMusicPackFile = nullptr;
