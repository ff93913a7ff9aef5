#pragma once
// The message record entities send each other (and the mission scene and
// the in-game interface).  A sender clears it, sets the id and the fields
// the message uses, and passes it by pointer.
#include <cstdint>

class CIEntity;

struct SMessage {
    int32_t m_nMsg;       // message id
    uint8_t m_bFlag;      // 1 when an animation ended (OnActionEnd)
    CIEntity* m_pSender;  // attacker, struck entity, item or ornament
    int16_t m_nValue;     // damage points
    uint16_t m_wArg;      // key state, facing, random coin or player index
    uint8_t m_bFreeze;    // stage cleared: freeze the entities
    uint32_t m_dwScore;
    int32_t m_nParam;  // percent of an item heal
};
