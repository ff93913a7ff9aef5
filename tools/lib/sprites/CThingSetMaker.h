#pragma once
// Sprite sets of the things of a stage: breakable props with their break
// animations, the boss's thrown fan, the pick-up items, the hit sparks and
// the small decorative sets.
#include <cstdint>
#include <vector>

class CThingSetMaker {
public:
    // Props ETT_WOODBOX to ETT_TRAINTABLE: animation 0 standing (sequences 0 standing, 1 and 2
    // flying off), animation 1 breaking apart.
    static std::vector<uint8_t> Prop(uint32_t setId);
    // The thrown fan (ETT_QUEN_WEAPON): animation 0, sequences 0..5, frame 0 flying,
    // frame 1 stuck in the ground.
    static std::vector<uint8_t> ThrownFan();
    // Items (ETT_ITEM): animations 0..4 food, 5..8 treasure.
    static std::vector<uint8_t> Items();
    // Hit sparks (ETT_EFFECT_DAMAGE): animations 0..4, drawn glowing (black is clear).
    static std::vector<uint8_t> Sparks();
    // The small sets ETT_FLOWER to ETT_LIGHTNING (petals, star, rock,
    // lightning).
    static std::vector<uint8_t> Decoration(uint32_t setId);

    static constexpr int ITEM_ANIMS = 9;
    static constexpr int SPARK_ANIMS = 5;
    static constexpr int BREAK_FRAMES = 5;
};
