#pragma once
// A row of the condition keyword table: the three-letter lower-case keyword
// and the condition's type id in category 1.  The game supplies the table.
#include <cstdint>

struct SAIConditionKeyword {
    char name[4];
    uint32_t id;
};

extern const SAIConditionKeyword g_AIConditionKeywords[];
extern const int g_nAIConditionKeywords;

// The keyword of a condition type id, or null.
const char* FindConditionKeyword(uint32_t id);
