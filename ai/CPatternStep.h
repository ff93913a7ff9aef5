#pragma once
// A global step counter for scripted step sequences of the pattern-driven
// enemies.  Start only refills a record that is already active, so an
// inactive one stays inactive.
class CPatternStep {
public:
    CPatternStep() = default;
    virtual ~CPatternStep() = default;

    void Start(int id, int extra, int count, int type);
    void Clear();  // zeroes an active record
    void Reset();  // zeroes it in any case
    // Advances the progress until it reaches the total; a record of type 3
    // then clears itself.
    void Step();
    // 0 when inactive, -2 when no step remains, else the remaining count
    // before one is taken off.
    int Countdown();

    int GetId() const { return m_nId; }
    int GetRemaining() const { return m_nRemaining; }
    int GetTotal() const { return m_nTotal; }
    int GetType() const { return m_nType; }
    int GetExtra() const { return m_nExtra; }
    int GetProgress() const { return m_nProgress; }

private:
    int m_nId = 0;  // 0 = inactive
    int m_nRemaining = 0;
    int m_nTotal = 0;
    int m_nType = 0;
    int m_nExtra = 0;
    int m_nProgress = 0;
};

extern CPatternStep g_PatternStep;
