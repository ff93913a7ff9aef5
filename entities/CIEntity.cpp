/*
 * Implements the behaviour all entities share: taking the handle published by the entity manager,
 * filing into stage lists and depth buckets, stepping animations along with their frame motion,
 * and moving within the limits set by props, walls and screen edges. Entities find each other only
 * by resolving stage-list handles through g_pEntityManager, so a deleted entity drops out of every
 * search at once. MoveBy applies its limits in a fixed order: props first, then walls and screen
 * edges, then the ground bottom.
 */
#include "entities/CIEntity.h"

#include <cmath>

#include "core/CMemory.h"
#include "core/FloatToInt.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEntity, CObjChild)

CIEntity::CIEntity()
{
    m_nId = g_hNewEntity;
    g_hNewEntity = 0;
    // A negative published type becomes 0.
    const uint32_t type = g_nNewEntityType > 0 ? static_cast<uint32_t>(g_nNewEntityType) : 0u;
    m_Ani.m_nSet = type;
    m_Ani.m_nBaseSet = type;
    m_Ani.m_bFlip = 0;
}

CIEntity::~CIEntity()
{
    // The bucket index uses the m_nDepth the node was filed under; UpdateDepth keeps the two in
    // step.
    if (m_pDepthNode != nullptr && g_pStage != nullptr)
        g_pStage->m_DepthList[m_nDepth - DEPTH_MIN].Remove(m_pDepthNode);
    m_pDepthNode = nullptr;
}

void* CIEntity::operator new(std::size_t size) noexcept { return g_SceneMemory.ReceiveSafe(size); }

void CIEntity::operator delete(void* p) noexcept { g_SceneMemory.ConferSafe(p); }

void CIEntity::EnterList(CHandleList CStage::*list, bool front)
{
    if (g_pStage == nullptr)
        return;
    CHandleList& l = g_pStage->*list;
    // m_pListNode holds a single node, so it tracks only the list entered last; a failed push
    // leaves it null, and LeaveList then does nothing.
    m_pListNode = front ? l.PushFront() : l.PushBack();
    if (m_pListNode != nullptr)
        m_pListNode->value = m_nId;
}

void CIEntity::LeaveList(CHandleList CStage::*list)
{
    if (m_pListNode != nullptr && g_pStage != nullptr)
        (g_pStage->*list).Remove(m_pListNode);
    m_pListNode = nullptr;
}

void CIEntity::UpdateDepth()
{
    if (g_pStage == nullptr)
        return;
    // The floor line is clamped to DEPTH_MIN..DEPTH_MAX and truncated, giving bucket index
    // m_nDepth - DEPTH_MIN.
    float f = m_fFloorY;
    if (!(f >= static_cast<float>(DEPTH_MIN)))  // also a NaN floor line
        f = static_cast<float>(DEPTH_MIN);
    if (f > static_cast<float>(DEPTH_MAX))
        f = static_cast<float>(DEPTH_MAX);
    // When the entity is already filed at this depth, its node keeps its place in the bucket.
    if (m_pDepthNode != nullptr && static_cast<float>(m_nDepth) == f)
        return;
    if (m_pDepthNode != nullptr) {
        g_pStage->m_DepthList[m_nDepth - DEPTH_MIN].Remove(m_pDepthNode);
        m_pDepthNode = nullptr;
    }
    m_nDepth = static_cast<int32_t>(f);
    CHandleNode* n = g_pStage->m_DepthList[m_nDepth - DEPTH_MIN].PushBack();
    if (n != nullptr)
        n->value = m_nId;
    // A failed PushBack leaves m_pDepthNode null, so the next call tries again.
    m_pDepthNode = n;
}

void CIEntity::DeleteSelf()
{
    // The GetEntity test makes repeated calls in one step harmless, because after the first call
    // the handle no longer resolves.
    if (g_pEntityManager != nullptr && g_pEntityManager->GetEntity(m_nId) == this)
        g_pEntityManager->DeleteEntity(this);
}

bool CIEntity::StepAnimation(CSprAni& ani, float* dx, float* dy)
{
    if (dx != nullptr)
        *dx = 0;
    if (dy != nullptr)
        *dy = 0;
    // The animation advances once every m_nDelay + 1 calls. With delay 2 and countdown 0, the 1st
    // call advances and sets the countdown to 2, the next two calls count down, and the 4th
    // advances.
    if (ani.m_nCountdown > 0) {
        --ani.m_nCountdown;
        return false;
    }
    ani.m_nCountdown = ani.m_nDelay;
    ani.m_nPrevFrame = ani.m_nFrame;
    const float from = ani.m_fPos;
    float step = ani.m_fStep;
    // A negative or non-finite step leaves the position where it is.
    if (!std::isfinite(step) || step < 0.0f)
        step = 0.0f;
    const float to = from + step;
    ani.m_fPos = to;
    const int count = ani.m_nFrameCount;
    // Motion of the frames passed over.
    if ((dx != nullptr || dy != nullptr) && g_pSprManager != nullptr && count > 0 && std::isfinite(to)) {
        float sx = 0, sy = 0, p = from < 0.0f ? 0.0f : from;
        // The probe copy lets GetFrame look up each passed frame without changing ani.
        CSprAni probe = ani;
        // The span from..to is cut at integer positions, and each piece is weighted by its length.
        // For example, from 1.5 with step 1 gives frame 1 for 0.5 and frame 2 for 0.5. At most 64
        // pieces are summed.
        for (int guard = 0; p < to && guard < 64; ++guard) {
            const float next = std::floor(p) + 1.0f < to ? std::floor(p) + 1.0f : to;
            const int f = static_cast<int>(p) % count;
            probe.m_nFrame = static_cast<uint16_t>(f);
            const SSprFrame* fr = g_pSprManager->GetFrame(&probe);
            if (fr != nullptr) {
                // The frame motion holds a signed x in its low 16 bits and a signed y in its high
                // 16 bits.
                sx += static_cast<float>(static_cast<int16_t>(fr->motion & 0xFFFF)) * (next - p);
                sy += static_cast<float>(static_cast<int16_t>(fr->motion >> 16)) * (next - p);
            }
            p = next;
        }
        if (dx != nullptr)
            *dx = sx;
        if (dy != nullptr)
            *dy = sy;
    }
    ani.m_nFrame = SprFrameIndex(ani.m_fPos);
    bool wrapped = false;
    if (ani.m_nFrame >= count) {
        if (ani.m_bHold && count > 0) {
            ani.m_nFrame = static_cast<uint16_t>(count - 1);
        } else {
            ani.m_nFrame = 0;
            ani.m_fPos = ani.m_fPos - static_cast<float>(count);
            // A wrap subtracts count once, and a position still outside 0..count restarts at 0.
            // With count 4, 4.5 wraps to 0.5 and 9 restarts at 0.
            if (!(ani.m_fPos >= 0.0f) || ani.m_fPos >= static_cast<float>(count > 0 ? count : 1))
                ani.m_fPos = 0.0f;
            ani.m_nFrame = SprFrameIndex(ani.m_fPos);
            wrapped = true;
        }
    }
    ani.m_pFrame = g_pSprManager != nullptr ? g_pSprManager->GetFrame(&ani) : nullptr;
    return wrapped;
}

std::pair<float, float> CIEntity::GetHitPoint(const CSprAni& ani, float x, float y, int k)
{
    SSprPoint* pts = nullptr;
    const int n = GetAnchorPoints(&ani, &pts);
    if (k < 0 || k >= n)
        return {x, y};
    const float px = static_cast<float>(pts[k].x);
    // Facing right mirrors the anchor's x about x; y is never mirrored.
    return {ani.m_bFlip ? x - px : x + px, y + static_cast<float>(pts[k].y)};
}

bool CIEntity::FindProp(float px, float py, bool standOn, SPropHit* out) const
{
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return false;
    for (CHandleNode* n = g_pStage->m_OrnamentList.Head(); n != nullptr; n = n->next) {
        CIEntity* o = g_pEntityManager->GetEntity(n->value);
        if (o == nullptr || o == this)
            continue;
        if (standOn && o->Type() != ETT_WOODBOX && o->Type() != ETT_DRUMTONG)
            continue;
        SSprBox* boxes = nullptr;
        const int count = GetBodyBoxes(&o->m_Ani, &boxes);
        // The prop's position goes through TruncToInt, and its box edges are mirrored when it
        // faces right.
        const float ox = static_cast<float>(TruncToInt(o->m_fX)), oy = static_cast<float>(TruncToInt(o->m_fY));
        for (int i = 0; i < count; ++i) {
            const SSprBox& b = boxes[i];
            float l = o->m_Ani.m_bFlip ? ox - b.right : ox + b.left;
            float r = o->m_Ani.m_bFlip ? ox - b.left : ox + b.right;
            float t = oy + b.upper, btm = oy + b.lower;
            // The x test excludes the left edge and includes the right edge.
            if (!(l < px && px <= r && t <= py && py <= btm))
                continue;
            // With a box bottom of 200, floor lines from 162 to 204 pass this test.
            if (std::fabs((btm - 17.0f) - m_fFloorY) > 21.0f)
                continue;
            if (out != nullptr)
                *out = {l, r, t, btm};
            return true;
        }
    }
    return false;
}

float CIEntity::GroundBottom(float none)
{
    return g_pWorld != nullptr ? static_cast<float>(g_pWorld->WalkBottom()) : none;
}

float CIEntity::LimitByWalls(float dxWorld) const
{
    if (dxWorld == 0.0f)
        return 0.0f;
    const bool right = dxWorld > 0.0f;
    const float sign = right ? 1.0f : -1.0f;
    const int x = TruncToInt(m_fX), fy = TruncToInt(m_fFloorY);
    if (g_pWorld != nullptr) {
        // Inside a wall cell within 24 of the wall ahead, the result is a step of d + 24 toward
        // it, whatever dxWorld was. Facing a side cell within 24, the result is a step back to 24
        // away: d 10 gives 14 against the direction.
        if (g_pWorld->GetCellAttr(x, fy)) {
            const int d = std::abs(g_pWorld->DistToWall(x, fy, right));
            if (d <= 24)
                return sign * static_cast<float>(d + 24);
        } else if (g_pWorld->GetSideCell(x, fy, right)) {
            const int d = std::abs(g_pWorld->DistToWall(x, fy, right));
            if (d <= 24)
                return -sign * static_cast<float>(24 - d);
        }
    }
    const bool boss = (m_dwFlags & EF_BOSS) != 0;
    // Bosses are kept within g_rcArea and other entities within the camera, 25 pixels inside
    // either edge. For example, right edge 640, x 600 and step 30 give 15.
    const plat::Rect& edge = boss ? g_rcArea : g_rcCamera;
    const float nx = m_fX + dxWorld;
    if (right && nx > static_cast<float>(edge.right - 25))
        return static_cast<float>(edge.right - 25) - m_fX;
    if (!right && nx < static_cast<float>(edge.left + 25))
        return static_cast<float>(edge.left + 25) - m_fX;
    return dxWorld;
}

bool CIEntity::MoveBy(float dx, float dy, bool noWalls)
{
    float wdx = m_Ani.m_bFlip ? -dx : dx;
    bool whole = true;
    // Props ahead: a depth band and a side block.  A unit moving without
    // clipping (the heroes' walk-out at a stage's end) passes through them,
    // as it passes the walls and screen edges: nothing may hold it there.
    SPropHit p{};
    // The probe looks 30 pixels past the new position in the direction of travel; with no
    // horizontal step it looks toward lower x.
    const float probeX = m_fX + wdx + (wdx > 0.0f ? 30.0f : -30.0f);
    if (!m_bNoClip && FindProp(probeX, m_fY + dy, false, &p)) {
        // Prop bottom 200 gives a band from 165 to 200, so a floor line of 160 moving down 10
        // stops at 165 and dy becomes 5. The test reads m_fFloorY, while dy moves m_fY.
        const float bandTop = p.bottom - 35.0f;
        if (dy > 0.0f && m_fFloorY < bandTop && m_fFloorY + dy > bandTop)
            dy = bandTop - m_fFloorY;
        else if (dy < 0.0f && m_fFloorY > p.bottom && m_fFloorY + dy < p.bottom)
            dy = p.bottom - m_fFloorY;
        // The side block applies only when the floor line is within 17 of bottom - 17, which is
        // 166 to 200 for bottom 200. The step then stops 30 pixels short of the prop's near edge,
        // and an entity already closer than that gets no horizontal step.
        if (std::fabs((p.bottom - 17.0f) - m_fFloorY) <= 17.0f && wdx != 0.0f) {
            const float stop = wdx > 0.0f ? p.left - 30.0f - m_fX : p.right + 30.0f - m_fX;
            if (std::fabs(stop) < std::fabs(wdx) || (stop > 0.0f) != (wdx > 0.0f)) {
                wdx = (stop > 0.0f) == (wdx > 0.0f) ? stop : 0.0f;
                whole = false;
            }
        }
    }
    if (!noWalls) {
        const float limited = LimitByWalls(wdx);
        // Any change made by walls or edges counts as shortened, including a push-out larger than
        // the step.
        if (limited != wdx)
            whole = false;
        wdx = limited;
    }
    const float bottom = GroundBottom(static_cast<float>(g_rcCamera.bottom));
    // Only a downward step is cut at the ground bottom, and never below zero; an upward step
    // passes unchanged.
    if (dy > 0.0f && m_fY + dy > bottom)
        dy = bottom - m_fY > 0.0f ? bottom - m_fY : 0.0f;
    m_fX += wdx;
    m_fY += dy;
    return whole;
}

std::pair<float, float> CIEntity::GetFartherPlayerPos() const
{
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return {0.0f, 0.0f};
    CIEntity* p[2] = {};
    int n = 0;
    // Players whose handles no longer resolve are skipped; only the first two live players are
    // compared.
    for (CHandleNode* h = g_pStage->m_PlayerList.Head(); h != nullptr && n < 2; h = h->next)
        if (CIEntity* e = g_pEntityManager->GetEntity(h->value))
            p[n++] = e;
    if (n == 0)
        return {0.0f, 0.0f};
    if (n == 1)
        return {p[0]->m_fX, p[0]->m_fY};
    auto dist = [this](const CIEntity* e) {
        // Squared distances are compared, so no root is taken; on a tie, p[1] is returned.
        const long long dx = TruncToInt(e->m_fX) - TruncToInt(m_fX), dy = TruncToInt(e->m_fY) - TruncToInt(m_fY);
        return dx * dx + dy * dy;
    };
    const CIEntity* far = dist(p[0]) > dist(p[1]) ? p[0] : p[1];
    return {far->m_fX, far->m_fY};
}

bool CIEntity::IsOutOfScreen(int margin)
{
    const float m = static_cast<float>(margin);
    // The bounds are a fixed 640 by 480 area. The entity is only queued for deletion, so the
    // caller may still use it in this step.
    if (m_fX < -m || m_fX > 640.0f + m || m_fY < -m || m_fY > 480.0f + m) {
        DeleteSelf();
        return true;
    }
    return false;
}

std::pair<int, int> CIEntity::StepToward(float x, float y, float speed) const
{
    const double dx = static_cast<double>(x) - m_fX, dy = static_cast<double>(y) - m_fY;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A zero or non-finite length, such as a target at the entity's own position, gives no step.
    if (!(len > 0.0) || !std::isfinite(len))
        return {0, 0};
    return {TruncToInt(static_cast<float>(dx / len * speed)), TruncToInt(static_cast<float>(dy / len * speed))};
}
