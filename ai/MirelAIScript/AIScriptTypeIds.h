#pragma once
// The type ids of the AI-script classes, each written once, in a table of
// its set: keyword, id, class.  A set is a macro taking two row macros,
// Row(keyword, id, Cls) for a class written by its keyword and Inner(id, Cls)
// for one the parser builds itself (no keyword).  AI_SCRIPT_TYPE_IDS(Set)
// gives each class of the set its id, kAIScriptTypeId<Cls>, which
// IMPLEMENT_AI_COMMAND(Cls) and IMPLEMENT_AI_CONDITION(Cls) register it under
// (AIScriptType.h); the game's keyword tables take the keywords from the same
// rows.  This file holds the library's own set; the game's commands and
// conditions are ai/BossScript/BossScriptTypes.h.
#include <cstddef>
#include <cstdint>

// The id its set's table gives a class; -1 for a class in no table.
template <class Cls>
inline constexpr int kAIScriptTypeId = -1;

#define AI_SCRIPT_TYPE_ID_ROW_(keyword, id, Cls) \
    class Cls;                                   \
    template <>                                  \
    inline constexpr int kAIScriptTypeId<Cls> = (id);
#define AI_SCRIPT_TYPE_ID_INNER_(id, Cls) AI_SCRIPT_TYPE_ID_ROW_(, id, Cls)
#define AI_SCRIPT_TYPE_IDS(Set) Set(AI_SCRIPT_TYPE_ID_ROW_, AI_SCRIPT_TYPE_ID_INNER_)

// Whether the ids of a category's sets are all different (a duplicate would
// leave the first class registered and raise an assertion box before main).
template <std::size_t N>
consteval bool AIScriptTypeIdsDiffer(const uint16_t (&ids)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (ids[i] == ids[j])
                return false;
    return true;
}

// The library's control commands, and the block, "not" and the "&"/"|"
// logic that the expression and block parsers build.
// clang-format off
#define AI_LIBRARY_COMMANDS(Row, Inner)     \
    Row("if",        1000, CAICmdIf)        \
    Row("interrupt", 1001, CAICmdInterrupt) \
    Row("reset",     1002, CAICmdReset)     \
    Row("call",      1003, CAICmdCall)      \
    Row("return",    1004, CAICmdReturn)    \
    Row("goto",      1005, CAICmdGoto)      \
    Row("end",       1006, CAICmdEnd)       \
    Inner(1007, CAICommandBlock)
#define AI_LIBRARY_CONDITIONS(Row, Inner) \
    Inner(1000, CAICondNot)               \
    Inner(1001, CAICondLogic)
// clang-format on

AI_SCRIPT_TYPE_IDS(AI_LIBRARY_COMMANDS)
AI_SCRIPT_TYPE_IDS(AI_LIBRARY_CONDITIONS)
