#pragma once
// The file manager the game falls back to when the pack library cannot be
// loaded: every operation fails (-1, 0 or false), as a pack that did not
// open would answer.  One static object; it is never released.
#include "packfile/IFileManager.h"

IFileManager* NullFileManager();
