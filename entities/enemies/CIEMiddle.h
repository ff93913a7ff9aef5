#pragma once
// The middle enemies: they decide like the common thugs, with the middle
// attack-pattern object (which can also pick the jump and special attacks
// and, for the fighter and the pipe man, a counter jump), start life in
// their walk animation, and are held at or below the floor limit.  Every
// kind is a class of the table in MiddleEnemyTable.cpp that only names its
// attack-pattern file and pattern kind.
#include "ai/CMUnitPatternAX.h"
#include "entities/enemies/CIEnemy.h"
#include "entities/enemies/PatternEnemy.h"

class CIEMiddle : public CIEnemy {
    DECLARE_RTCLASS(CIEMiddle)

public:
    // EF_MIDDLE.
    CIEMiddle();

    // The enemy's set-up, then "Move-N" sequence 0.
    void Init(uint32_t param) override;
    void Act() override;
    void Draw(uint32_t mode) override;
    void OnMessage(SMessage* msg) override;
    void OnActionEnd(SMessage* msg) override;

    CMUnitPatternAX m_Pattern;
    SPatternEnemyState m_State;

protected:
    // Reads "AX_DATA\MIDDLEMOB\<name>" for the kind with the stage's
    // difficulty suffix.
    void LoadPattern(const char* name, int kind);
};
