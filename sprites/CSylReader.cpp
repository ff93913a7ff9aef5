/*
 * Parses a .syl buffer front to back with one cursor: Need checks that bytes remain and Take moves
 * past them. Read checks the header's version word, then reads three layers, the object layer, the
 * main grid and the foreground layer in that order. A section that is not kept is still walked, so
 * the cursor reaches the next one. Kept records come from the arena through Alloc, which remembers
 * the first block. On any fault Read hands that block back and returns false, with the first
 * message in m_error.
 */
#include "sprites/CSylReader.h"

#include <cstring>

#include "core/LittleEndian.h"
#include "sprites/RleRows.h"

using le::F32;
using le::S16;
using le::U16;
using le::U32;

// Zero bytes gives null without marking a failure; any other null also sets m_bFailed, which Read
// checks at the end.
void* CSylReader::Alloc(std::size_t bytes)
{
    if (bytes == 0)
        return nullptr;
    void* p = m_memory != nullptr ? m_memory->Receive(bytes) : nullptr;
    if (p == nullptr) {
        m_bFailed = true;
        return nullptr;
    }
    if (m_pMark == nullptr)
        m_pMark = p;
    return p;
}

// Only the first message is kept, so Error names the earliest fault; returns false so callers can
// write return Fail(...).
bool CSylReader::Fail(const char* why)
{
    if (m_error.empty())
        m_error = why;
    return false;
}

bool CSylReader::ReadTiles(int16_t count, SMapTile** out, bool keep)
{
    *out = nullptr;
    if (count < 0)
        return Fail("negative tile count");
    if (count == 0)
        return true;
    // A whole-count bound in 64 bits, taken before any allocation, so a huge count fails at once;
    // each entry and its data are still checked below.
    if (static_cast<uint64_t>(count) * SYL_TILE > m_n - m_at)
        return Fail("tile count larger than the file");
    SMapTile* tiles = nullptr;
    if (keep) {
        tiles = static_cast<SMapTile*>(Alloc(count * sizeof(SMapTile)));
        if (tiles == nullptr)
            return Fail("no memory for the tiles");
    }
    for (int i = 0; i < count; ++i) {
        if (!Need(SYL_TILE))
            return Fail("a tile entry runs past the end of the file");
        const uint8_t* e = Take(SYL_TILE);
        uint16_t size = U16(e + 4);
        if (!Need(size))
            return Fail("tile data runs past the end of the file");
        const uint8_t* data = Take(size);
        // Unkept tiles are still skipped byte for byte, which keeps the cursor in step.
        if (!keep)
            continue;
        SMapTile& t = tiles[i];
        std::memset(&t, 0, sizeof t);
        t.unused = e[0];
        t.nRows = e[1];
        t.dataSize = size;
        // At least 4 bytes, zero-filled, so the leading word that Rows() skips exists even for
        // shorter data.
        t.pData = static_cast<uint8_t*>(Alloc(size < 4 ? 4 : size));
        if (t.pData == nullptr)
            return Fail("no memory for the tiles");
        std::memset(t.pData, 0, size < 4 ? 4 : size);
        std::memcpy(t.pData, data, size);
        // A tile that fails is kept but flagged; its rows after the 4-byte word must fit
        // MAP_TILE_SIZE pixels. Example: 3 bytes of data always marks it bad.
        t.bad =
            !(size >= 4 && t.nRows <= MAP_TILE_SIZE && RleRows::Check(t.pData + 4, size - 4u, t.nRows, MAP_TILE_SIZE));
    }
    *out = tiles;
    return true;
}

// Header: signed width and height, then a word; 4 bytes per cell follow, so a 100 x 50 grid takes
// 20000 bytes, bounded in 64 bits against what remains.
bool CSylReader::ReadGrid(SMapGrid** out, bool keep)
{
    *out = nullptr;
    if (!Need(SYL_GRID))
        return Fail("a grid header runs past the end of the file");
    const uint8_t* h = Take(SYL_GRID);
    int16_t w = S16(h), ht = S16(h + 2);
    if (w < 0 || ht < 0)
        return Fail("negative grid size");
    uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(ht) * 4;
    if (bytes > m_n - m_at)
        return Fail("grid larger than the file");
    // Taken before the keep test so an unkept grid is still passed over.
    const uint8_t* cells = Take(static_cast<std::size_t>(bytes));
    if (!keep)
        return true;
    auto* g = static_cast<SMapGrid*>(Alloc(sizeof(SMapGrid)));
    if (g == nullptr)
        return Fail("no memory for a grid");
    g->width = w;
    g->height = ht;
    g->unused = U32(h + 4);
    g->pCells = nullptr;
    if (bytes > 0) {
        g->pCells = static_cast<uint32_t*>(Alloc(static_cast<std::size_t>(bytes)));
        if (g->pCells == nullptr)
            return Fail("no memory for a grid");
        // Decoded word by word as little-endian, whatever the host's byte order; a grid with no
        // cells keeps pCells null.
        for (uint64_t i = 0; i < bytes / 4; ++i)
            g->pCells[i] = U32(cells + 4 * i);
    }
    *out = g;
    return true;
}

bool CSylReader::ReadLayer(SMapLayer* out, bool keep)
{
    *out = SMapLayer{};
    if (!Need(SYL_LAYER))
        return Fail("a layer header runs past the end of the file");
    const uint8_t* h = Take(SYL_LAYER);
    SMapLayer layer;
    layer.fSpeed = F32(h);
    layer.nTiles = S16(h + 4);
    if (!ReadTiles(layer.nTiles, &layer.pTiles, keep) || !ReadGrid(&layer.pGrid, keep))
        return false;
    if (keep)
        *out = layer;
    return true;
}

// Header fields sit at offsets 0, 4 and 16 to 22, with 16 bytes at 24. After the tiles come entity
// spawns, A records, passed records and item spawns, then the grid.
bool CSylReader::ReadObjectLayer(SMapArea* out, bool keep)
{
    *out = SMapArea{};
    if (!Need(SYL_AREA))
        return Fail("the object layer header runs past the end of the file");
    const uint8_t* h = Take(SYL_AREA);
    SMapArea a;
    a.fSpeed = F32(h);
    a.nTiles = S16(h + 4);
    a.nRecordsA = U16(h + 16);
    a.nPassed = U16(h + 18);
    a.nItems = U16(h + 20);
    a.nEntities = U16(h + 22);
    std::memcpy(a.passed, h + 24, 16);
    if (!ReadTiles(a.nTiles, &a.pTiles, keep))
        return false;
    if (a.nTiles != 0) {
        // One 64-bit sum of all four lists is checked first, so the Takes below cannot run past
        // the file.
        uint64_t lists =
            static_cast<uint64_t>(a.nEntities) * SYL_SPAWN + static_cast<uint64_t>(a.nRecordsA) * SYL_RECORD_A +
            static_cast<uint64_t>(a.nPassed) * SYL_RECORD_A + static_cast<uint64_t>(a.nItems) * SYL_ITEM_SPAWN;
        if (lists > m_n - m_at)
            return Fail("spawn lists larger than the file");
        const uint8_t* ents = Take(a.nEntities * SYL_SPAWN);
        const uint8_t* recA = Take(a.nRecordsA * SYL_RECORD_A);
        // Each passed record overwrites passed, so only the last one stays.
        for (int i = 0; i < a.nPassed; ++i)
            std::memcpy(a.passed, Take(SYL_RECORD_A), SYL_RECORD_A);
        const uint8_t* items = Take(a.nItems * SYL_ITEM_SPAWN);
        if (keep) {
            if (a.nEntities > 0) {
                a.pEntities = static_cast<SMapSpawn*>(Alloc(a.nEntities * sizeof(SMapSpawn)));
                if (a.pEntities == nullptr)
                    return Fail("no memory for the spawn lists");
                // File bytes go straight into the packed spawn records, whose sizes the static
                // asserts tie to the file record sizes.
                std::memcpy(a.pEntities, ents, a.nEntities * SYL_SPAWN);
            }
            if (a.nRecordsA > 0) {
                a.pRecordsA = static_cast<uint8_t*>(Alloc(a.nRecordsA * SYL_RECORD_A));
                if (a.pRecordsA == nullptr)
                    return Fail("no memory for the spawn lists");
                std::memcpy(a.pRecordsA, recA, a.nRecordsA * SYL_RECORD_A);
            }
            if (a.nItems > 0) {
                a.pItems = static_cast<SMapItemSpawn*>(Alloc(a.nItems * sizeof(SMapItemSpawn)));
                if (a.pItems == nullptr)
                    return Fail("no memory for the spawn lists");
                std::memcpy(a.pItems, items, a.nItems * SYL_ITEM_SPAWN);
            }
        }
    } else {
        // No tiles: the file holds no lists, whatever the counts say.
        a.nRecordsA = a.nPassed = a.nItems = a.nEntities = 0;
    }
    if (!ReadGrid(&a.pGrid, keep))
        return false;
    if (keep)
        *out = a;
    return true;
}

// The object layer is always kept, the main grid for KEEP_ALL or when keepGrid is set, and the
// other layers only for KEEP_ALL.
bool CSylReader::Read(SMapData* out, Keep keep, bool keepGrid)
{
    *out = SMapData{};
    SMapData d;
    bool all = keep == KEEP_ALL;
    bool ok = false;
    if (!Need(SYL_HEADER))
        Fail("the file is shorter than its header");
    else if (U32(m_p) != SYL_VERSION)
        Fail("the version word is not 2");
    else {
        Take(SYL_HEADER);
        ok = ReadLayer(&d.layers[0], all) && ReadLayer(&d.layers[1], all) && ReadLayer(&d.layers[2], all) &&
             ReadObjectLayer(&d.object, true) && ReadGrid(&d.pGrid, all || keepGrid) && ReadLayer(&d.foreground, all);
    }
    // A failed allocation fails the whole read even when every reader returned true.
    if (ok && m_bFailed)
        ok = Fail("no memory for the map");
    if (!ok) {
        // Giving back the first block frees everything taken after it; *out stays empty.
        if (m_pMark != nullptr)
            m_memory->CONFER(m_pMark);
        m_pMark = nullptr;
        return false;
    }
    *out = d;
    return true;
}
