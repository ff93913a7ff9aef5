// The resident sprite list, made from the entity type table: every type with
// a sprite file is a row, in the table's order, after a folder row wherever
// the folder changes from the row before.
#include "sprites/SprFileList.h"

#include <array>
#include <cstddef>

#include "core/EntityTypeTable.h"
#include "sprites/SprTypes.h"

namespace {

constexpr bool SameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr std::size_t TextLength(const char* s)
{
    std::size_t n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

// Calls `each(id, name)` for every row of the list but the end row.
template <class Each>
constexpr void ForEachRow(Each each)
{
    const char* folder = nullptr;
    for (const SEntityTypeRow& t : kEntityTypeRows) {
        if (t.file[0] == '\0')
            continue;
        if (folder == nullptr || !SameText(folder, t.folder)) {
            folder = t.folder;
            each(MAX_SPR_SET, folder);
        }
        each(static_cast<uint32_t>(t.number), t.file);
    }
}

constexpr std::size_t RowCount()
{
    std::size_t n = 1;  // the end row
    ForEachRow([&n](uint32_t, const char*) { ++n; });
    return n;
}

// Whether every row has an id and a name that fits it, every set has a
// folder and every set id is below MAX_SPR_SET.
constexpr bool RowsFit()
{
    bool fit = true;
    ForEachRow([&fit](uint32_t id, const char* name) {
        fit = fit && id != 0 && name[0] != '\0' && TextLength(name) < sizeof(SSprFileRow::name);
    });
    for (const SEntityTypeRow& t : kEntityTypeRows)
        fit = fit && (t.file[0] == '\0' || t.folder[0] != '\0') && static_cast<uint32_t>(t.number) < MAX_SPR_SET;
    return fit;
}
static_assert(RowsFit(), "a sprite set of the entity type table does not fit the sprite list");

constexpr std::array<SSprFileRow, RowCount()> MakeRows()
{
    std::array<SSprFileRow, RowCount()> rows{};
    std::size_t i = 0;
    ForEachRow([&rows, &i](uint32_t id, const char* name) {
        SSprFileRow& row = rows[i++];
        row.id = id;
        for (std::size_t c = 0; name[c] != '\0'; ++c)
            row.name[c] = name[c];
    });
    return rows;  // the last row stays the end row, id 0
}

constinit std::array<SSprFileRow, RowCount()> s_rows = MakeRows();

}  // namespace

constinit SSprFileRow* const SPR_FILE_LIST = s_rows.data();
