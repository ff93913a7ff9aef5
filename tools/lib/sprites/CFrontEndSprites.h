#pragma once
// The sprite files of the loading, title and options scenes, made by our
// own code: a night street behind a title logo, the two heroes as figures,
// menu items and option rows written in outline fonts, with exactly the
// animations, sequences and frame counts the scenes use.
#include <cstdint>
#include <string>
#include <vector>

class CFrontEndSprites {
public:
    // "SPR\EIF\Loading.spr": animation 0, the loading picture.
    static std::vector<uint8_t> Loading();
    // "SPR\EIF\Main.spr": 0 background, 1 title (plays once), 2-5 the menu
    // items (frames normal, selected, confirmed), 6-9 the figures'
    // reactions, 10 and 11 their idle loops, 12 the confirmation flash.
    static std::vector<uint8_t> Main();
    // "SPR\EIF\Option.spr": 0 background; 1-5 the rows, each picture a
    // sequence pair (normal, current).
    static std::vector<uint8_t> Option();

    // Frames of the title and of each reaction (the reactions show the
    // frames the title waits for).
    static constexpr int TITLE_FRAMES = 8;
    static constexpr int REACTION_FRAMES = 8;
    static constexpr int FLASH_FRAMES = 6;
};
