#pragma once
// The message record entities send each other (and the mission scene and
// the in-game interface).  A sender clears it, sets the id and the fields
// the message uses, and passes it by pointer.  A unit's state number is the
// id of the message that started the state.
#include <cstdint>

class CIEntity;

struct SMessage {
    int32_t m_nMsg;       // message id
    uint8_t m_bFlag;      // 1 when an animation ended (OnActionEnd)
    CIEntity* m_pSender;  // attacker, struck entity, item or ornament; may be null
    int16_t m_nValue;     // damage points
    uint16_t m_wArg;      // key state, facing, random coin or player index
    uint8_t m_bFreeze;    // stage cleared: freeze the entities
    uint32_t m_dwScore;
    int32_t m_nParam;  // percent of an item heal
};

// Message ids.  Ids not listed (5, 34, 36, 38, 51, 53, 54, 56, 57, 61, 62)
// are not used; nothing sends 33, 35 or 37.
enum : int32_t {
    MSG_APPEAR = 1,
    MSG_STAND = 2,
    MSG_FACE_LEFT = 3,
    MSG_FACE_RIGHT = 4,
    MSG_MOVE = 6,
    MSG_MOVE_UP = 7,
    MSG_MOVE_DOWN = 8,
    MSG_MOVE_LEFT = 9,
    MSG_MOVE_RIGHT = 10,
    MSG_MOVE_UP_LEFT = 11,
    MSG_MOVE_DOWN_LEFT = 12,
    MSG_MOVE_UP_RIGHT = 13,
    MSG_MOVE_DOWN_RIGHT = 14,
    MSG_MOVE_D6_RIGHT = 15,
    MSG_MOVE_D6_LEFT = 16,
    MSG_MOVE_D7_RIGHT = 17,
    MSG_MOVE_D5_RIGHT = 18,
    MSG_MOVE_D7_LEFT = 19,
    MSG_MOVE_D5_LEFT = 20,
    MSG_RUN = 21,
    MSG_STAND_UP = 22,
    MSG_JUMP = 23,
    MSG_JUMP_MOVE = 24,
    MSG_ATTACK_N1 = 25,
    MSG_ATTACK_N2 = 26,
    MSG_ATTACK_S1 = 27,
    MSG_ATTACK_S2 = 28,
    MSG_ATTACK_JA1 = 29,
    MSG_ATTACK_JA2 = 30,
    MSG_ATTACK_DA = 31,
    MSG_ATTACK_CA = 32,
    MSG_ATTACK_END = 33,  // no sender; its end is treated like an attack's
    MSG_KEY = 39,         // MSG_KEY + button (BTN_LEFT .. BTN_B)
    MSG_KEY_LEFT = 39,
    MSG_KEY_RIGHT = 40,
    MSG_KEY_UP = 41,
    MSG_KEY_DOWN = 42,  // to the mission scene: the skip request
    MSG_KEY_A = 43,
    MSG_KEY_B = 44,
    MSG_DAMAGE_N1 = 45,
    MSG_DAMAGE_N2 = 46,
    MSG_DAMAGE_D = 47,
    MSG_DAMAGE_SD1 = 48,
    MSG_DAMAGE_SD2 = 49,
    MSG_GUARD = 50,
    MSG_REMOVE = 52,
    MSG_VICTORY = 55,
    MSG_DYING = 58,
    MSG_HOLD = 59,
    MSG_HIT_CONFIRM = 60,
    MSG_ITEM_HEAL = 63,
    MSG_ADD_SCORE = 64,
};

// Damage types of an attack entry.
enum : int { DAMAGE_N1 = 1, DAMAGE_N2 = 2, DAMAGE_D = 3 };
