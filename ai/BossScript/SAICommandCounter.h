#pragma once
// The frame counter of the running "run" or "wait" command, kept by value in
// the unit: set at Begin, cleared at End.
struct SAICommandCounter {
    int nCount = 0;
    bool bValid = false;

    // One Update: finished at 0; a positive count counts down; a negative
    // count (a "wait" with a negative number) never finishes.
    bool Tick()
    {
        if (!bValid || nCount == 0)
            return true;
        if (nCount > 0)
            --nCount;
        return false;
    }
};
