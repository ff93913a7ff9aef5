#pragma once
// The registry of AI-script types: per category, the registered records
// ordered by id.  The game's table g_ScriptTypeTable is constant-initialised,
// so the types' static initialisers can register in any order across files.
// Tests make tables of their own.
#include <cstdint>

#include "ai/MirelAIScript/SAITypeRecord.h"

class CAIScriptTypeTable {
public:
    static constexpr int kMaxCategories = 8;
    static constexpr int kMaxTypes = 256;  // per category

    constexpr CAIScriptTypeTable() = default;

    // Enters the record under (category, id) and returns the id.  A duplicate
    // raises "it2 == ptablemap->end()" and keeps the first record; no room for
    // the category raises "ptablemap != 0".
    uint16_t Register(uint16_t category, uint16_t id, const SAITypeRecord* record);
    // The registered record, or null.
    const SAITypeRecord* Find(uint16_t category, uint16_t id) const;
    int Count(uint16_t category) const;

private:
    struct SEntry {
        uint16_t id;
        const SAITypeRecord* record;
    };
    struct SCategory {
        bool used;
        uint16_t category;
        int count;
        SEntry entries[kMaxTypes];
    };
    SCategory* FindCategory(uint16_t category, bool create);
    const SCategory* FindCategory(uint16_t category) const;

    SCategory m_categories[kMaxCategories] = {};
};

extern constinit CAIScriptTypeTable g_ScriptTypeTable;

// The operations on the game's table.
uint16_t RegisterScriptType(uint16_t category, uint16_t id, const SAITypeRecord* record);
const SAITypeRecord* FindScriptType(uint16_t category, uint16_t id);
