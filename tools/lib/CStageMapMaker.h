#pragma once
// Placeholder stage maps made by our own code: backdrops, an object layer
// with gridded tiles and area signs, a collision grid with floors, walls
// and slopes, a foreground, and the spawn waves of each area.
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
};
