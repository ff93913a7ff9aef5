#pragma once
// The sprite files of the hero and chapter select, made by our own code.
#include <cstdint>
#include <vector>

class CSelectSprites {
public:
    // "SPR\EIF\Select.spr": 0 background; 1 the left hero's panel and 2 the
    // right one's, sequences 0 chosen, 1 chosen and confirmed, 2 the second
    // player's, 3 the second player's confirmed, 4 not chosen; 3 markers,
    // sequences 0 and 1 left (waiting, confirmed), 2 and 3 right.  Panels are
    // whole-screen pictures drawn at the centre.
    static std::vector<uint8_t> Select();
    // "SPR\EIF\savemenu.spr": 0 background; 1-9 the chapter buttons, frame 0
    // normal and 1 selected, each a whole-screen picture with the button at
    // its place; 10 the cursor, sequence 0 closing in on a button and 1 its
    // confirmation flash, drawn at the button's centre; 11 the confirmation
    // picture at the centre.
    static std::vector<uint8_t> SaveMenu();

    static constexpr int CHAPTERS = 9;
    static constexpr int CURSOR_FRAMES = 5, FLASH_FRAMES = 4, CONFIRM_FRAMES = 4;
    static constexpr int BUTTON_W = 92, BUTTON_H = 150;
};
