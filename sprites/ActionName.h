#pragma once
// Action names: the animations of a sprite file are named, and units choose
// them by action number (row of ACTION_NAME).
#include <cstddef>
#include <cstdint>

enum : uint16_t {
    ACT_Stand = 1,
    ACT_StandUp,
    ACT_MoveN,
    ACT_MoveD,
    ACT_JumpN,
    ACT_JumpM,
    ACT_AttackN1,
    ACT_AttackN2,
    ACT_AttackS1,
    ACT_AttackS2,
    ACT_AttackDA,
    ACT_AttackCA,
    ACT_AttackJA1,
    ACT_AttackJA2,
    ACT_DamageN1,
    ACT_DamageN2,
    ACT_DamageD,
    ACT_DamageSD1,
    ACT_DamageSD2,
    ACT_Guard,
    ACT_Victory,
    ACT_Die,
    ACT_Effect,
    ACT_Weapon,
    ACT_Appear,
    ACT_Hold,
    ACT_Shadow,
};

constexpr int ACTION_NAME_COUNT = 28;
extern const char ACTION_NAME[ACTION_NAME_COUNT][40];

// Action number 1..27 of a name (ASCII case ignored), 0 when the name is
// none of them.  At most maxLen bytes of name are read.
uint16_t GetActionId(const char* name, std::size_t maxLen = 40);
