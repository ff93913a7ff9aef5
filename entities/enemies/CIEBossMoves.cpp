// CIEBoss: targets, the goal point and walking to it, jumps and minion
// waves.
#include <algorithm>
#include <cmath>

#include "ai/StdRandom.h"
#include "core/CClassRegistry.h"
#include "core/EntityTypeTable.h"
#include "entities/CGEntityManager.h"
#include "entities/enemies/CIEBoss.h"
#include "entities/heroes/CIPBrask.h"
#include "entities/heroes/CIPVelmaron.h"
#include "sprites/ActionName.h"
#include "sprites/CGWorld.h"

namespace {

constexpr float kPi = 3.141592f;
// The floor line is held between kFloorTop and a bottom, and a goal's bottom is one below a
// move's. x stays kEdge inside the area.
constexpr float kFloorTop = 330.0f;
constexpr float kMoveFloorBottom = 480.0f;
constexpr float kGoalFloorBottom = 479.0f;
constexpr float kEdge = 10.0f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

float AreaLeft() { return static_cast<float>(g_rcArea.left); }
float AreaRight() { return static_cast<float>(g_rcArea.right); }
float AreaTop() { return static_cast<float>(g_rcArea.top); }

}  // namespace

// ---------------------------------------------------------------- targets

bool CIEBoss::IsLivePlayer(const CIEntity* e)
{
    // The entity must carry the player flag, and the entity table must still map its id to this
    // very object, so a stale pointer whose id was reused fails. It must also be a unit whose id
    // is in the stage's player list.
    if (e == nullptr || g_pStage == nullptr || g_pEntityManager == nullptr || (e->m_dwFlags & EF_PLAYER) == 0)
        return false;
    if (g_pEntityManager->GetEntity(e->m_nId) != e || !e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
        return false;
    for (CHandleNode* n = g_pStage->m_PlayerList.Head(); n != nullptr; n = n->next)
        if (n->value == e->m_nId)
            return true;
    return false;
}

// The handle is checked on every call, so a target that died or left the list reads as null while
// m_hTarget keeps its value until Act clears it.
CIUnit* CIEBoss::Target() const
{
    if (m_hTarget == 0 || g_pEntityManager == nullptr)
        return nullptr;
    CIEntity* e = g_pEntityManager->GetEntity(m_hTarget);
    return IsLivePlayer(e) ? static_cast<CIUnit*>(e) : nullptr;
}

void CIEBoss::SetTarget(CIEntity* target) { m_hTarget = IsLivePlayer(target) ? target->m_nId : 0; }

void CIEBoss::ChooseTarget(int kind, int policy)
{
    if (kind == 0)
        SetTarget(SelectTarget(policy));
}

CIEntity* CIEBoss::SelectTarget(int policy)
{
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return nullptr;
    CIUnit* p[2] = {};
    int n = 0;
    // Only the first two live players in list order are considered.
    for (CHandleNode* h = g_pStage->m_PlayerList.Head(); h != nullptr && n < 2; h = h->next) {
        CIEntity* e = g_pEntityManager->GetEntity(h->value);
        if (IsLivePlayer(e))
            p[n++] = static_cast<CIUnit*>(e);
    }
    if (n == 0)
        return nullptr;
    // Policies 5 and 6 compare the exact class, not subclasses, and return the last match or null.
    // They bypass the single-player shortcut below.
    if (policy == 5 || policy == 6) {
        const SClassRecord* wanted = policy == 5 ? &CIPBrask::classCIPBrask : &CIPVelmaron::classCIPVelmaron;
        CIUnit* found = nullptr;
        for (int i = 0; i < n; ++i)
            if (p[i]->GetClass() == wanted)
                found = p[i];
        return found;
    }
    if (policy < 0 || policy > 4)
        return nullptr;
    if (n == 1)
        return p[0];
    // Distance on the floor plane without the 3x depth weight that SetGoal and MoveToGoal use.
    auto dist = [this](const CIUnit* u) {
        const float dx = u->m_fX - m_fX, dz = u->m_fFloorY - m_fFloorY;
        return std::sqrt(dx * dx + dz * dz);
    };
    // Ties keep the first player. Policy 0 picks the second only when the first has strictly more
    // hit points, and policy 3 only when the second is strictly nearer.
    bool second = false;
    switch (policy) {
    case 0:
        second = p[0]->m_Param.m_nHP > p[1]->m_Param.m_nHP;
        break;
    case 1:
        second = p[0]->m_Param.m_nHP < p[1]->m_Param.m_nHP;
        break;
    case 2:
        second = (StdRand() & 1) != 0;
        break;
    case 3:
        second = dist(p[1]) < dist(p[0]);
        break;
    default:
        second = dist(p[1]) > dist(p[0]);
        break;
    }
    return second ? p[1] : p[0];
}

// ---------------------------------------------------------------- the goal

void CIEBoss::SetGoal(int kind, int a, int b, int, int)
{
    // a and b are offsets, and the last two arguments are unused. Without a target, every kind, 0
    // and 6 included, ends with the goal on the boss's own position and floor line.
    const CIUnit* t = Target();
    const float fa = static_cast<float>(a), fb = static_cast<float>(b);
    switch (kind) {
    case 0:
        m_fGoalX = AreaLeft() + fa;
        m_fGoalY = AreaTop() + fb;
        break;
    case 1:
        if (t != nullptr) {
            m_fGoalX = m_Ani.m_bFlip ? m_fX + fa : m_fX - fa;
            m_fGoalY = m_fFloorY + fb;
        }
        break;
    case 2:
        if (t != nullptr) {
            // The goal is a pixels to the boss's side of the target. b is added to the target's
            // floor line when the boss's y is not less than the target's, and subtracted
            // otherwise.
            m_fGoalX = m_fX >= t->m_fX ? t->m_fX + fa : t->m_fX - fa;
            m_fGoalY = m_fY >= t->m_fY ? t->m_fFloorY + fb : t->m_fFloorY - fb;
        }
        break;
    case 3:
        if (t != nullptr) {
            const bool right = m_fX >= t->m_fX;
            float x = right ? t->m_fX + fa : t->m_fX - fa;
            // When x falls outside 0..1000 it is mirrored to the target's other side. Example:
            // target x 950 with the boss right of it and a 80 gives 1030, which becomes 870.
            if (x < 0.0f || x > 1000.0f)
                x = right ? t->m_fX - fa : t->m_fX + fa;
            m_fGoalX = x;
            m_fGoalY = m_fFloorY;
        }
        break;
    case 4:
        if (t != nullptr) {
            m_fGoalX = m_fX;
            m_fGoalY = m_fY >= t->m_fY ? t->m_fFloorY + fa : t->m_fFloorY - fa;
        }
        break;
    case 5:
        if (t != nullptr) {
            // Depth counts three times. Example: the boss 30 right of the target and 10 below it
            // in floor gives dz 30 and distance about 42.4; a 60 puts the goal about 42.4 right
            // and 14.1 down from the target. Sharing the target's spot leaves the goal unchanged.
            const float dx = m_fX - t->m_fX, dz = 3.0f * (m_fFloorY - t->m_fFloorY);
            const float dist = std::sqrt(dx * dx + dz * dz);
            if (dist != 0.0f) {
                m_fGoalX = t->m_fX + fa * dx / dist;
                m_fGoalY = t->m_fFloorY + fa * dz / (3.0f * dist);
            }
        }
        break;
    case 6:
        m_fGoalX = AreaLeft() + fa;
        m_fGoalY = m_fFloorY;
        break;
    default:
        break;
    }
    if (t == nullptr) {
        m_fGoalX = m_fX;
        m_fGoalY = m_fFloorY;
    }
    // x stays 10 inside the area, and the floor line stays between 330 and one below the ground's
    // bottom, at most 479.
    m_fGoalX = Clamp(m_fGoalX, AreaLeft() + kEdge, AreaRight() - kEdge);
    m_fGoalY = Clamp(m_fGoalY, kFloorTop, std::min(kGoalFloorBottom, GroundBottom(kMoveFloorBottom) - 1.0f));
}

void CIEBoss::FaceByGoalMode()
{
    // Modes 2, 3 and 4 clear, set or toggle the flip flag once, then reset the mode to -1. Modes 0
    // and 1 stay in force and act on every call, which is every standing MoveToGoal.
    switch (m_nGoalMode) {
    case 0:
    case 1: {
        const CIUnit* t = m_nGoalMode == 0 ? Target() : nullptr;
        const float x = t != nullptr ? t->m_fX : m_fGoalX;
        if (x == m_fX)
            return;
        m_Ani.m_bFlip = x > m_fX ? 1 : 0;
        // When this is reached through MoveToGoal, m_fZ holds the x from before the previous move,
        // so s is that move's x step. A positive step picks sequence 1, a negative step sequence
        // 0, and none keeps the sequence.
        const float s = m_fX - m_fZ;
        if (s > 0.0f)
            SetSequenceMemo(1);
        else if (s < 0.0f)
            SetSequenceMemo(0);
        return;
    }
    case 2:
        m_Ani.m_bFlip = 0;
        break;
    case 3:
        m_Ani.m_bFlip = 1;
        break;
    case 4:
        m_Ani.m_bFlip = m_Ani.m_bFlip ? 0 : 1;
        break;
    default:
        return;
    }
    m_nGoalMode = -1;
}

bool CIEBoss::MoveInScreen(float dx, float dz)
{
    // MoveBy receives dx negated while the flip flag is set. A grounded boss has y clamped and its
    // floor line follows; a flying or prop-standing boss keeps its y, and only its floor line is
    // clamped. The result is MoveBy's, from before the clamps.
    const bool whole = MoveBy(m_Ani.m_bFlip ? -dx : dx, dz, m_bNoClip != 0);
    m_fX = Clamp(m_fX, AreaLeft() + kEdge, AreaRight() - kEdge);
    // Where the ground ends above the screen's bottom, so does the boss's.
    const float bottom = std::min(kMoveFloorBottom, GroundBottom(kMoveFloorBottom));
    if (!m_bFlying && !m_bOnProp) {
        m_fY = Clamp(m_fY, kFloorTop, bottom);
        m_fFloorY = m_fY;
    } else {
        m_fFloorY = Clamp(m_fFloorY, kFloorTop, bottom);
    }
    return whole;
}

void CIEBoss::MoveToGoal()
{
    FaceByGoalMode();
    // Example: a goal 40 to the right and 10 lower on the floor gives dz 30 and d 50.
    const float dx = m_fGoalX - m_fX, dz = 3.0f * (m_fGoalY - m_fFloorY);
    const float d = std::sqrt(dx * dx + dz * dz);
    if (!(d != 0.0f))
        return;
    float sx = 0.0f, sz = 0.0f;
    if (m_nOrbit != 0) {
        // The goal vector is rotated by orbit/(d·π) radians and rescaled to length d, and the
        // difference becomes a sideways drift that grows as d shrinks. Example: orbit 10 at d 50
        // gives about 0.064 radians.
        const float theta = static_cast<float>(m_nOrbit) / (d * kPi);
        float rx = dx * std::cos(theta) - dz * std::sin(theta);
        float rz = dx * std::sin(theta) + dz * std::cos(theta);
        const float r = std::sqrt(rx * rx + rz * rz);
        if (r != 0.0f) {
            rx = rx * d / r;
            rz = rz * d / r;
        }
        sx = rx - dx;
        sz = rz - dz;
    }
    const float step = static_cast<float>(m_nSpeed) * m_fSpeedFactor;
    // The straight step is taken only while the goal is farther than one step, so the boss stops
    // short instead of overshooting. A negative speed steps away from the goal.
    if (m_nSpeed != 0 && d > std::fabs(step)) {
        sx += step * dx / d;
        sz += step * dz / d;
    }
    const float x0 = m_fX, floor0 = m_fFloorY;
    m_fZ = m_fX;
    MoveInScreen(sx, sz / 3.0f);
    // y is compared with the floor line from before the move. When nothing changed, the goal is
    // set onto the boss so later steps stop pushing.
    if (m_fX == x0 && m_fY == floor0) {
        m_fGoalX = m_fX;
        m_fGoalY = m_fY;
    }
    const float length = std::sqrt(sx * sx + sz * sz);
    // The step length is divided by 16 when running and by 8 when walking. Example: a walking step
    // of 4 at factor 1 plays at 0.5. No step at all shows ACT_Stand at rate 1.
    float rate = m_bRun ? m_fSpeedFactor * length / 16.0f : m_fSpeedFactor * length / 8.0f;
    if (rate == 0.0f) {
        SetActionMemo(ACT_Stand);
        rate = 1.0f;
    } else {
        SetActionMemo(m_bRun ? ACT_MoveD : ACT_MoveN);
    }
    SetAnimSpeed(std::fabs(rate));
}

// ---------------------------------------------------------------- jumps

void CIEBoss::JumpStart(int speed, int angle, int delay)
{
    if (m_bFlying)
        return;
    m_nJumpDelay = delay;
    m_bJumpAttack = 0;
    m_Motion.m_fTime = 0.0f;
    // Angle 90 jumps straight up. Other angles become 180 minus the angle while the flip flag is
    // clear, so 60 becomes 120.
    if (angle == 90) {
        Enter(MSG_JUMP);
        SetAction(ACT_JumpN, 0);
    } else {
        Enter(MSG_JUMP_MOVE);
        SetAction(ACT_JumpM, 0);
        if (!m_Ani.m_bFlip)
            angle = 180 - angle;
    }
    const float degrees = static_cast<float>(angle);
    m_Motion.m_fSpeed = static_cast<float>(speed);
    m_Motion.m_fAngle = degrees;
    m_Motion.m_fRadian = degrees * kPi / 180.0f;
    m_Motion.m_fCos = std::cos(m_Motion.m_fRadian);
    m_Motion.m_fSin = std::sin(m_Motion.m_fRadian);
    m_Motion.m_fScale = 80.0f;
    m_Ani.m_bHold = 1;
    m_bFlying = 1;
    if (g_pStage != nullptr)
        g_pStage->PlayEffect(34);
}

bool CIEBoss::JumpStep(int attack, int xmin, int xmax)
{
    // On each step, the boss finishes a running air attack, otherwise counts down the delay,
    // otherwise tries to start one. Once an attack ends, another may start in the same jump.
    // Attack -1 means no air attack.
    if (m_bJumpAttack) {
        if (IsAttackFinished()) {
            FinishAttack();
            m_bJumpAttack = 0;
        }
    } else if (m_nJumpDelay > 0) {
        --m_nJumpDelay;
    } else if (attack != -1) {
        if (const CIUnit* t = Target()) {
            const float ahead = m_Ani.m_bFlip ? t->m_fX - m_fX : m_fX - t->m_fX;
            if (ahead >= static_cast<float>(xmin) && ahead <= static_cast<float>(xmax) &&
                std::fabs(t->m_fFloorY - m_fFloorY) < 16.0f) {
                BeginAttack(attack);
                m_bJumpAttack = 1;
            }
        }
    }
    return !m_bFlying;
}

// ---------------------------------------------------------------- minions

void CIEBoss::SummonMinions()
{
    // The countdown starts at 0, so the first wave comes at once and then one comes every
    // interval+1 steps. Example: interval 3 summons on steps 1, 5 and 9.
    if (m_nSummonMax == 0 || m_nSummonKindCount <= 0)
        return;
    if (m_nSummonCountdown > 0) {
        --m_nSummonCountdown;
        return;
    }
    m_nSummonCountdown = m_nSummonInterval;
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return;
    const int stage = g_pStage->StageIndex();
    const bool leftOnly = stage == 3 || stage == 5 || stage == 7;
    // However many a wave asks for, the entity table holds at most
    // MAX_ENTITY; a minion that cannot be created ends the wave.
    const int64_t perWave = m_nSummonPerWave < static_cast<int32_t>(MAX_ENTITY) ? m_nSummonPerWave : MAX_ENTITY;
    for (int64_t i = 0; i < perWave; ++i) {
        // A minion is still created while the count equals the maximum, so the enemy list can
        // reach maximum+1.
        if (static_cast<int64_t>(g_pStage->m_EnemyList.Count()) > m_nSummonMax)
            break;
        const int kind = m_nSummonKind[StdRand() % m_nSummonKindCount];
        // Never below the ground's lowest line, where the boss's gauge would
        // hide it.
        const float drawn = AreaTop() + 335.0f + static_cast<float>(StdRand() % 140);
        const float y = std::min(drawn, GroundBottom(drawn));
        // A coin flip places the minion either 100 left of the area or 1100 right of its left
        // edge.
        float x = AreaLeft() - 100.0f;
        if (!leftOnly && (StdRand() & 1) != 0)
            x = AreaLeft() + 1100.0f;
        // A kind counts the types from the first common thug.  Only the
        // common and middle enemies come as minions: a kind whose type has
        // no class, or a boss or non-enemy class, is skipped.
        const int64_t type = static_cast<int64_t>(kind) + ETT_FIRST_COMMON;
        SClassRecord* record = type > 0 && type <= 0x7FFF ? GetClassByType(static_cast<int>(type)) : nullptr;
        if (record == nullptr || !record->IsKindOf(&CIEnemy::classCIEnemy) || record->IsKindOf(&CIEBoss::classCIEBoss))
            continue;
        CIEntity* minion = g_pEntityManager->CreateEntity(record, 0);
        if (minion == nullptr)
            break;
        minion->m_fX = x;
        minion->m_fY = y;
        minion->Init(0);
    }
}
