#pragma once
// Writes .syl stage maps by our own code: three backdrop layers, the object
// layer with its spawn lists, the collision grid and the foreground.
#include <cstdint>
#include <vector>

#include "tools/lib/art/CRlePicture.h"

class CSylBuilder {
public:
    struct Tile {
        uint8_t rows = 0;
        std::vector<uint8_t> data;  // unused word, then the rows
    };
    struct Grid {
        int16_t width = 0, height = 0;
        std::vector<uint32_t> cells;
        void Resize(int w, int h, uint32_t fill = 0)
        {
            width = static_cast<int16_t>(w);
            height = static_cast<int16_t>(h);
            cells.assign(static_cast<std::size_t>(w) * h, fill);
        }
        uint32_t& At(int c, int r) { return cells[static_cast<std::size_t>(r) * width + c]; }
    };
    struct Layer {
        float speed = 0;
        std::vector<Tile> tiles;
        Grid grid;
    };
    struct Spawn {
        uint32_t type;
        int32_t x, y;
        uint8_t ambush = 0;
    };
    struct ItemSpawn {
        uint32_t type;
        int32_t x, y;
    };
    struct ObjectLayer : Layer {
        std::vector<Spawn> entities;
        std::vector<ItemSpawn> items;
        uint16_t recordsA = 0;
        uint16_t passed = 0;
    };

    // A 64-pixel-wide tile from a picture (at most 64 rows).
    static Tile MakeTile(const CRlePicture& pic);

    uint32_t version = 2;
    Layer layers[3];
    ObjectLayer object;
    Grid grid;
    Layer foreground;

    std::vector<uint8_t> Build() const;
};
