/*
 * Loads a stage's main map and three area maps from the pack file, drops spawns outside the
 * playable bounds, and then serves the loaded grids to drawing and collision queries. Init reads
 * every map while damage reporting is on, sets the world, area and camera rectangles, and spawns
 * the main map's list. SpawnArea later spawns an area's list as the walkable stretch grows by
 * AREA_SPAN. Act moves the camera after the players and scrolls the backdrop windows, which Draw
 * then paints back to front around the entities and interface. The collision queries all read
 * m_pGrid: the main map's grid, or the first area map's when the main map gave none.
 */
#include "sprites/CGWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/CClassRegistry.h"
#include "core/CDataFileLog.h"
#include "core/CMemory.h"
#include "core/FloatToInt.h"
#include "core/GamePackFiles.h"
#include "core/RuntimeClass.h"
#include "sprites/CGSprManager.h"
#include "sprites/IGameLinks.h"
#include "sprites/RleRows.h"
#include "sprites/SprBlit.h"

IMPLEMENT_RTCLASS(CGWorld, CGObj)

CGWorld* g_pWorld = nullptr;
// The walkable stretch starts as the first AREA_SPAN pixels; SpawnArea widens its right edge and
// Act moves its left edge forward.
plat::Rect g_rcArea = {0, 0, 1000, 480};
// Init sets the width from the object grid; it stays 0 until then.
plat::Rect g_rcWorld = {0, 0, 0, 480};

namespace {
// Division rounding toward negative infinity for positive b: FloorDiv(-1, 32) is -((1 + 31) / 32)
// = -1, where plain / gives 0, so a window left of 0 maps to the column that covers it.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Remainder kept in [0, b) for positive b: Mod(-1, 5) is -1 + 5 = 4, so a negative column wraps to
// the grid's last one.
int Mod(int a, int b)
{
    int m = a % b;
    return m < 0 ? m + b : m;
}
}  // namespace

// The most recently constructed world becomes g_pWorld.
CGWorld::CGWorld() { g_pWorld = this; }

// g_pWorld is cleared only if it still points here, so destroying an older world after a newer one
// was built leaves the newer one registered.
CGWorld::~CGWorld()
{
    g_rcCamera = {0, 0, 0, 0};
    if (g_pWorld == this)
        g_pWorld = nullptr;
}

namespace {

// The map files of this run that have shown their damage box or that the
// pack lacked: every start of a stage reads its maps again.
CDataFileLog g_MapFiles;

}  // namespace

void CGWorld::ForgetReports() { g_MapFiles.Forget(); }

// *out is reset first, so a failed load leaves an empty SMapData. A map the pack lacks returns
// false with no damage note; a failed read or parse returns false through Damaged.
bool CGWorld::LoadFile(const std::string& name, SMapData* out, CSylReader::Keep keep, bool keepGrid)
{
    *out = SMapData{};
    IFileManager* pack = g_pPackFile;
    const std::string path = "map\\" + name;
    // A missing map is said by the pack, once in the run.
    const int id = g_MapFiles.OpenRead(pack, path.c_str());
    if (id == -1)
        return false;
    uint32_t size = pack->GetFileSize(id, nullptr);
    std::vector<uint8_t> bytes;
    std::string why;
    // Oversized files are refused before any buffer is allocated.
    if (size > 0x7FFFFFFF) {
        why = "file too large";
    } else {
        bytes.resize(size);
        uint32_t got = 0;
        // An empty file skips the read and reaches the parser with a zero-length buffer; a failed
        // read, or one returning fewer bytes, counts as short.
        if (size > 0 && (!pack->ReadFile(id, bytes.data(), size, &got) || got != size))
            why = "short read";
    }
    // Closed on every path once OpenRead succeeded, before parsing.
    pack->CloseFile(id);
    if (why.empty()) {
        CSylReader reader(bytes.data(), bytes.size(), &g_BlockMemory);
        if (reader.Read(out, keep, keepGrid))
            return true;
        why = reader.Error();
    }
    Damaged(path, why);
    return false;
}

// m_LoadError is set on every fault, but the report through g_MapFiles happens only while
// m_bReportDamage is on, which Init sets around its reads.
void CGWorld::Damaged(const std::string& path, const std::string& why)
{
    m_LoadError = why;
    // The stage goes on without what the file holds, and the run does not
    // end as a success.
    if (m_bReportDamage)
        g_MapFiles.ReportDamage(path, why);
}

plat::Rect CGWorld::SpawnBounds() const
{
    // Across the object layer; a stage whose main map gave none spans the
    // walkable stretch of its four areas.
    const SMapGrid* o = m_Object.pGrid;
    const int width = o != nullptr && o->width > 0 ? o->width * MAP_TILE_SIZE : AREA_SPAN * 4;
    // Down to the ground's lowest line, as units walk (WalkBottom with the
    // camera on the screen's height).
    int bottom = SCREEN_LINES;
    const SMapGrid* g = m_pGrid;
    if (g != nullptr && g->height > 0 && g->pCells != nullptr && g->height * MAP_CELL_SIZE < SCREEN_LINES)
        bottom = g->height * MAP_CELL_SIZE - 1;
    // Inclusive bounds: right is width - 1.
    return {0, 0, width - 1, bottom};
}

bool CGWorld::KeepSpawnsInside(SMapArea* area, int dx, const std::string& path)
{
    const plat::Rect b = SpawnBounds();
    auto inside = [&](int32_t x, int32_t y) {
        // x is widened to 64 bits before dx is added, so a large file x cannot overflow.
        const int64_t wx = int64_t{x} + dx;
        return wx >= b.left && wx <= b.right && y >= b.top && y <= b.bottom;
    };
    std::string first;
    int outside = 0;
    // Each list keeps its order; what lies outside is dropped.
    auto sift = [&](auto* list, uint16_t* count, const char* kind) {
        // Compacts in place: kept spawns slide down over dropped ones, and *count shrinks to the
        // number kept.
        uint16_t kept = 0;
        for (uint16_t i = 0; list != nullptr && i < *count; ++i) {
            if (inside(list[i].x, list[i].y)) {
                list[kept++] = list[i];
                continue;
            }
            // Entities are sifted before items, so only the first outside spawn of the two lists
            // together is described; later ones only raise the count.
            if (outside++ == 0)
                first = std::string(kind) + " spawn " + std::to_string(i) + " (type " + std::to_string(list[i].type) +
                        ") at (" + std::to_string(list[i].x) + ", " + std::to_string(list[i].y) + ")";
        }
        *count = kept;
    };
    sift(area->pEntities, &area->nEntities, "entity");
    sift(area->pItems, &area->nItems, "item");
    if (outside == 0)
        return true;
    // In the file's own terms: an area's x counts from the area's start.
    std::string why = first + " lies outside the world (x " + std::to_string(b.left - dx) + " to " +
                      std::to_string(b.right - dx) + ", y " + std::to_string(b.top) + " to " +
                      std::to_string(b.bottom) + ")";
    // With dx 2000 and bounds x 0 to 3999, the message reads x -2000 to 1999; three spawns outside
    // add "with 2 more".
    if (outside > 1)
        why += " with " + std::to_string(outside - 1) + " more";
    Damaged(path, why);
    return false;
}

// Every part is copied even after a failed load, when LoadFile left the data empty, so a missing
// main map clears the layers, object area and grid.
void CGWorld::ReadMap()
{
    m_LoadError.clear();
    SMapData d;
    const std::string name = GameLinks()->MakeMapName(0);
    const bool read = LoadFile(name, &d, CSylReader::KEEP_ALL, true);
    for (int i = 0; i < 3; ++i)
        m_Layers[i] = d.layers[i];
    m_Object = d.object;
    m_pGrid = d.pGrid;
    m_Foreground = d.foreground;
    m_fSpeed[0] = m_Layers[0].fSpeed;
    m_fSpeed[1] = m_Layers[1].fSpeed;
    m_fSpeed[2] = m_Layers[2].fSpeed;
    m_fSpeed[3] = m_Object.fSpeed;
    m_fSpeed[4] = m_Foreground.fSpeed;
    // Freshly read tiles are marked as 565; ConvertTiles relies on this flag to decide whether to
    // convert.
    m_bTiles565 = true;
    // Spawns are checked only after a successful read, and after m_Object and m_pGrid are set,
    // because SpawnBounds reads both; with dx 0 the object area's x is already a world x.
    if (read)
        KeepSpawnsInside(&m_Object, 0, "map\\" + name);
}

void CGWorld::ReadAreaMap(SMapArea* area, int index)
{
    SMapData d;
    // A grid from an area map is adopted only when none is held yet, so the main map's grid takes
    // precedence.
    bool wantGrid = m_pGrid == nullptr;
    const std::string name = GameLinks()->MakeMapName(index);
    if (!LoadFile(name, &d, CSylReader::KEEP_AREA, wantGrid)) {
        *area = SMapArea{};
        return;
    }
    *area = d.object;
    if (wantGrid && d.pGrid != nullptr)
        m_pGrid = d.pGrid;
    // Area n's x counts from AREA_SPAN * n: in area 2, a spawn at x 10 is checked as world x 2010.
    KeepSpawnsInside(area, AREA_SPAN * index, "map\\" + name);
}

void CGWorld::SpawnList(const SMapArea& area, int dx)
{
    for (int i = 0; i < area.nEntities && area.pEntities != nullptr; ++i) {
        const SMapSpawn& s = area.pEntities[i];
        // A type number without a class creates nothing.
        SClassRecord* record = s.type < 0x7FFFFFFF ? GetClassByType(static_cast<int>(s.type)) : nullptr;
        if (record == nullptr)
            continue;
        // x is summed in 64 bits, then converted to float. Entities pass true and their ambush
        // value; items pass false and 0.
        GameLinks()->SpawnEntity(record, static_cast<float>(static_cast<int64_t>(s.x) + dx), static_cast<float>(s.y),
                                 true, s.ambush);
    }
    for (int i = 0; i < area.nItems && area.pItems != nullptr; ++i) {
        const SMapItemSpawn& s = area.pItems[i];
        SClassRecord* record = s.type < 0x7FFFFFFF ? GetClassByType(static_cast<int>(s.type)) : nullptr;
        if (record == nullptr)
            continue;
        GameLinks()->SpawnEntity(record, static_cast<float>(static_cast<int64_t>(s.x) + dx), static_cast<float>(s.y),
                                 false, 0);
    }
}

bool CGWorld::Init()
{
    m_bReportDamage = true;
    // The main map is index 0; areas 1 to 3 fill m_Areas[0] to m_Areas[2].
    ReadMap();
    for (int a = 0; a < 3; ++a)
        ReadAreaMap(&m_Areas[a], a + 1);
    m_bReportDamage = false;
    const SMapGrid* g = m_Object.pGrid;
    int w = g != nullptr ? g->width : 0;
    int h = g != nullptr ? g->height : 0;
    // A missing object grid gives a world width of 0.
    g_rcWorld = {0, 0, w * MAP_TILE_SIZE, 480};
    g_rcArea = {0, 0, 1000, 480};
    // Only the main map's spawns come now; each area's wait for SpawnArea.
    SpawnList(m_Object, 0);
    // The camera's bottom is the object grid's pixel height and its top lies 480 above; left and
    // right stay as they were until Act.
    g_rcCamera.bottom = h * MAP_TILE_SIZE;
    g_rcCamera.top = g_rcCamera.bottom - 480;
    return true;
}

void CGWorld::SpawnArea(int16_t area)
{
    if (area < 1 || area > 3)
        return;
    // Area 1 extends the stretch to 2000. Numbers outside 1 to 3 do nothing, and a second call for
    // the same area spawns its list again.
    g_rcArea.right = AREA_SPAN * (area + 1);
    SpawnList(m_Areas[area - 1], AREA_SPAN * area);
}

void CGWorld::Act()
{
    bool has1 = false, has2 = false;
    float x1 = 0, x2 = 0;
    GameLinks()->GetPlayers(&has1, &x1, &has2, &x2);
    if (has1 || has2) {
        int left, top = 0, right, bottom = 480;
        float centre;
        if (has1 && has2) {
            float lo = x1 < x2 ? x1 : x2;
            // The centre is the left player plus half the distance, truncated and halved in
            // integers: x1 100, x2 205 gives 100 + 105 / 2 = 152.
            centre = lo + static_cast<float>(std::abs(TruncToInt(x1 - x2)) / 2);
        } else {
            centre = has1 ? x1 : x2;
        }
        left = TruncToInt(centre - 320.0f);
        right = left + 640;
        int R = g_rcArea.right;
        int mid = left + (right - left) / 2;
        // Once the view's middle passes 320 pixels into the newest area, the stretch's left edge
        // moves to that area's start, so the camera cannot scroll back behind it: with R 2000, mid
        // 1321 sets left 1000.
        if (R == 2000 && mid > 1320)
            g_rcArea.left = 1000;
        else if (R == 3000 && mid > 2320)
            g_rcArea.left = 2000;
        else if (R == 4000 && mid > 3320)
            g_rcArea.left = 3000;
        // The left edge is clamped first, then the right, so in a stretch narrower than 640 the
        // right edge wins.
        if (left < g_rcArea.left) {
            left = g_rcArea.left;
            right = left + 640;
        }
        if (right > R) {
            right = R;
            left = R - 640;
        }
        // The camera and the object layer's window change only while a player exists; otherwise
        // they keep their last values.
        g_rcCamera = {left, top, right, bottom};
        m_rcCameraWin = g_rcCamera;
    }
    // Layer 1 keeps a float position, so fractional speeds accumulate. Layers 2 and 3 add the
    // speed to their int edges and truncate each frame: 0.5 added to a positive edge truncates
    // back to the same edge.
    m_fLayer1Pos += m_fSpeed[0];
    m_rcLayer1.left = TruncToInt(m_fLayer1Pos);
    m_rcLayer1.right = TruncToInt(m_fLayer1Pos + 640.0f);
    m_rcLayer2.left = TruncToInt(static_cast<float>(m_rcLayer2.left) + m_fSpeed[1]);
    m_rcLayer2.right = TruncToInt(static_cast<float>(m_rcLayer2.right) + m_fSpeed[1]);
    m_rcLayer3.left = TruncToInt(static_cast<float>(m_rcLayer3.left) + m_fSpeed[2]);
    m_rcLayer3.right = TruncToInt(static_cast<float>(m_rcLayer3.right) + m_fSpeed[2]);
}

plat::Rect* CGWorld::LayerWindow(int layer)
{
    // Index 0 maps to m_rcLayer1, 1 to m_rcLayer2, and any other index to m_rcLayer3.
    return layer == 0 ? &m_rcLayer1 : layer == 1 ? &m_rcLayer2 : &m_rcLayer3;
}

void CGWorld::DrawCell(const SMapTile* tiles, int16_t nTiles, uint32_t index, int x, int y)
{
    // The index comes straight from the grid, so it is checked against nTiles here.
    if (tiles == nullptr || nTiles <= 0 || index >= static_cast<uint32_t>(nTiles))
        return;
    const SMapTile* t = &tiles[index];
    if (t->bad)
        return;
    const plat::Rect& c = g_rcClip;
    int r = x + MAP_TILE_SIZE - 1, b = y + MAP_TILE_SIZE - 1;
    // The tile box is inclusive. A tile wholly outside the clip is skipped, one wholly inside
    // takes the unclipped path, and the rest take the clipped one.
    if (r < c.left || b < c.top || x > c.right || y > c.bottom)
        return;
    if (x >= c.left && y >= c.top && r <= c.right && b <= c.bottom)
        DrawTile(t, x, y, r, b);
    else
        DrawTileClip(t, x, y, r, b);
}

void CGWorld::DrawBackdrop(int layer)
{
    const SMapLayer& L = m_Layers[layer];
    const SMapGrid* g = L.pGrid;
    if (L.nTiles == 0 || g == nullptr || g->width <= 0 || g->height <= 0 || g->pCells == nullptr)
        return;
    plat::Rect* win = LayerWindow(layer);
    const int span = g->width * MAP_TILE_SIZE;
    // Once the window's left passes a whole grid width, it is pulled back one span, along with
    // layer 0's float position so Act keeps adding from the wrapped place. The window is also
    // reset to 640 x 480.
    if (win->left >= span) {
        win->left -= span;
        if (layer == 0)
            m_fLayer1Pos -= static_cast<float>(span);
        win->top = 0;
        win->right = win->left + 640;
        win->bottom = 480;
    }
    // At most 8 rows of a backdrop are drawn.
    const int rows = g->height < 8 ? g->height : 8;
    // Columns run from the one holding the window's left until one starts at or past its right;
    // each is wrapped into the grid with Mod, and x is screen-relative.
    for (int c = FloorDiv(win->left, MAP_TILE_SIZE); c * MAP_TILE_SIZE < win->right; ++c) {
        int gc = Mod(c, g->width);
        int x = c * MAP_TILE_SIZE - win->left;
        for (int r = 0; r < rows; ++r)
            DrawCell(L.pTiles, L.nTiles, g->At(gc, r), x, r * MAP_TILE_SIZE);
    }
}

void CGWorld::DrawLayerWindow(const SMapGrid* g, const SMapTile* tiles, int16_t nTiles, const plat::Rect& w)
{
    if (g == nullptr || g->width <= 0 || g->height <= 0 || g->pCells == nullptr)
        return;
    // Cells cover w inclusively and are then clamped to the grid; a window wholly off the grid
    // leaves c0 > c1 or r0 > r1, and nothing is drawn.
    int c0 = FloorDiv(w.left, MAP_TILE_SIZE), c1 = FloorDiv(w.right, MAP_TILE_SIZE);
    int r0 = FloorDiv(w.top, MAP_TILE_SIZE), r1 = FloorDiv(w.bottom, MAP_TILE_SIZE);
    if (c0 < 0)
        c0 = 0;
    if (r0 < 0)
        r0 = 0;
    if (c1 > g->width - 1)
        c1 = g->width - 1;
    if (r1 > g->height - 1)
        r1 = g->height - 1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            DrawCell(tiles, nTiles, g->At(c, r), c * MAP_TILE_SIZE - w.left, r * MAP_TILE_SIZE - w.top);
}

bool CGWorld::LayerDraws(const SMapGrid* grid, int16_t nTiles)
{
    return nTiles > 0 && grid != nullptr && grid->width > 0 && grid->height > 0 && grid->pCells != nullptr;
}

void CGWorld::ClearCanvas()
{
    if (g_pCanvas == nullptr)
        return;
    const plat::Rect& c = g_rcClip;
    // The clip is intersected with the 640 x 480 screen; an empty intersection clears nothing.
    const int left = std::max(c.left, 0), right = std::min(c.right, 639);
    const int top = std::max(c.top, 0), bottom = std::min(c.bottom, 479);
    for (int y = top; y <= bottom && left <= right; ++y)
        std::fill_n(sprblit::CanvasRow(y) + left, right - left + 1, uint16_t{0});
}

void CGWorld::Draw(int)
{
    // Without a backdrop or a street (a map that failed to load) nothing
    // would paint over the last frame, and every moving picture would leave
    // a trail: the frame starts black instead.
    bool painted = m_Object.nTiles > 1 && LayerDraws(m_Object.pGrid, m_Object.nTiles);
    for (const SMapLayer& l : m_Layers)
        painted = painted || LayerDraws(l.pGrid, l.nTiles);
    if (!painted)
        ClearCanvas();
    // Back to front: backdrops, the object layer in the camera window, entities, interface, and
    // finally the foreground over all of them.
    for (int i = 0; i < 3; ++i)
        if (m_Layers[i].nTiles != 0)
            DrawBackdrop(i);
    // The object layer needs more than one tile both to be drawn and to count as painting the
    // frame.
    if (m_Object.nTiles > 1)
        DrawLayerWindow(m_Object.pGrid, m_Object.pTiles, m_Object.nTiles, m_rcCameraWin);
    GameLinks()->DrawEntities();
    GameLinks()->DrawInterface();
    if (m_Foreground.nTiles != 0)
        DrawLayerWindow(m_Foreground.pGrid, m_Foreground.pTiles, m_Foreground.nTiles, m_rcForeWin);
}

void CGWorld::DrawTile(const SMapTile* tile, int left, int top, int right, int bottom)
{
    // Both tile paths hand the tile's rows to WalkRows unmirrored with a plain copy; only the
    // template flag differs.
    sprblit::WalkRows<false>(tile->Rows(), tile->nRows, plat::Rect{left, top, right, bottom}, false, g_rcClip,
                             sprblit::CopyOp{});
}

void CGWorld::DrawTileClip(const SMapTile* tile, int left, int top, int right, int bottom)
{
    // Rows are cut where they actually lie, so a tile of fewer than 64 rows
    // crossing the bottom edge keeps the rows still on screen.
    sprblit::WalkRows<true>(tile->Rows(), tile->nRows, plat::Rect{left, top, right, bottom}, false, g_rcClip,
                            sprblit::CopyOp{});
}

void CGWorld::ConvertTiles(bool to555)
{
    // m_bTiles565 records the current format, so a repeated call with the same direction returns
    // here.
    if (m_bTiles565 == !to555)
        return;
    auto convert = [to555](SMapTile* tiles, int16_t n) {
        for (int i = 0; i < n && tiles != nullptr; ++i)
            if (!tiles[i].bad)
                RleRows::Convert(tiles[i].pData + 4, tiles[i].nRows, to555);
    };
    for (SMapLayer& l : m_Layers)
        convert(l.pTiles, l.nTiles);
    convert(m_Object.pTiles, m_Object.nTiles);
    convert(m_Foreground.pTiles, m_Foreground.nTiles);
    m_bTiles565 = !to555;
}

uint32_t CGWorld::CellAt(int x, int y) const
{
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr)
        return 0;
    // Division truncates toward zero, so an x just left of 0 (above -MAP_CELL_SIZE) still lands in
    // column 0.
    int c = x / MAP_CELL_SIZE, r = y / MAP_CELL_SIZE;
    if (c < 0 || r < 0 || c >= g->width || r >= g->height)
        return 0;
    return g->At(c, r);
}

int CGWorld::WalkBottom() const
{
    const SMapGrid* g = m_pGrid;
    const int camera = g_rcCamera.bottom;
    if (g == nullptr || g->height <= 0 || g->pCells == nullptr)
        return camera;
    const int end = g->height * MAP_CELL_SIZE;  // the first line below the grid
    return end < camera ? end - 1 : camera;
}

bool CGWorld::TestCell(int x, int y, int16_t mask) const
{
    // The mask goes through uint16_t first, so a negative mask cannot reach the cell's upper 16
    // bits: -1 tests bits 0 to 15 only.
    return (CellAt(x, y) & static_cast<uint32_t>(static_cast<uint16_t>(mask))) != 0;
}

bool CGWorld::IsOnFloor(int x, int y) const
{
    // y + 1 usually falls in the same, empty cell, so this holds only on a cell's last line
    // directly above a MAP_FLOOR cell; y < 0x7FFFFFFF keeps y + 1 from overflowing.
    return CellAt(x, y) == 0 && y < 0x7FFFFFFF && (CellAt(x, y + 1) & MAP_FLOOR) != 0;
}

// The third argument is ignored; only MAP_WALL is tested.
bool CGWorld::GetCellAttr(int x, int y, int) const { return (CellAt(x, y) & MAP_WALL) != 0; }

bool CGWorld::GetSideCell(int x, int y, bool right) const
{
    // True only when the point's own cell has no wall and the neighbouring column in the same row
    // has one.
    if (CellAt(x, y) & MAP_WALL)
        return false;
    const SMapGrid* g = m_pGrid;
    if (g == nullptr)
        return false;
    int c = x / MAP_CELL_SIZE + (right ? 1 : -1), r = y / MAP_CELL_SIZE;
    if (c < 0 || r < 0 || c >= g->width || r >= g->height || g->pCells == nullptr)
        return false;
    return (g->At(c, r) & MAP_WALL) != 0;
}

int16_t CGWorld::DistToCeiling(int x, int y) const
{
    if (IsOnFloor(x, y))
        return 0;
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr)
        return 0;
    int c = x / MAP_CELL_SIZE, row = y / MAP_CELL_SIZE;
    if (c < 0 || c >= g->width)
        return 0;
    // Scans up from the row above y's (no lower than the grid's last row) for MAP_FLOOR and
    // measures from that cell's bottom line: y 100 with floor at row 1 and 32-pixel cells gives
    // 100 - 63 = 37. 0 also means nothing was found.
    int start = row - 1 < g->height - 1 ? row - 1 : g->height - 1;
    for (int r = start; r >= 0; --r)
        if (g->At(c, r) & MAP_FLOOR)
            return static_cast<int16_t>(y - (r * MAP_CELL_SIZE + 31));
    return 0;
}

int16_t CGWorld::DistToFloor(int x, int y) const
{
    if (IsOnFloor(x, y))
        return 0;
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr)
        return 0;
    int c = x / MAP_CELL_SIZE, row = y / MAP_CELL_SIZE;
    if (c < 0 || c >= g->width)
        return 0;
    // Scans down from the row below y's and measures to the line above the floor cell: y 100 with
    // floor at row 4 and 32-pixel cells gives 128 - 100 - 1 = 27.
    int start = row + 1 > 0 ? row + 1 : 0;
    for (int r = start; r < g->height; ++r)
        if (g->At(c, r) & MAP_FLOOR)
            return static_cast<int16_t>(r * MAP_CELL_SIZE - y - 1);
    return 0;
}

int16_t CGWorld::DistToWall(int x, int y, bool right) const
{
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr)
        return 0;
    int col = x / MAP_CELL_SIZE, r = y / MAP_CELL_SIZE;
    if (r < 0 || r >= g->height)
        return 0;
    // Rightward, the distance runs from x to the wall cell's left edge; leftward, from the cell's
    // right edge at (c + 1) * size. With 32-pixel cells, x 100 and a wall at column 5 on the right
    // give 60.
    if (right) {
        for (int c = col + 1 > 0 ? col + 1 : 0; c < g->width; ++c)
            if (g->At(c, r) & MAP_WALL)
                return static_cast<int16_t>(c * MAP_CELL_SIZE - x);
    } else {
        for (int c = col - 1 < g->width - 1 ? col - 1 : g->width - 1; c >= 0; --c)
            if (g->At(c, r) & MAP_WALL)
                return static_cast<int16_t>(x - (c + 1) * MAP_CELL_SIZE);
    }
    return 0;
}

uint32_t CGWorld::CellOf(int c, int r) const
{
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr || c < 0 || r < 0 || c >= g->width || r >= g->height)
        return 0;
    return g->At(c, r);
}

bool CGWorld::IsOffFloor(int x, int y) const { return !IsOnFloor(x, y); }

int16_t CGWorld::DistPastWallLeft(int x, int y) const
{
    const SMapGrid* g = m_pGrid;
    if (g == nullptr || g->pCells == nullptr)
        return 0;
    const int col = x / MAP_CELL_SIZE, r = y / MAP_CELL_SIZE;
    if (r < 0 || r >= g->height)
        return 0;
    // Columns right of the grid hold no wall: the scan ends at once there.
    for (int c = col - 1; c >= 0; --c)
        if ((CellOf(c, r) & MAP_WALL) == 0)
            return static_cast<int16_t>(x - (c + 1) * MAP_CELL_SIZE);
    return 0;
}

bool CGWorld::SlopeDirLeft(int x, int y, int length, int* dx, int* dy) const
{
    *dx = *dy = 0;
    const int col = x / MAP_CELL_SIZE, row = y / MAP_CELL_SIZE;
    // The first slope cell found ends the search, even when the vector to it is zero.
    for (int r = row + 2; r >= row - 2; --r)
        for (int c = col - 1; c >= col - 3; --c) {
            if ((CellOf(c, r) & MAP_SLOPE) == 0)
                continue;
            const double vx = double(c) * MAP_CELL_SIZE + (MAP_CELL_SIZE - 1) - x;
            const double vy = double(r) * MAP_CELL_SIZE - y;
            const double len = std::sqrt(vx * vx + vy * vy);
            if (len > 0) {
                *dx = static_cast<int>(std::clamp(vx * length / len, -2e9, 2e9));
                *dy = static_cast<int>(std::clamp(vy * length / len, -2e9, 2e9));
            }
            return true;
        }
    return false;
}

bool CGWorld::SlopeLineAt(int x, int y, int* lineY) const
{
    *lineY = 0;
    const int col = x / MAP_CELL_SIZE, row = y / MAP_CELL_SIZE;
    // The upper slope cell of column c among the block's rows, or -1.
    auto slopeRow = [&](int c) {
        for (int r = row - 2; r <= row + 2; ++r)
            if (CellOf(c, r) & MAP_SLOPE)
                return r;
        return -1;
    };
    auto centre = [](int cell) { return int64_t{cell} * MAP_CELL_SIZE + MAP_CELL_SIZE / 2; };
    int leftC = -1, leftR = -1, rightC = -1, rightR = -1;
    // Scanning left to right, leftC ends as the last slope column whose centre is at or left of x,
    // and rightC as the first one right of it.
    for (int c = col - 2; c <= col + 2; ++c) {
        const int r = slopeRow(c);
        if (r < 0)
            continue;
        if (centre(c) <= x) {
            leftC = c;
            leftR = r;
        } else if (rightR < 0) {
            rightC = c;
            rightR = r;
        }
    }
    if (leftR < 0 || rightR < 0)
        return false;
    const int64_t x0 = centre(leftC), y0 = centre(leftR), x1 = centre(rightC), y1 = centre(rightR);
    *lineY = static_cast<int>(y0 + (y1 - y0) * (int64_t{x} - x0) / (x1 - x0));
    return true;
}

bool CGWorld::IsUnderSlope(int x, int y) const
{
    int lineY = 0;
    // y grows downward, so y >= lineY means on or below the line.
    return SlopeLineAt(x, y, &lineY) && y >= lineY;
}
