#pragma once
// The animation player: which set, animation, sequence and frame shows, and
// how logic steps move it on.  A plain record; every look-up goes through
// g_pSprManager and the set named by m_nSet.
#include <cstdint>
#include <utility>

#include "sprites/SprTypes.h"

struct CSprAni {
    CSprAni();

    void SetFrame(uint16_t frame);
    void SetSequence(uint16_t seq, uint16_t frame);
    void SetSequenceKeepFrame(uint16_t seq);
    void SetAction(uint16_t anim, uint16_t seq, uint16_t frame);
    bool SetActionById(uint16_t action, uint16_t seq, uint16_t frame);
    bool SetActionByIdKeepFrame(uint16_t action, uint16_t seq);
    bool ChangeActionById(uint16_t action);
    void SetActionKeepFrame(uint16_t anim, uint16_t seq);
    void ChangeAnim(uint16_t anim);
    bool Advance();
    bool AdvanceBack();
    std::pair<float, float> GetMotion();

    uint32_t m_nBaseSet;
    uint32_t m_nSet;
    uint16_t m_nAnim;
    uint16_t m_nSeq;
    uint16_t m_nFrame;
    uint16_t m_nStartFrame;
    uint16_t m_nPrevFrame;
    uint16_t m_nAction;
    uint16_t m_nFrameCount;
    uint16_t m_nDelay;
    uint16_t m_nCountdown;
    float m_fStep;
    float m_fPos;
    float m_fMotionPos;
    float m_fSpeed;
    float m_fMotionPending;
    SSprFrame* m_pFrame;
    uint8_t m_bHold;
    uint8_t m_bFlip;

private:
    void RefreshFrame();
    void ClearPositions();
    // The animation mapped to an action, or -1 when the set lacks it.
    int AnimForAction(uint16_t action) const;
    void FailedAction();
};

// Frame contents of the record's current frame (0 / null without one).
uint32_t GetFrameMotion(const CSprAni* ani);
int GetBodyBoxes(const CSprAni* ani, SSprBox** out);
int GetAttackBoxes(const CSprAni* ani, SSprBox** out);
int GetAnchorPoints(const CSprAni* ani, SSprPoint** out);
uint32_t GetStartFrameMotion(const CSprAni* ani);

// Frame index of a position: its integer part, 0 for a non-finite or
// negative position, at most 65535.
uint16_t SprFrameIndex(float pos);
