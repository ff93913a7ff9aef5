// The game's keyword tables: its own commands and conditions and the
// library's control commands.
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"

const SAICommandKeyword g_AICommandKeywords[] = {
    {"run", 0},           {"moveline", 1},    {"moverotate", 2}, {"jump", 3},        {"wait", 4},
    {"attack", 5},        {"settarget", 6},   {"setdest", 7},    {"faceto", 8},      {"defense", 9},
    {"superdefense", 10}, {"invincible", 11}, {"dash", 12},      {"hyperspeed", 13}, {"shadow", 14},
    {"color", 15},        {"regen", 16},      {"setcount", 17},  {"addcount", 18},   {"if", 1000},
    {"interrupt", 1001},  {"reset", 1002},    {"call", 1003},    {"return", 1004},   {"goto", 1005},
    {"end", 1006},
};
const int g_nAICommandKeywords = 26;
static_assert(sizeof g_AICommandKeywords / sizeof g_AICommandKeywords[0] == 26);

const SAIConditionKeyword g_AIConditionKeywords[] = {
    {"tdd", 0},  {"tdx", 1},  {"tdy", 2},  {"tfm", 3},  {"tam", 4},  {"tlm", 5},  {"tdm", 6},
    {"tdw", 7},  {"tjp", 8},  {"tsu", 9},  {"tds", 10}, {"pox", 11}, {"poy", 12}, {"mdm", 13},
    {"mdw", 14}, {"men", 15}, {"ddd", 16}, {"rnd", 17}, {"atk", 18}, {"cnt", 19}, {"cnr", 20},
};
const int g_nAIConditionKeywords = 21;
static_assert(sizeof g_AIConditionKeywords / sizeof g_AIConditionKeywords[0] == 21);

const char* FindCommandKeyword(uint32_t id)
{
    for (int i = 0; i < g_nAICommandKeywords; ++i)
        if (g_AICommandKeywords[i].id == id)
            return g_AICommandKeywords[i].name;
    return nullptr;
}

const char* FindConditionKeyword(uint32_t id)
{
    for (int i = 0; i < g_nAIConditionKeywords; ++i)
        if (g_AIConditionKeywords[i].id == id)
            return g_AIConditionKeywords[i].name;
    return nullptr;
}
