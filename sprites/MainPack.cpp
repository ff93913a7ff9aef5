/*
 * Weak null default, replaced by any strong definition elsewhere.
 */
#include "sprites/MainPack.h"

__attribute__((weak)) IFileManager* g_pPackFile = nullptr;
