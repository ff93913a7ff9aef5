#pragma once
// Records of a loaded stage map (.syl).  Pointer words of the file records
// are native pointers here, filled at load time.
#include <cstdint>

constexpr uint32_t MAP_FLOOR = 1;
constexpr uint32_t MAP_WALL = 2;
constexpr uint32_t MAP_SLOPE = 4;

constexpr int MAP_TILE_SIZE = 64;  // tile-layer cells
constexpr int MAP_CELL_SIZE = 32;  // collision cells

// File record sizes.
constexpr uint32_t SYL_HEADER = 88;
constexpr uint32_t SYL_LAYER = 16;
constexpr uint32_t SYL_TILE = 12;
constexpr uint32_t SYL_GRID = 12;
constexpr uint32_t SYL_AREA = 52;
constexpr uint32_t SYL_SPAWN = 28;
constexpr uint32_t SYL_ITEM_SPAWN = 16;
constexpr uint32_t SYL_RECORD_A = 16;
constexpr uint32_t SYL_VERSION = 2;

struct SMapTile {
    uint8_t unused;
    uint8_t nRows;
    uint16_t pad;
    uint16_t dataSize;
    uint8_t bad;  // failed its check at load: drawn as empty
    uint8_t pad2;
    uint8_t* pData;  // unused word, then nRows run-length rows

    const uint8_t* Rows() const { return pData + 4; }
};

struct SMapGrid {
    int16_t width;   // cells
    int16_t height;  // cells
    uint32_t unused;
    uint32_t* pCells;  // width x height, row by row

    uint32_t At(int col, int row) const { return pCells[static_cast<int32_t>(width) * row + col]; }
};

struct SMapLayer {
    float fSpeed = 0;
    int16_t nTiles = 0;
    SMapGrid* pGrid = nullptr;
    SMapTile* pTiles = nullptr;
};

#pragma pack(push, 1)
struct SMapSpawn {
    uint32_t type;
    int32_t x;
    int32_t y;
    uint8_t unused[3];
    uint8_t ambush;
    uint8_t spare;
    uint8_t rest[11];
};
static_assert(sizeof(SMapSpawn) == SYL_SPAWN);

struct SMapItemSpawn {
    uint32_t type;
    int32_t x;
    int32_t y;
    uint32_t unused;
};
static_assert(sizeof(SMapItemSpawn) == SYL_ITEM_SPAWN);
#pragma pack(pop)

struct SMapArea {
    float fSpeed = 0;
    int16_t nTiles = 0;
    SMapGrid* pGrid = nullptr;
    SMapTile* pTiles = nullptr;
    uint16_t nRecordsA = 0;
    uint16_t nPassed = 0;
    uint16_t nItems = 0;
    uint16_t nEntities = 0;
    uint8_t passed[16] = {};  // each passed-over record in turn
    uint8_t* pRecordsA = nullptr;
    SMapItemSpawn* pItems = nullptr;
    SMapSpawn* pEntities = nullptr;
};
