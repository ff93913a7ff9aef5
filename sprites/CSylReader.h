#pragma once
// Reads a stage map (.syl) from a byte buffer into map records taken from
// the scene stack arena.  Every count and size is checked against the bytes
// that remain; tiles are checked like sprite images.  On any fault nothing
// is kept: the arena is given back to where it stood and the records are
// left empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/BlockMemory.h"
#include "sprites/MapTypes.h"

struct SMapData {
    SMapLayer layers[3];
    SMapArea object;
    SMapGrid* pGrid = nullptr;
    SMapLayer foreground;
};

class CSylReader {
public:
    enum Keep {
        KEEP_ALL,   // main map: every layer, the object layer and the grid
        KEEP_AREA,  // area map: the object layer, and the grid when wanted
    };

    CSylReader(const uint8_t* p, std::size_t n, BlockMemory* memory) : m_p(p), m_n(n), m_memory(memory) {}

    // keepGrid applies to KEEP_AREA.  False on a damaged file (see Error).
    bool Read(SMapData* out, Keep keep, bool keepGrid);
    const std::string& Error() const { return m_error; }

private:
    bool Need(std::size_t bytes) const { return m_n - m_at >= bytes; }
    const uint8_t* Take(std::size_t bytes)
    {
        const uint8_t* p = m_p + m_at;
        m_at += bytes;
        return p;
    }
    void* Alloc(std::size_t bytes);
    bool Fail(const char* why);
    bool ReadTiles(int16_t count, SMapTile** out, bool keep);
    bool ReadGrid(SMapGrid** out, bool keep);
    bool ReadLayer(SMapLayer* out, bool keep);
    bool ReadObjectLayer(SMapArea* out, bool keep);

    const uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_at = 0;
    BlockMemory* m_memory;
    void* m_pMark = nullptr;  // first block taken: giving it back frees the rest
    bool m_bFailed = false;
    std::string m_error;
};
