#pragma once
// A pick-up item lying on the ground: food heals, treasure scores.  A hero
// whose body meets the item's while it starts "Attack-N1" (state 25) picks
// it up.  Its animation index decides its value.
#include <cstdint>

#include "entities/CIEntity.h"

class CIItem : public CIEntity {
    DECLARE_RTCLASS(CIItem)

public:
    enum : uint16_t { KIND_FOOD = 0, KIND_TREASURE = 1 };

    // EF_ITEM and EF_DEPTH_SORTED; the handle at the front of the item list.
    CIItem();
    ~CIItem() override;

    // The kind; the body plays animation index kind; the floor line := y.
    void Init(uint32_t kind) override;
    // The animation step, then the pick-up test.
    void Act() override;
    void Draw(uint32_t mode) override;
    // MSG_REMOVE deletes the item; everything else is ignored.
    void OnMessage(SMessage* msg) override;

    // Percent healed by a food animation, points of a treasure animation
    // (0 for another animation).
    static int HealPercent(int anim);
    static int TreasurePoints(int anim);

    uint16_t m_nKind = KIND_FOOD;
};
