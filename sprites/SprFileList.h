#pragma once
// The resident sprite sets: rows {set id, file name}; a row with id
// MAX_SPR_SET names the folder of the rows after it; id 0 ends the table.
// The rows are made from the entity type table (core/EntityTypeTable.h):
// a set's id is its type number.
#include <cstdint>

struct SSprFileRow {
    uint32_t id;
    char name[32];
    const char* folder;  // filled by CGSprManager::ResetSprList
    uint32_t load;       // 1: this row's file is loaded into its own slot
};

extern SSprFileRow* const SPR_FILE_LIST;
