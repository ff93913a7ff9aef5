#include "game/GamePacks.h"

// The sprite and sound code may define the pack pointers themselves (their
// tools and tests set them); these then give way.
__attribute__((weak)) IFileManager* g_pPackFile = nullptr;
__attribute__((weak)) IFileManager* g_pMusicPackFile = nullptr;
plat::ModuleHandle g_hModule = nullptr;
