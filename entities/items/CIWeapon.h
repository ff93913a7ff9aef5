#pragma once
// A thrown or lying weapon.  The kind exists, but nothing in the game
// creates one: it has no type number.  A confirmed blow removes it.
#include <cstdint>

#include "entities/CIEntity.h"

class CIWeapon : public CIEntity {
    DECLARE_RTCLASS(CIWeapon)

public:
    // EF_WEAPON; the handle at the front of the weapon list; the creator's
    // kind flags from the creation parameter.
    CIWeapon();
    ~CIWeapon() override;

    void Draw(uint32_t mode) override;
    // MSG_HIT_CONFIRM: remove itself.  MSG_REMOVE: delete itself.  The
    // removal effect it would ask for has no class, so none is shown.
    void OnMessage(SMessage* msg) override;

    uint32_t m_dwCreatorFlags = 0;
    int16_t m_nDamage = 0;  // light-hit damage a hero takes from it
    int32_t m_nKept[3] = {27, 36, 10};
};
