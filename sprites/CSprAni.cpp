/*
 * Holds one sprite's animation state and steps it on logic ticks. The action, animation and
 * sequence setters choose what plays and re-read its frame count from g_pSprManager, using zeros
 * when there is no manager. On a new sequence they also re-read its delay and step. Advance and
 * AdvanceBack wait m_nDelay calls between steps and return true when the cycle wraps. Advance also
 * adds each step to m_fMotionPending, which GetMotion turns into a displacement. m_pFrame is
 * refreshed from the manager, and the free functions read that frame's motion, boxes and points.
 */
#include "sprites/CSprAni.h"

#include <cmath>

#include "sprites/CGSprManager.h"

// Speed starts at 1 so steps move by the sequence's own step; m_pFrame stays null until a frame is
// looked up.
CSprAni::CSprAni()
    : m_nBaseSet(0),
      m_nSet(0),
      m_nAnim(0),
      m_nSeq(0),
      m_nFrame(0),
      m_nStartFrame(0),
      m_nPrevFrame(0),
      m_nAction(0),
      m_nFrameCount(0),
      m_nDelay(0),
      m_nCountdown(0),
      m_fStep(0),
      m_fPos(0),
      m_fMotionPos(0),
      m_fSpeed(1.0f),
      m_fMotionPending(0),
      m_pFrame(nullptr),
      m_bHold(0),
      m_bFlip(0)
{
}

// Clamping before the cast keeps the float-to-integer conversion in range: 2.7 gives 2, -1 or NaN
// gives 0, 70000 gives 65535.
uint16_t SprFrameIndex(float pos)
{
    if (!std::isfinite(pos) || pos <= 0.0f)
        return 0;
    if (pos >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(static_cast<int32_t>(pos));
}

void CSprAni::RefreshFrame() { m_pFrame = g_pSprManager != nullptr ? g_pSprManager->GetFrame(this) : nullptr; }

// m_fMotionPending is left alone, so motion stepped before a change is still reported by the next
// GetMotion.
void CSprAni::ClearPositions()
{
    m_fPos = 0;
    m_fMotionPos = 0;
    m_nPrevFrame = 0;
}

// Also -1 without a manager or set, and for an action at or past SPR_ACTION_COUNT, which keeps the
// actionMap index in range.
int CSprAni::AnimForAction(uint16_t action) const
{
    if (g_pSprManager == nullptr || action >= SPR_ACTION_COUNT)
        return -1;
    const SSprSet* set = g_pSprManager->SetOf(m_nSet);
    if (set == nullptr)
        return -1;
    return set->actionMap[action];
}

void CSprAni::SetFrame(uint16_t frame)
{
    m_nFrame = frame;
    m_nStartFrame = frame;
    RefreshFrame();
    m_nPrevFrame = 0;
}

// m_nSeq is stored first because the manager's look-ups are handed this record. Without a manager
// all three are 0; then, with m_bHold clear, every Advance step wraps and returns true.
void CSprAni::SetSequence(uint16_t seq, uint16_t frame)
{
    m_nSeq = seq;
    CGSprManager* m = g_pSprManager;
    m_nDelay = m != nullptr ? m->GetSeqDelay(this) : 0;
    m_fStep = m != nullptr ? m->GetSeqStep(this) : 0.0f;
    m_nFrameCount = m != nullptr ? m->GetFrameCount(this) : 0;
    SetFrame(frame);
    ClearPositions();
}

void CSprAni::SetSequenceKeepFrame(uint16_t seq)
{
    m_nSeq = seq;
    CGSprManager* m = g_pSprManager;
    m_nDelay = m != nullptr ? m->GetSeqDelay(this) : 0;
    m_fStep = m != nullptr ? m->GetSeqStep(this) : 0.0f;
    m_nFrameCount = m != nullptr ? m->GetFrameCount(this) : 0;
    RefreshFrame();
    m_nPrevFrame = 0;
}

void CSprAni::SetAction(uint16_t anim, uint16_t seq, uint16_t frame)
{
    m_nAnim = anim;
    m_nAction = 0;
    SetSequence(seq, frame);
    // Advance counts this down before stepping, so with a delay of 2 the new frame holds for three
    // calls.
    m_nCountdown = m_nDelay;
    ClearPositions();
}

// Used when an action has no animation: the animation, sequence and countdown stay, the frame
// count and frame are re-read, and the positions restart at 0.
void CSprAni::FailedAction()
{
    m_nFrameCount = g_pSprManager != nullptr ? g_pSprManager->GetFrameCount(this) : 0;
    RefreshFrame();
    ClearPositions();
}

bool CSprAni::SetActionById(uint16_t action, uint16_t seq, uint16_t frame)
{
    int anim = AnimForAction(action);
    if (anim < 0) {
        FailedAction();
        return false;
    }
    m_nAction = action;
    m_nAnim = static_cast<uint16_t>(anim);
    SetSequence(seq, frame);
    m_nCountdown = m_nDelay;
    m_fPos = 0;
    m_fMotionPos = 0;
    return true;
}

bool CSprAni::SetActionByIdKeepFrame(uint16_t action, uint16_t seq)
{
    int anim = AnimForAction(action);
    if (anim < 0) {
        FailedAction();
        return false;
    }
    m_nAction = action;
    m_nAnim = static_cast<uint16_t>(anim);
    SetSequenceKeepFrame(seq);
    m_nCountdown = m_nDelay;
    m_fPos = 0;
    m_fMotionPos = 0;
    return true;
}

// Keeps sequence, frame and countdown; m_pFrame is not re-read here, so it follows the new
// animation only from the next step that calls RefreshFrame.
bool CSprAni::ChangeActionById(uint16_t action)
{
    int anim = AnimForAction(action);
    if (anim < 0) {
        FailedAction();
        return false;
    }
    m_nAnim = static_cast<uint16_t>(anim);
    m_nAction = action;
    m_nFrameCount = g_pSprManager != nullptr ? g_pSprManager->GetFrameCount(this) : 0;
    m_fPos = 0;
    m_fMotionPos = 0;
    return true;
}

void CSprAni::SetActionKeepFrame(uint16_t anim, uint16_t seq)
{
    m_nAnim = anim;
    m_nAction = 0;
    SetSequenceKeepFrame(seq);
    m_nCountdown = m_nDelay;
    ClearPositions();
}

void CSprAni::ChangeAnim(uint16_t anim)
{
    m_nAnim = anim;
    m_nAction = anim;
    m_nFrameCount = g_pSprManager != nullptr ? g_pSprManager->GetFrameCount(this) : 0;
    RefreshFrame();
    ClearPositions();
}

// Returns true only on the step that wraps past the last frame. Example: step 0.5, speed 1, four
// frames: m_fPos 3.5 becomes 4.0, index 4 is not below 4, so without hold the frame goes to 0 and
// m_fPos to 0.0.
bool CSprAni::Advance()
{
    if (m_nCountdown != 0) {
        --m_nCountdown;
        return false;
    }
    float d = m_fSpeed * m_fStep;
    m_nCountdown = m_nDelay;
    m_nPrevFrame = m_nFrame;
    m_fPos = m_fPos + d;
    m_nFrame = SprFrameIndex(m_fPos);
    m_fMotionPending = m_fMotionPending + d;
    if (m_nFrame < m_nFrameCount) {
        RefreshFrame();
        return false;
    }
    // Held: stays on the last frame and returns false while m_fPos keeps growing.
    if (m_bHold) {
        m_nFrame = static_cast<uint16_t>(m_nFrameCount - 1);
        RefreshFrame();
        return false;
    }
    m_nFrame = 0;
    m_fPos = m_fPos - static_cast<float>(m_nFrameCount);
    RefreshFrame();
    return true;
}

// Steps one whole frame back, ignoring speed and step; m_fPos, m_nPrevFrame and the pending motion
// are untouched, and hold pins it at frame 0.
bool CSprAni::AdvanceBack()
{
    if (m_nCountdown != 0) {
        --m_nCountdown;
        return false;
    }
    m_nCountdown = m_nDelay;
    int frame = static_cast<int>(m_nFrame) - 1;
    if (frame >= 0) {
        m_nFrame = static_cast<uint16_t>(frame);
        RefreshFrame();
        return false;
    }
    if (m_bHold) {
        m_nFrame = 0;
        RefreshFrame();
        return false;
    }
    m_nFrame = static_cast<uint16_t>(m_nFrameCount - 1);
    RefreshFrame();
    return true;
}

// The motion word packs a signed x in its low 16 bits and a signed y in its high 16 bits. Each
// unit of pending motion moves by that pair, and the pending amount is used up.
std::pair<float, float> CSprAni::GetMotion()
{
    float sx = 0, sy = 0;
    if (!(m_fMotionPending > 0.0f))
        return {0.0f, 0.0f};
    uint32_t motion = m_pFrame != nullptr ? m_pFrame->motion : 0;
    float dx = static_cast<float>(static_cast<int16_t>(motion & 0xFFFF));
    float dy = static_cast<float>(static_cast<int16_t>(motion >> 16));
    // The portions below all read the same frame, so a pending count too
    // large to step through (or not finite) is charged in one piece.
    if (!std::isfinite(m_fMotionPending) || m_fMotionPending > 65536.0f || !std::isfinite(m_fMotionPos)) {
        float w = std::isfinite(m_fMotionPending) ? m_fMotionPending : 0.0f;
        m_fMotionPending = 0;
        m_fMotionPos = 0;
        return {dx * w, dy * w};
    }
    // Splits the pending amount so no piece crosses a whole value of m_fMotionPos. Example with at
    // least two frames: position 0.25 and 1.5 pending give pieces 0.75 and 0.75, ending at 1.75.
    while (m_fMotionPending > 0.0f) {
        float whole = std::floor(m_fMotionPos);
        float frac = m_fMotionPos - whole;
        float w;
        if (frac != 0.0f)
            w = (1.0f - frac) < m_fMotionPending ? (1.0f - frac) : m_fMotionPending;
        else
            w = m_fMotionPending >= 1.0f ? 1.0f : m_fMotionPending;
        sx += dx * w;
        sy += dy * w;
        m_fMotionPos += w;
        m_fMotionPending -= w;
        if (m_fMotionPos >= static_cast<float>(m_nFrameCount))
            m_fMotionPos = m_fMotionPos - std::floor(m_fMotionPos);
    }
    return {sx, sy};
}

uint32_t GetFrameMotion(const CSprAni* ani)
{
    return ani != nullptr && ani->m_pFrame != nullptr ? ani->m_pFrame->motion : 0;
}

namespace {
// A count of 0 or less yields a null list; *out is written even then, and a null list counts as 0
// entries.
int Boxes(SSprBox* list, int16_t count, SSprBox** out)
{
    if (count <= 0)
        list = nullptr;
    if (out != nullptr)
        *out = list;
    return list != nullptr ? count : 0;
}
}  // namespace

int GetBodyBoxes(const CSprAni* ani, SSprBox** out)
{
    if (ani == nullptr || ani->m_pFrame == nullptr)
        return 0;
    return Boxes(ani->m_pFrame->pBody, ani->m_pFrame->nBody, out);
}

int GetAttackBoxes(const CSprAni* ani, SSprBox** out)
{
    if (ani == nullptr || ani->m_pFrame == nullptr)
        return 0;
    return Boxes(ani->m_pFrame->pAttack, ani->m_pFrame->nAttack, out);
}

int GetAnchorPoints(const CSprAni* ani, SSprPoint** out)
{
    if (ani == nullptr || ani->m_pFrame == nullptr)
        return 0;
    SSprPoint* list = ani->m_pFrame->nPoints > 0 ? ani->m_pFrame->pPoints : nullptr;
    if (out != nullptr)
        *out = list;
    return list != nullptr ? ani->m_pFrame->nPoints : 0;
}
