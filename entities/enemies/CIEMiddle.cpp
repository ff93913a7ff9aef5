/*
 * Middle-enemy behaviour: construction loads a kind-specific pattern at the stage difficulty, and
 * each step, message and action end goes through the shared pattern-enemy helpers, with the floor
 * line clamped first.
 */
#include "entities/enemies/CIEMiddle.h"

#include <cstring>

#include "sprites/ActionName.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEMiddle, CIEnemy)

CIEMiddle::CIEMiddle() { m_dwFlags |= EF_MIDDLE; }

void CIEMiddle::LoadPattern(const char* name, int kind)
{
    char buffer[260] = {};
    std::strncpy(buffer, name, sizeof buffer - 1);
    // With no stage the difficulty falls back to 1.
    m_Pattern.Load(buffer, kind, g_pStage != nullptr ? g_pStage->Difficulty() : 1);
}

void CIEMiddle::Init(uint32_t param)
{
    CIEnemy::Init(param);
    SetAction(ACT_MoveN, 0);
}

void CIEMiddle::Act()
{
    // A floor line above the limit is put on it; being still at or above the limit, the idle
    // pattern step then walks the enemy down.
    if (m_fFloorY <= ENEMY_FLOOR_LIMIT)
        m_fFloorY = ENEMY_FLOOR_LIMIT;
    PatternEnemyAct(*this, m_Pattern, m_State);
}

void CIEMiddle::Draw(uint32_t mode)
{
    if (!m_bAmbush)
        CIEnemy::Draw(mode);
}

void CIEMiddle::OnMessage(SMessage* msg) { PatternEnemyMessage(*this, m_Pattern, m_State, msg); }

void CIEMiddle::OnActionEnd(SMessage* msg) { PatternEnemyActionEnd(*this, m_State, msg); }
