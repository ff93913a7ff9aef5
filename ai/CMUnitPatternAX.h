#pragma once
// The attack-pattern object of a middle enemy.  It reads a five-line AX file
// ("AX_DATA\MIDDLEMOB\<name>_E.txt" and so on) with jump-attack and special
// thresholds in every range, so its attack pick can also give the jump
// attack and the special attack, and the fighter and the pipe man (kinds 3
// and 4) try a counter jump at a running or dash-attacking first player.
// The enemy calls it through its virtual operations.
#include "ai/CUnitPatternAX.h"

class CMUnitPatternAX : public CUnitPatternAX {
public:
    // The kinds: the owning middle enemy.
    enum { KIND_GANGSTER = 1, KIND_JUDO = 2, KIND_FIGHTER = 3, KIND_PIPE = 4 };

    CMUnitPatternAX() = default;
    ~CMUnitPatternAX() override = default;

    // Stores the kind and reads the middle AX file.  Always 1.
    virtual int Load(const char* name, int kind, int difficulty);
    // One-player decision: the target is the one UpdateTarget keeps (the
    // enemy calls it with force), all eight weights of the range are used.
    virtual int DecidePattern(float x, float y, int direction, int dx, int dy);
    virtual int DecidePatternTracked(float x, float y, int direction);
    virtual int DoPattern(float x, float y, int direction, int dx, int dy, int pattern, int range);

    int m_nKind = 0;
    int m_nAtSR = 0;  // read and kept; no decision uses it
    int m_nAtJR = 0;  // reach of the counter jump
};
