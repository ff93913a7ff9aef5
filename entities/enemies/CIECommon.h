#pragma once
// The common thugs.  Every kind is a class of the table in
// CommonThugTable.cpp that only names its attack-pattern file; all the
// behaviour is here: on each idle logic step the enemy keeps itself inside
// the walkable area, works out where the players are, asks its pattern for
// the next message and sends it to itself.  A thug placed hidden waits unseen until the camera comes near,
// then steps in from behind the players.
#include "ai/CUnitPatternAX.h"
#include "entities/enemies/CIEnemy.h"
#include "entities/enemies/PatternEnemy.h"

class CIECommon : public CIEnemy {
    DECLARE_RTCLASS(CIECommon)

public:
    // EF_COMMON.
    CIECommon();

    void Init(uint32_t param) override { CIEnemy::Init(param); }
    void Act() override;
    // Nothing while hiding.
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;

    CUnitPatternAX m_Pattern;
    SPatternEnemyState m_State;

protected:
    // Reads "AX_DATA\COMMONMOB\<name>" with the stage's difficulty suffix.
    void LoadPattern(const char* name);
};
