#include "sprites/MainPack.h"

IFileManager* g_pPackFile = nullptr;
