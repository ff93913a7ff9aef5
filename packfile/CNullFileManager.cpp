/*
 * The shared object is constant-initialised, so Instance works even during other static
 * initialisation.
 */
#include "packfile/CNullFileManager.h"

namespace {
constinit CNullFileManager s_null;
}

IFileManager* CNullFileManager::Instance() { return &s_null; }
