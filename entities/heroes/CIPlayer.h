#pragma once
// A hero driven by a player: the interface's key messages become walking,
// running, jumping and attacking; the normal attack chains its combo, the
// command attack is paid with life; the run record (SPlayerInfo) follows
// life, score and gauge; the boost shows after-images; in the final duel
// the two heroes strike each other (CIPlayerCombat.cpp).
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Exit (the entity's), Act, Draw, OnMessage,
// OnActionEnd, GetParam (the unit's).
#include <cstdint>

#include "entities/units/CIUnit.h"

class CIPlayer : public CIUnit {
    DECLARE_RTCLASS(CIPlayer)

public:
    // EF_PLAYER; the handle in the interface's slot of the player being
    // created and at the end of the player list; facing right; the life
    // carried over from the run record, or the record filled from the
    // parameter row.
    CIPlayer();
    // Leaves the player list and tells the interface the hero is gone (it
    // takes a life and creates the hero again, or marks the player absent).
    ~CIPlayer() override;

    // Body animation 0, sequence 0, frame 0.
    void Init(uint32_t param) override;
    void Act() override;
    // Boost after-images, then the body (blinking white while the duel's
    // rise shield holds).
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;

    // 0 or 1 by the interface slot holding this hero, -1 when neither.
    int GetPlayerIndex() const;
    // The run record of the player index; null when the index is -1.
    SPlayerInfo* GetPlayerRecord() const;
    // The final duel: stage 22 with the stage event's boss mode off.
    static bool InDuel();

    int32_t m_nJumpAttacks = 0;  // forward-jump attacks in this jump
    uint8_t m_bRiseShield = 0;   // duel: getting up, cannot be struck
    int32_t m_nRiseShield = -1;  // steps since the duel's stand-up ended

private:
    bool OnGround() const;
    bool Movable() const;
    void Sound(int brask, int velmaron);
    // Keeps the run record's life in step with the unit's.
    void StoreLife();
    // Adds to the run record's score in 64 bits, clamped to 32.
    void AddScore(int64_t points);
    void NextComboStep();
    void WalkByKeys();

    // Damage, confirmations and the hero-as-victim tests
    // (CIPlayerCombat.cpp).
    void OnHeroDamage(SMessage* msg);
    void OnHitConfirm(SMessage* msg);
    void TakeHeroHits();
    // A hit spark at this hero's x and the y of the attacker's hit point.
    void Spark(const CIEntity* attacker, uint16_t anim, uint8_t facing);
};
