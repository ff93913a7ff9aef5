#pragma once
// The bytes of every boss script source in tools/lib/boss-scripts, by file
// name in name order (the table is made by the build from the files).
#include <cstddef>

struct SBossScriptText {
    const char* name;           // "Quen3.txt"
    const unsigned char* data;  // the file's bytes (a NUL follows them)
    size_t size;
};

extern const SBossScriptText g_BossScriptTexts[];
extern const int g_nBossScriptTexts;
