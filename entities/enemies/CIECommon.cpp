/*
 * Common-thug behaviour: a pattern file is loaded once at construction, then each step, message
 * and action end is routed through the shared pattern-enemy helpers with this object's pattern and
 * state.
 */
#include "entities/enemies/CIECommon.h"

#include <cstring>

IMPLEMENT_RTCLASS_ABSTRACT(CIECommon, CIEnemy)

CIECommon::CIECommon() { m_dwFlags |= EF_COMMON; }

void CIECommon::LoadPattern(const char* name)
{
    char buffer[260] = {};
    // The buffer starts zeroed and at most 259 characters are copied, so a longer name is cut
    // short but always terminated.
    std::strncpy(buffer, name, sizeof buffer - 1);
    // With no stage the difficulty falls back to 1.
    m_Pattern.Load(buffer, g_pStage != nullptr ? g_pStage->Difficulty() : 1);
}

void CIECommon::Act() { PatternEnemyAct(*this, m_Pattern, m_State); }

void CIECommon::Draw(uint32_t mode)
{
    if (!m_bAmbush)
        CIEnemy::Draw(mode);
}

void CIECommon::OnMessage(SMessage* msg) { PatternEnemyMessage(*this, m_Pattern, m_State, msg); }

void CIECommon::OnActionEnd(SMessage* msg) { PatternEnemyActionEnd(*this, m_State, msg); }
