#pragma once
// The base of every opponent: common thugs, middle enemies and bosses.  It
// files itself in the stage's enemy list (newest first), remembers where it
// was placed, takes the heroes' blows (and, unless a boss, the ornaments')
// after each movement, and plays attacks sequence by sequence: a sequence
// is followed by the next only when its blow landed or the attack asked for
// every sequence.  What the enemy decides to do is its subclass's matter;
// it acts only by sending itself messages.
#include <cstdint>

#include "entities/units/CIUnit.h"

class CIEnemy : public CIUnit {
    DECLARE_RTCLASS(CIEnemy)

public:
    // EF_ENEMY; the handle at the front of the enemy list.
    CIEnemy();
    ~CIEnemy() override;

    // The unit's set-up (a boss shows its gauge); m_fZ := x, floor := y.
    void Init(uint32_t param) override;
    // The unit's step, then the hit tests against the heroes and (unless a
    // boss) the ornaments.
    void Act() override;
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;

    void SetFollowUp(bool on) { m_bFollowUp = on ? 1 : 0; }
    // Ornaments whose attack boxes meet the boxes knock the enemy down
    // (power 20), each attack animation and sequence of an ornament once
    // until the enemy's current action ends.
    void TakeOrnamentHits(int count, const SSprBox* boxes, const CHandleList& list);

    uint8_t m_bHitLanded = 0;  // a blow of the current sequence landed
    uint8_t m_bFollowUp = 0;   // play every sequence of the attack
    // The ornament that struck last (by handle), its sequence and animation.
    HENTITY m_hLastOrnament = 0;
    int32_t m_nLastOrnamentSeq = -1, m_nLastOrnamentAnim = -1;

private:
    void ForgetOrnament();
};
