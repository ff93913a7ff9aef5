/*
 * Moves points held in a fixed array of slots from where they stand toward a target, along a
 * straight line or a cubic Bezier curve. Alloc hands out a slot, and Start lays out the path from
 * its current position. Step or StepAll then advance slots flagged TW_STEPPED once per call, while
 * Evaluate places an unstepped slot at a fraction of its path. GetPos reads the position as
 * integers folded into the wrap size.
 */
#include "display/CTweenPool.h"

#include <cmath>
#include <cstring>

void CTweenPool::Reset()
{
    std::memset(m_Slots, 0, sizeof m_Slots);
    m_fDefaultSpeed = 100.0f;
}

CTweenPool::SSlot* CTweenPool::Use(int n)
{
    // Null for an index out of range or a free slot, so every method taking an index ignores such
    // ones.
    if (n < 0 || n >= kSlots || m_Slots[n].bUsed == 0)
        return nullptr;
    return &m_Slots[n];
}

const CTweenPool::SSlot* CTweenPool::Slot(int n) const
{
    if (n < 0 || n >= kSlots || m_Slots[n].bUsed == 0)
        return nullptr;
    return &m_Slots[n];
}

bool CTweenPool::SetDefaultSpeed(float f)
{
    // Written as !(f > 0) so that zero, negatives and NaN are all refused.
    if (!(f > 0))
        return false;
    m_fDefaultSpeed = f;
    return true;
}

bool CTweenPool::SetSpeed(int n, float f)
{
    SSlot* s = Use(n);
    if (s == nullptr || !(f > 0))
        return false;
    s->fSpeed = f;
    return true;
}

void CTweenPool::SetWrap(int n, float w, float h)
{
    if (SSlot* s = Use(n)) {
        s->fWrapW = w;
        s->fWrapH = h;
    }
}

int CTweenPool::Alloc(float x, float y)
{
    for (int i = 0; i < kSlots; ++i) {
        SSlot& s = m_Slots[i];
        if (s.bUsed != 0)
            continue;
        std::memset(&s, 0, sizeof s);
        s.bUsed = 1;
        s.bEnabled = 1;
        s.fX = x;
        s.fY = y;
        s.fSpeed = m_fDefaultSpeed;
        return i;
    }
    return -1;
}

int CTweenPool::Free(int n)
{
    SSlot* s = Use(n);
    if (s == nullptr || (s->dwFlags & TW_LOCKED) != 0)
        return 0;
    s->bUsed = 0;
    return 1;
}

void CTweenPool::SetFlags(int n, uint32_t f)
{
    if (SSlot* s = Use(n))
        s->dwFlags = f;
}

void CTweenPool::Start(int n, uint32_t flags, float tx, float ty, float stop, int steps)
{
    SSlot* s = Use(n);
    if (s == nullptr)
        return;
    s->dwFlags = flags;
    if (steps < 1)
        steps = 1;
    // A wrapping axis goes the shorter way round.
    if ((flags & TW_WRAP_X) != 0 && s->fWrapW > 0 && std::fabs(tx - s->fX) >= s->fWrapW / 2)
        tx += tx > s->fX ? -s->fWrapW : s->fWrapW;
    // With a wrap width of 256, x = 10 and target 250 are 240 apart, so the target becomes -6 and
    // the path runs 16 units left; Y works the same way.
    if ((flags & TW_WRAP_Y) != 0 && s->fWrapH > 0 && std::fabs(ty - s->fY) >= s->fWrapH / 2)
        ty += ty > s->fY ? -s->fWrapH : s->fWrapH;
    float dx = tx - s->fX, dy = ty - s->fY;
    const float len = std::sqrt(dx * dx + dy * dy);
    // The path ends stop units short of the target: length 10 and stop 4 give k = 0.6, and a stop
    // at least as long as the path leaves the point in place.
    if (stop != 0 && len > 0) {
        const float k = stop >= len ? 0.0f : (len - stop) / len;
        tx = s->fX + dx * k;
        ty = s->fY + dy * k;
        dx = tx - s->fX;
        dy = ty - s->fY;
    }
    s->fP0x = s->fX;
    s->fP0y = s->fY;
    s->fP3x = tx;
    s->fP3y = ty;
    s->fDx = dx / static_cast<float>(steps);
    s->fDy = dy / static_cast<float>(steps);
    // Control points at a third and two thirds keep an unbent curve on the straight line.
    s->fP1x = s->fP0x + dx / 3;
    s->fP1y = s->fP0y + dy / 3;
    s->fP2x = s->fP0x + 2 * dx / 3;
    s->fP2y = s->fP0y + 2 * dy / 3;
    if ((flags & TW_BEZIER) != 0 && len > 0) {
        static const float bends[4] = {1.0f, 2.0f, 0.5f, 0.0f};
        // The bend moves the inner control points along the path's normal by speed x 1, 2, 0.5 or
        // 0, with the sign set by TW_BEND_RIGHT. Shape 0 bends both alike, 1 bends them
        // oppositely, 2 bends only the first and 3 only the second.
        const float bend = s->fSpeed * bends[(flags >> TW_BEND_SHIFT) & 3] * ((flags & TW_BEND_RIGHT) != 0 ? 1 : -1);
        const float nx = -dy / len * bend, ny = dx / len * bend;
        const uint32_t shape = (flags >> TW_SHAPE_SHIFT) & 3;
        const float k1 = shape == 3 ? 0.0f : 1.0f;
        const float k2 = shape == 2 ? 0.0f : shape == 1 ? -1.0f : 1.0f;
        s->fP1x += nx * k1;
        s->fP1y += ny * k1;
        s->fP2x += nx * k2;
        s->fP2y += ny * k2;
    }
    s->nSteps = steps;
    s->nCounter = 0;
    s->bBack = 0;
    s->bMoving = 1;
}

void CTweenPool::Bezier(const SSlot& s, float t, float& x, float& y) const
{
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    x = a * s.fP0x + b * s.fP1x + c * s.fP2x + d * s.fP3x;
    y = a * s.fP0y + b * s.fP1y + c * s.fP2y + d * s.fP3y;
}

void CTweenPool::Step(int n)
{
    SSlot* s = Use(n);
    if (s == nullptr || s->bMoving == 0 || s->bEnabled == 0 || (s->dwFlags & TW_STEPPED) == 0)
        return;
    const bool bezier = (s->dwFlags & TW_BEZIER) != 0;
    ++s->nCounter;
    // With 4 steps, calls 1 to 3 move the point and call 4 applies the end mode.
    if (s->nCounter < s->nSteps) {
        if (bezier) {
            float t = static_cast<float>(s->nCounter) / static_cast<float>(s->nSteps);
            // Going back samples 1 - t, retracing the curve toward its start.
            Bezier(*s, s->bBack != 0 ? 1 - t : t, s->fX, s->fY);
        } else {
            s->fX += s->bBack != 0 ? -s->fDx : s->fDx;
            s->fY += s->bBack != 0 ? -s->fDy : s->fDy;
        }
        return;
    }
    const bool atEnd = s->bBack == 0;
    switch (s->dwFlags & TW_END_MASK) {
    case TW_ONCE:
        s->fX = s->fP3x;
        s->fY = s->fP3y;
        s->bMoving = 0;
        break;
    case TW_BACK_ONCE:
        if (atEnd) {
            s->fX = s->fP3x;
            s->fY = s->fP3y;
            s->bBack = 1;
            s->nCounter = 0;
        } else {
            s->fX = s->fP0x;
            s->fY = s->fP0y;
            s->bMoving = 0;
        }
        break;
    case TW_PINGPONG:
        // A Bezier ping-pong never sets bBack, so each pass runs forward from the start again.
        if (bezier) {
            s->fX = s->fP0x;  // the curve starts again from its start
            s->fY = s->fP0y;
        } else {
            s->fX = atEnd ? s->fP3x : s->fP0x;
            s->fY = atEnd ? s->fP3y : s->fP0y;
            s->bBack = atEnd ? 1 : 0;
        }
        s->nCounter = 0;
        break;
    default:
        s->bMoving = 0;  // stops where it is
        break;
    }
}

void CTweenPool::StepAll()
{
    for (int i = 0; i < kSlots; ++i)
        if (m_Slots[i].bUsed != 0)
            Step(i);
}

void CTweenPool::Evaluate(int n, float t)
{
    SSlot* s = Use(n);
    if (s == nullptr || (s->dwFlags & TW_STEPPED) != 0)
        return;
    if (t > 1)
        t = 1;
    if ((s->dwFlags & TW_BEZIER) != 0) {
        Bezier(*s, t, s->fX, s->fY);
    } else {
        // nSteps x fDx is the whole X distance, so t = 0.5 gives the midpoint.
        s->fX = s->fP0x + static_cast<float>(s->nSteps) * s->fDx * t;
        s->fY = s->fP0y + static_cast<float>(s->nSteps) * s->fDy * t;
    }
}

bool CTweenPool::GetPos(int n, int* pX, int* pY) const
{
    const SSlot* s = Slot(n);
    if (s == nullptr)
        return false;
    int x = static_cast<int>(std::floor(s->fX)), y = static_cast<int>(std::floor(s->fY));
    // The mask equals the remainder when the wrap size is a power of two: x = -6 with a wrap of
    // 256 gives 250.
    if ((s->dwFlags & TW_WRAP_X) != 0 && s->fWrapW >= 1)
        x &= static_cast<int>(s->fWrapW) - 1;
    if ((s->dwFlags & TW_WRAP_Y) != 0 && s->fWrapH >= 1)
        y &= static_cast<int>(s->fWrapH) - 1;
    if (pX != nullptr)
        *pX = x;
    if (pY != nullptr)
        *pY = y;
    return true;
}

void CTweenPool::Stop(int n)
{
    SSlot* s = Use(n);
    if (s == nullptr)
        return;
    s->bMoving = 0;
    // The path is kept, so only the position returns to its start; only Start sets bMoving again.
    if ((s->dwFlags & TW_RESET_ON_STOP) != 0) {
        s->fX = s->fP0x;
        s->fY = s->fP0y;
    }
}

bool CTweenPool::IsMoving(int n) const
{
    const SSlot* s = Slot(n);
    return s != nullptr && s->bMoving != 0;
}
