#pragma once
// The program's pack objects and the module of the pack library.
#include "core/GamePackFiles.h"
#include "platform/host/Module.h"

extern plat::ModuleHandle g_hModule;
