#pragma once
// The stage maps made by our own code: a street per chapter in three
// backdrop layers (sky, drifting clouds, far skyline) and the object layer
// (buildings, shop fronts, pavement, kerb and road), a collision grid that
// keeps fighters on the pavement and road, and the spawn waves of each area.
#include <cstdint>
#include <string>
#include <vector>

class CStageMapMaker {
public:
    // The map of stage index 0..12 or 19..22, area 0 (main) to 3, difficulty
    // 0..2.
    static std::vector<uint8_t> Make(int stage, int area, int difficulty);
    // Every map file name the stages use, with its stage, area, difficulty.
    struct SName {
        std::string name;
        int stage, area, difficulty;
    };
    static std::vector<SName> AllNames();
    // The boss type of a stage's last area (0 for none) and the chapter of
    // a stage index.
    static uint32_t BossOf(int stage);
    static int ChapterOf(int stage);

    static constexpr int GRID_COLS = 128;  // 32-pixel collision cells
    // The grid ends where the ground does: fighters walk down to line 415,
    // clear of the boss gauges drawn below it (from 418).
    static constexpr int GRID_ROWS = 13;
    // The first walkable line, where the thugs reach a hero too: they keep
    // below line 320, and a blow needs floor lines within 20 pixels.
    static constexpr int WALK_TOP = 320;
    static constexpr int WALK_BOTTOM = GRID_ROWS * 32 - 1;  // the last one
};
