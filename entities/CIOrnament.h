#pragma once
// Props, townspeople and the thrown weapon; also the class every scene
// sprite type number (75 to 274) is bound to.  The base is a breakable
// prop: it takes the heroes' blows on its durability, plays its break
// animation (index 1) when the durability is gone and leaves the item of
// its type.  Units treat ornaments' body boxes as obstacles.
#include "entities/CIEntity.h"

class CIUnit;

class CIOrnament : public CIEntity {
    DECLARE_RTCLASS(CIOrnament)

public:
    // EF_ORNAMENT; appended to the ornament list; animation 0.
    CIOrnament();
    ~CIOrnament() override;

    // The floor line := y.
    void Init(uint32_t param) override;
    // The breakable step.
    void Act() override;
    // Red once after a blow, otherwise plain.
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage*) override {}

    int32_t m_nDurability = 0;
    uint8_t m_bFlash = 0;   // struck in this step: drawn red once
    uint8_t m_bBroken = 0;  // the break animation runs

protected:
    // The first hero whose current attack boxes meet the prop's body boxes
    // with the floor lines at most 20 apart, while the prop is not flashed.
    CIUnit* FindStriker() const;
    // The power of the hero's current blow (0 without an attack entry);
    // a hero's first attack may go on to its combo.
    static int BlowPower(CIUnit* hero);
    // Not broken: breaks at durability 0, takes a blow.  Broken: the break
    // animation, then the item and the end.
    void BreakableStep();
    // An item of the kind and animation at the prop, with the sound.
    void DropItem(uint32_t kind, uint16_t anim, int sound);
};
