/*
 * Serialises a CSylBuilder map into little-endian bytes. Build writes the version into an 88-byte
 * header, then the backdrop layers, the object layer's header and lists, the object and collision
 * grids, and the foreground layer. Each layer is a 16-byte header followed by its tiles and its
 * grid, and every reserved field is zero.
 */
#include "tools/lib/CSylBuilder.h"

#include <cstring>

namespace {
// Keeps the low 16 bits of v, low byte first.
void Put16(std::vector<uint8_t>& o, int v)
{
    o.push_back(static_cast<uint8_t>(v & 0xFF));
    o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& o, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes the float's raw bits.
void PutF(std::vector<uint8_t>& o, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Put32(o, u);
}
// Each tile is a 12-byte header holding its row count and data size, followed by the data itself.
void PutTiles(std::vector<uint8_t>& o, const std::vector<CSylBuilder::Tile>& tiles)
{
    for (const CSylBuilder::Tile& t : tiles) {
        o.push_back(0);
        o.push_back(t.rows);
        Put16(o, 0);
        Put16(o, static_cast<int>(t.data.size()));
        Put16(o, 0);
        Put32(o, 0);
        o.insert(o.end(), t.data.begin(), t.data.end());
    }
}
void PutGrid(std::vector<uint8_t>& o, const CSylBuilder::Grid& g)
{
    Put16(o, g.width);
    Put16(o, g.height);
    Put32(o, 0);
    Put32(o, 0);
    for (uint32_t c : g.cells)
        Put32(o, c);
}
void PutLayer(std::vector<uint8_t>& o, const CSylBuilder::Layer& l)
{
    PutF(o, l.speed);
    Put16(o, static_cast<int>(l.tiles.size()));
    Put16(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    PutTiles(o, l.tiles);
    PutGrid(o, l.grid);
}
}  // namespace

// The data starts with four zero bytes before the encoded rows, so the size PutTiles writes
// includes them.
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
    std::vector<uint8_t> o;
    Put32(o, version);
    o.resize(88, 0);
    for (const Layer& l : layers)
        PutLayer(o, l);
    const ObjectLayer& a = object;
    PutF(o, a.speed);
    Put16(o, static_cast<int>(a.tiles.size()));
    Put16(o, 0);
    Put32(o, 0);
    Put32(o, 0);
    Put16(o, a.recordsA);
    Put16(o, a.passed);
    Put16(o, static_cast<int>(a.items.size()));
    Put16(o, static_cast<int>(a.entities.size()));
    for (int i = 0; i < 16 + 12; ++i)
        o.push_back(0);
    // The header carries the counts either way, but the lists follow only when the layer has
    // tiles.
    if (!a.tiles.empty()) {
        PutTiles(o, a.tiles);
        // Each entity record is 28 bytes: type, x and y, three zero bytes, the ambush flag, then
        // 12 zeros.
        for (const Spawn& s : a.entities) {
            Put32(o, s.type);
            Put32(o, static_cast<uint32_t>(s.x));
            Put32(o, static_cast<uint32_t>(s.y));
            o.push_back(0);
            o.push_back(0);
            o.push_back(0);
            o.push_back(s.ambush);
            for (int i = 0; i < 12; ++i)
                o.push_back(0);
        }
        // Filler records of 16 bytes each, counting up from 0 and from 0xA0.
        for (int i = 0; i < a.recordsA * 16; ++i)
            o.push_back(static_cast<uint8_t>(i));
        for (int i = 0; i < a.passed * 16; ++i)
            o.push_back(static_cast<uint8_t>(0xA0 + i));
        for (const ItemSpawn& s : a.items) {
            Put32(o, s.type);
            Put32(o, static_cast<uint32_t>(s.x));
            Put32(o, static_cast<uint32_t>(s.y));
            Put32(o, 0);
        }
    }
    PutGrid(o, a.grid);
    PutGrid(o, grid);
    PutLayer(o, foreground);
    return o;
}
