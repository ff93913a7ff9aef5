#pragma once
// The unit parameter table: hit points and the attack entries of every
// fighter type, with compiled-in defaults, filled from the difficulty's
// parameter text ("Param1.txt" ...) in the main pack.
#include <cstdint>

#include "core/GamePackFiles.h"

struct SAttackParam {
    uint16_t m_wAttack;     // attack power
    int16_t m_nScore;       // score of a landed hit
    int16_t m_nDamageType;  // DAMAGE_N1 1, DAMAGE_N2 2, DAMAGE_D 3
};

struct SShortRect {
    int16_t left, top, right, bottom;
};

constexpr int UNIT_ATTACK_COUNT = 14;

struct SUnitParam {
    int32_t m_nUnitType;
    int32_t m_nReserved0;   // 0; no file sets it, nothing reads it
    uint16_t m_wReserved1;  // 100
    uint16_t m_wReserved2;  // 150
    int32_t m_nHP;
    int32_t m_nReserved3;  // 10
    SAttackParam m_Attack[UNIT_ATTACK_COUNT];
    // The last group of a line: read from the file, used by nothing.
    int16_t m_nLastAttack;
    SShortRect m_rcLastBox;  // top and bottom hold the file's values negated
    int16_t m_nLastSpeed;
};

constexpr int MAX_UNIT_PARAM = 75;
// Bigger parameter texts are refused.
constexpr uint32_t MAX_PARAM_FILE = 1u << 20;

extern SUnitParam g_UnitParam[MAX_UNIT_PARAM];

// Reads a parameter file of the main pack into g_UnitParam; records the file
// does not name keep their values.  A line that lacks a piece keeps what was
// read before it (a missing value is 0).  A damaged file says so in one
// YES/NO box, once in the run however often it is read: its first missing
// piece (the text and line of that piece's check), the file, the file's line
// it is on and how many more lines are damaged.  A file that cannot be opened
// gives its box once as well, and is opened again only once the pack has it.
void ReadParam(const char* fileName);
// The same from another file system.
void ReadParam(IFileManager* files, const char* fileName);
// The record of a type id 0..74, or null.
SUnitParam* GetParam(int type);
// The attack entry for an attack state (message id 25..33) and combo step:
// stores its power and score and returns its damage type (0 unless 1..3);
// 0 and nothing stored when there is no entry.
int GetAttack(int type, int state, short step, int* score, unsigned short* attack);
// The record a new fighter of the type copies (GetParam).  Once a parameter
// file has been read, a type that no file read names gets one box, the
// first time a unit of it is made in the run.
const SUnitParam* GetParamForUnit(int type);
// The compiled-in table, and what the reads told, the files that have shown
// their box included (tests; the game never resets it).
void ResetUnitParams();
