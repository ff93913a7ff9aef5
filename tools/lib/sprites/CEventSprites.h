#pragma once
// "SPR\Event\Iif-2.spr", the pictures of the stage events, made by our own
// code from the story: banner A (0) and banner B (1), the dialogue frame with
// the speaker's face (14, one sequence per speaker), and per stage one
// animation whose sequence 0 is the stage title and whose later sequences are
// the dialogue pages in order.  Every title and page carries a small mark
// "A-S" (animation, sequence) in its lower right corner.
#include <cstdint>
#include <vector>

class CEventSprites {
public:
    static constexpr uint16_t ANIM_BANNER_A = 0, ANIM_BANNER_B = 1, ANIM_FRAME = 14, ANIMS = 20;
    static constexpr int BANNER_A_FRAMES = 6, BANNER_B_FRAMES = 8;
    // Where a page's picture is drawn, and its size.
    static constexpr int PAGE_W = 600, PAGE_H = 88;

    static std::vector<uint8_t> Build();
};
