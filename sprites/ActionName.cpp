/*
 * Holds the action-name table and finds a name's row, comparing letters without regard to ASCII
 * case.
 */
#include "sprites/ActionName.h"

const char ACTION_NAME[ACTION_NAME_COUNT][40] = {
    "noname",     "Stand",     "Stand-Up",  "Move-N",    "Move-D",     "Jump-N",     "Jump-M",
    "Attack-N1",  "Attack-N2", "Attack-S1", "Attack-S2", "Attack-DA",  "Attack-CA",  "Attack-JA1",
    "Attack-JA2", "Damage-N1", "Damage-N2", "Damage-D",  "Damage-SD1", "Damage-SD2", "Guard",
    "Victory",    "Die",       "Effect",    "Weapon",    "Appear",     "Hold",       "Shadow",
};

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

uint16_t GetActionId(const char* name, std::size_t maxLen)
{
    if (name == nullptr)
        return 0;
    // Row 0 is never matched, which leaves 0 free to mean no match.
    for (int row = 1; row < ACTION_NAME_COUNT; ++row) {
        const char* a = ACTION_NAME[row];
        std::size_t i = 0;
        for (;; ++i) {
            // Bytes past maxLen read as a terminator, so an unterminated field of exactly maxLen
            // bytes still compares.
            char c = i < maxLen ? name[i] : '\0';
            if (Lower(c) != Lower(a[i]))
                break;
            // A match needs both strings to end together, so "stand" finds row 1 but "Stand-U"
            // finds nothing.
            if (c == '\0')
                return static_cast<uint16_t>(row);
        }
    }
    return 0;
}
