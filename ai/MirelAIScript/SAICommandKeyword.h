#pragma once
// A row of the command keyword table: the lower-case keyword and the
// command's type id in category 0.  The game supplies the table.
#include <cstdint>

struct SAICommandKeyword {
    char name[256];
    uint32_t id;
};

extern const SAICommandKeyword g_AICommandKeywords[];
extern const int g_nAICommandKeywords;

// The keyword of a command type id, or null.
const char* FindCommandKeyword(uint32_t id);
