#pragma once
// The stage world: the main map and its three area maps, the backdrop,
// object and foreground layers, the camera, the enemy waves and the
// collision grid.
#include <cstdint>
#include <string>

#include "core/CGObj.h"
#include "platform/geometry/Rect.h"
#include "sprites/CSylReader.h"
#include "sprites/MapTypes.h"

extern plat::Rect g_rcArea;   // the walkable stretch
extern plat::Rect g_rcWorld;  // the whole map

class CGWorld : public CGObj {
    DECLARE_RTCLASS(CGWorld)

public:
    CGWorld();
    ~CGWorld() override;

    bool Init() override;
    void Draw(int) override;
    void Act() override;
    virtual bool Exit() { return true; }
    virtual void DrawTile(const SMapTile* tile, int left, int top, int right, int bottom);
    virtual void DrawTileClip(const SMapTile* tile, int left, int top, int right, int bottom);

    void ReadMap();
    void ReadAreaMap(SMapArea* area, int index);
    void SpawnArea(int16_t area);
    // Converts the tiles to 555 (to555) or back; only tiles not already in
    // that format are touched.
    void ConvertTiles(bool to555);
    bool TilesAre565() const { return m_bTiles565; }

    // Collision queries (world pixels).
    bool TestCell(int x, int y, int16_t mask) const;
    bool IsOnFloor(int x, int y) const;
    bool GetCellAttr(int x, int y, int unused = 0) const;
    bool GetSideCell(int x, int y, bool right) const;
    int16_t DistToCeiling(int x, int y) const;
    int16_t DistToFloor(int x, int y) const;
    int16_t DistToWall(int x, int y, bool right) const;
    // The collision cell of a point: 0 outside the grid or without one.
    uint32_t CellAt(int x, int y) const;
    // The lowest line a unit walks down to: the camera's bottom, or the
    // collision grid's last line when the grid ends above it (the ground
    // ends there).
    int WalkBottom() const;

    // Queries the game does not use (yet).
    // The negation of IsOnFloor.
    bool IsOffFloor(int x, int y) const;
    // From the column left of x leftwards in y's row, over the cells with
    // MAP_WALL: x - (c + 1) x 32 for the first cell c without it; 0 when the
    // walls reach column 0 or the row is outside the grid.
    int16_t DistPastWallLeft(int x, int y) const;
    // The first MAP_SLOPE cell in rows row + 2 up to row - 2 and, in each,
    // the three columns left of x's (nearest first): the direction from
    // (x, y) to that cell's top right pixel, scaled to the length and
    // truncated.  False (0, 0) when there is none.
    bool SlopeDirLeft(int x, int y, int length, int* dx, int* dy) const;
    // The slope line through the centres of two MAP_SLOPE cells of the 5 x 5
    // cells around (x, y): the nearest one whose centre is at or left of x
    // and the nearest one right of it (the upper one in a column).
    // SlopeLineAt gives the line's y at x; IsUnderSlope whether y is on or
    // below it.  Both false without such a pair.
    bool SlopeLineAt(int x, int y, int* lineY) const;
    bool IsUnderSlope(int x, int y) const;

    // Draws one tile-layer cell at screen position (x, y): nothing for an
    // index that names no tile or a tile that failed its check.
    void DrawCell(const SMapTile* tiles, int16_t nTiles, uint32_t index, int x, int y);
    // Draws a layer's cells overlapping a window, the window's corner at the
    // screen's top-left.
    void DrawLayerWindow(const SMapGrid* grid, const SMapTile* tiles, int16_t nTiles, const plat::Rect& window);
    // A backdrop: wraps its grid horizontally as often as the window needs.
    void DrawBackdrop(int layer);
    // Whether a layer has cells to draw.
    static bool LayerDraws(const SMapGrid* grid, int16_t nTiles);
    // Clears the canvas inside the clip rectangle to black.
    static void ClearCanvas();
    // The map's last load fault ("" when it loaded or was missing).  Init
    // also shows it in a box named after the file, once per file in the run.
    const std::string& LoadError() const { return m_LoadError; }
    // Forgets which map files have shown their box or were missing (tests).
    static void ForgetReports();

    plat::Rect m_rcLayer1{0, 0, 640, 480};
    plat::Rect m_rcLayer3{0, 0, 640, 480};
    plat::Rect m_rcCameraWin{0, 0, 640, 480};
    plat::Rect m_rcForeWin{0, 0, 640, 480};
    plat::Rect m_rcLayer2{0, 0, 640, 480};
    float m_fSpeed[5] = {};
    float m_fLayer1Pos = 0;
    SMapLayer m_Layers[3];
    SMapArea m_Object;
    SMapArea m_Areas[3];
    SMapLayer m_Foreground;
    SMapGrid* m_pGrid = nullptr;

    // Where a spawn may stand, inclusive: across the object layer's width
    // and from the world's top down to the ground's lowest line.
    plat::Rect SpawnBounds() const;

    // The width of the walkable stretch each area adds.
    static constexpr int AREA_SPAN = 1000;
    static constexpr int SCREEN_LINES = 480;

protected:
    void SpawnList(const SMapArea& area, int dx);
    // Drops the spawns of a list (its x counted from dx) that lie outside
    // SpawnBounds; any there is damage of the file.  False when it dropped.
    bool KeepSpawnsInside(SMapArea* area, int dx, const std::string& path);
    // Notes a fault of the map file, shown once in the run while Init reads.
    void Damaged(const std::string& path, const std::string& why);
    bool LoadFile(const std::string& name, SMapData* out, CSylReader::Keep keep, bool keepGrid);
    plat::Rect* LayerWindow(int layer);
    // The cell at column c, row r: 0 outside the grid.
    uint32_t CellOf(int c, int r) const;

    bool m_bTiles565 = true;
    bool m_bReportDamage = false;  // while Init reads the maps
    std::string m_LoadError;
};

extern CGWorld* g_pWorld;
