/*
 * Two row tables give each script command and condition its keyword, numeric type id and class,
 * and each table is handed to AI_SCRIPT_TYPE_IDS. Any code that passes its own Row macro to these
 * tables reads the same rows, so the keyword, the id and the class stay together in one place.
 * Commands and conditions are numbered separately, each starting from 0. So id 3 is "jump" among
 * the commands but "tfm" among the conditions.
 */
#pragma once
// The game's own commands and conditions of the AI-script language (set
// tables as in ai/MirelAIScript/AIScriptTypeIds.h): keyword, type id, class.
// The keyword tables (AIScriptKeywords.cpp) and the classes' registrations
// take their ids from these rows.
#include "ai/MirelAIScript/AIScriptTypeIds.h"

// clang-format off
#define BOSS_SCRIPT_COMMANDS(Row, Inner)        \
    Row("run",          0,  CAICmdRun)          \
    Row("moveline",     1,  CAICmdMoveLine)     \
    Row("moverotate",   2,  CAICmdMoveRotate)   \
    Row("jump",         3,  CAICmdJump)         \
    Row("wait",         4,  CAICmdWait)         \
    Row("attack",       5,  CAICmdAttack)       \
    Row("settarget",    6,  CAICmdSetTarget)    \
    Row("setdest",      7,  CAICmdSetDest)      \
    Row("faceto",       8,  CAICmdFaceTo)       \
    Row("defense",      9,  CAICmdDefense)      \
    Row("superdefense", 10, CAICmdSuperDefense) \
    Row("invincible",   11, CAICmdInvincible)   \
    Row("dash",         12, CAICmdDash)         \
    Row("hyperspeed",   13, CAICmdHyperSpeed)   \
    Row("shadow",       14, CAICmdShadow)       \
    Row("color",        15, CAICmdColor)        \
    Row("regen",        16, CAICmdRegen)        \
    Row("setcount",     17, CAICmdSetCount)     \
    Row("addcount",     18, CAICmdAddCount)
// Condition ids run from 0 to 20 without gaps, just as the command ids above run from 0 to 18,
// each in the order of its rows.
#define BOSS_SCRIPT_CONDITIONS(Row, Inner) \
    Row("tdd", 0,  CAICondTDD)             \
    Row("tdx", 1,  CAICondTDX)             \
    Row("tdy", 2,  CAICondTDY)             \
    Row("tfm", 3,  CAICondTFM)             \
    Row("tam", 4,  CAICondTAM)             \
    Row("tlm", 5,  CAICondTLM)             \
    Row("tdm", 6,  CAICondTDM)             \
    Row("tdw", 7,  CAICondTDW)             \
    Row("tjp", 8,  CAICondTJP)             \
    Row("tsu", 9,  CAICondTSU)             \
    Row("tds", 10, CAICondTDS)             \
    Row("pox", 11, CAICondPOX)             \
    Row("poy", 12, CAICondPOY)             \
    Row("mdm", 13, CAICondMDM)             \
    Row("mdw", 14, CAICondMDW)             \
    Row("men", 15, CAICondMEN)             \
    Row("ddd", 16, CAICondDDD)             \
    Row("rnd", 17, CAICondRND)             \
    Row("atk", 18, CAICondATK)             \
    Row("cnt", 19, CAICondCNT)             \
    Row("cnr", 20, CAICondCNR)
// clang-format on

AI_SCRIPT_TYPE_IDS(BOSS_SCRIPT_COMMANDS)
AI_SCRIPT_TYPE_IDS(BOSS_SCRIPT_CONDITIONS)
