// The game's keyword tables: its own commands and conditions and the
// library's control commands, from the rows of their sets.
#include <iterator>

#include "ai/BossScript/BossScriptTypes.h"
#include "ai/MirelAIScript/SAICommandKeyword.h"
#include "ai/MirelAIScript/SAIConditionKeyword.h"

// Each row that carries a keyword becomes one {keyword, id} entry, and AI_NO_KEYWORD_ drops the
// rows without one, so these tables list only the words a script can spell.
#define AI_KEYWORD_ROW_(keyword, id, Cls) {keyword, id},
#define AI_NO_KEYWORD_(id, Cls)
#define AI_ID_ROW_(keyword, id, Cls) id,
#define AI_ID_INNER_(id, Cls) id,

const SAICommandKeyword g_AICommandKeywords[] = {BOSS_SCRIPT_COMMANDS(AI_KEYWORD_ROW_, AI_NO_KEYWORD_)
                                                     AI_LIBRARY_COMMANDS(AI_KEYWORD_ROW_, AI_NO_KEYWORD_)};
const int g_nAICommandKeywords = static_cast<int>(std::size(g_AICommandKeywords));

const SAIConditionKeyword g_AIConditionKeywords[] = {BOSS_SCRIPT_CONDITIONS(AI_KEYWORD_ROW_, AI_NO_KEYWORD_)
                                                         AI_LIBRARY_CONDITIONS(AI_KEYWORD_ROW_, AI_NO_KEYWORD_)};
const int g_nAIConditionKeywords = static_cast<int>(std::size(g_AIConditionKeywords));

namespace {
// The id lists take every row of both kinds, keyword or not, so the check below also covers ids
// that never appear in the keyword tables.
constexpr uint16_t kCommandIds[] = {BOSS_SCRIPT_COMMANDS(AI_ID_ROW_, AI_ID_INNER_)
                                        AI_LIBRARY_COMMANDS(AI_ID_ROW_, AI_ID_INNER_)};
constexpr uint16_t kConditionIds[] = {BOSS_SCRIPT_CONDITIONS(AI_ID_ROW_, AI_ID_INNER_)
                                          AI_LIBRARY_CONDITIONS(AI_ID_ROW_, AI_ID_INNER_)};
// The build stops here when AIScriptTypeIdsDiffer rejects a list, so a shared id is caught before
// any lookup could return the wrong name.
static_assert(AIScriptTypeIdsDiffer(kCommandIds), "two commands share an id");
static_assert(AIScriptTypeIdsDiffer(kConditionIds), "two conditions share an id");
}  // namespace

#undef AI_KEYWORD_ROW_
#undef AI_NO_KEYWORD_
#undef AI_ID_ROW_
#undef AI_ID_INNER_

// A linear scan that returns the first matching keyword; an id with no keyword row gives nullptr,
// so callers must check before printing.
const char* FindCommandKeyword(uint32_t id)
{
    for (int i = 0; i < g_nAICommandKeywords; ++i)
        if (g_AICommandKeywords[i].id == id)
            return g_AICommandKeywords[i].name;
    return nullptr;
}

// The same scan over the condition table, also nullptr when nothing matches.
const char* FindConditionKeyword(uint32_t id)
{
    for (int i = 0; i < g_nAIConditionKeywords; ++i)
        if (g_AIConditionKeywords[i].id == id)
            return g_AIConditionKeywords[i].name;
    return nullptr;
}
