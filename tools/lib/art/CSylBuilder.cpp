/*
 * Serialises a layered stage into one byte buffer: an 88-byte header carrying the version, then
 * each background layer (scroll speed, tiles, cell grid), then the object layer with its tiles and
 * spawn records, its grid, the main grid and the foreground layer. MakeTile turns a picture into a
 * tile, and the helpers write every record with least-significant-byte-first integers.
 */
#include "tools/lib/art/CSylBuilder.h"

#include <cstring>

namespace {
void SylPut16(std::vector<uint8_t>& o, int v)
{
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void SylPut32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void SylPutF(std::vector<uint8_t>& o, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    SylPut32(o, u);
}
// Each tile is a 12-byte header, then its data: a zero byte, the row count, a zero, the data
// length, then six more zero bytes.
void PutTiles(std::vector<uint8_t>& o, const std::vector<CSylBuilder::Tile>& tiles)
{
    for (const CSylBuilder::Tile& t : tiles) {
        o.push_back(0);
        o.push_back(t.rows);
        SylPut16(o, 0);
        SylPut16(o, static_cast<int>(t.data.size()));
        SylPut16(o, 0);
        SylPut32(o, 0);
        o.insert(o.end(), t.data.begin(), t.data.end());
    }
}
// A grid is its width and height, 8 zero bytes, then each cell as a 32-bit value, in the vector's
// order.
void PutGrid(std::vector<uint8_t>& o, const CSylBuilder::Grid& g)
{
    SylPut16(o, g.width);
    SylPut16(o, g.height);
    SylPut32(o, 0);
    SylPut32(o, 0);
    for (uint32_t c : g.cells)
        SylPut32(o, c);
}
// A layer writes its speed, its tile count, 10 zero bytes, its tiles and then its grid.
void PutLayer(std::vector<uint8_t>& o, const CSylBuilder::Layer& l)
{
    SylPutF(o, l.speed);
    SylPut16(o, static_cast<int>(l.tiles.size()));
    SylPut16(o, 0);
    SylPut32(o, 0);
    SylPut32(o, 0);
    PutTiles(o, l.tiles);
    PutGrid(o, l.grid);
}
}  // namespace

// The tile data starts with four zero bytes ahead of the encoded rows. The height is stored in one
// byte.
CSylBuilder::Tile CSylBuilder::MakeTile(const CRlePicture& pic)
{
    Tile t;
    t.rows = static_cast<uint8_t>(pic.Height());
    t.data = {0, 0, 0, 0};
    std::vector<uint8_t> rows = pic.EncodeRows();
    t.data.insert(t.data.end(), rows.begin(), rows.end());
    return t;
}

std::vector<uint8_t> CSylBuilder::Build() const
{
    // The 88-byte header: the version, the rest zero.
    std::vector<uint8_t> o(88, 0);
    // The version goes into the first four bytes, low byte first.
    for (int i = 0; i < 4; ++i)
        o[i] = static_cast<uint8_t>(version >> (8 * i));
    for (const Layer& l : layers)
        PutLayer(o, l);
    const ObjectLayer& a = object;
    SylPutF(o, a.speed);
    SylPut16(o, static_cast<int>(a.tiles.size()));
    SylPut16(o, 0);
    SylPut32(o, 0);
    SylPut32(o, 0);
    SylPut16(o, a.recordsA);
    SylPut16(o, a.passed);
    SylPut16(o, static_cast<int>(a.items.size()));
    SylPut16(o, static_cast<int>(a.entities.size()));
    // The 28 zero bytes complete the object layer's header.
    for (int i = 0; i < 16 + 12; ++i)
        o.push_back(0);
    // When the object layer has no tiles, its header still carries the entity, item and record
    // counts, but none of those records is written.
    if (!a.tiles.empty()) {
        PutTiles(o, a.tiles);
        for (const Spawn& s : a.entities) {
            SylPut32(o, s.type);
            SylPut32(o, static_cast<uint32_t>(s.x));
            SylPut32(o, static_cast<uint32_t>(s.y));
            o.push_back(0);
            o.push_back(0);
            o.push_back(0);
            o.push_back(s.ambush);
            for (int i = 0; i < 12; ++i)
                o.push_back(0);
        }
        // Each A record and each passed record takes 16 bytes, filled with counting values that
        // wrap at 256 through the byte cast.
        for (int i = 0; i < a.recordsA * 16; ++i)
            o.push_back(static_cast<uint8_t>(i));
        for (int i = 0; i < a.passed * 16; ++i)
            o.push_back(static_cast<uint8_t>(0xA0 + i));
        for (const ItemSpawn& s : a.items) {
            SylPut32(o, s.type);
            SylPut32(o, static_cast<uint32_t>(s.x));
            SylPut32(o, static_cast<uint32_t>(s.y));
            SylPut32(o, 0);
        }
    }
    // The object grid comes before the main grid, and the foreground layer ends the file.
    PutGrid(o, a.grid);
    PutGrid(o, grid);
    PutLayer(o, foreground);
    return o;
}
