/*
 * Implements the common body of every fighting unit: a message-driven state machine, an animation
 * step that ends actions, walking by the motion the frames carry, and jump and fall physics.
 * Messages, often sent to the unit itself through SendSelf, pick an action and Enter a state. Act
 * steps the animation, and when an action ends, OnActionEnd sends the follow-up state. Act then
 * moves the unit and keeps it on its floor line, or hands over to FlightStep or FallCheck. These
 * share m_Motion's time and the prop fields m_bOnProp and m_fPendingFloorY.
 */
#include "entities/units/CIUnit.h"

#include <cmath>
#include <cstring>

#include "core/FloatToInt.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIUnit, CIEntity)

CIUnit::CIUnit()
{
    m_dwFlags |= EF_ACTOR | EF_DEPTH_SORTED;
    // Action k maps to animation k by default; SetActionAnim overrides single slots.
    for (uint16_t a = 0; a < 27; ++a)
        m_wActionAnim[a] = static_cast<uint16_t>(a + 1);
    m_nState = MSG_STAND;
    m_nWalkState = MSG_STAND;
    SetType(Type());
}

void CIUnit::SetType(uint32_t type)
{
    // All three animations use the type as their sprite set. The body starts on whatever animation
    // the Stand action maps to.
    m_Ani.m_nSet = m_Ani.m_nBaseSet = type;
    m_Ani.SetActionById(GetActionAnim(ACT_Stand), 0, 0);
    m_Shadow.m_nSet = m_Shadow.m_nBaseSet = type;
    m_Shadow.SetActionById(ACT_Shadow, 0, 0);
    m_TrailAni.m_nSet = m_TrailAni.m_nBaseSet = type;
    m_TrailAni.SetAction(0, 0, 0);
    // Cleared first, so a type with no parameter row gets zeros, including HP 0, which Act treats
    // as out of life.
    m_Param = {};
    if (const SUnitParam* p = ::GetParamForUnit(static_cast<int>(type)))
        m_Param = *p;
    // m_Param.m_nHP is the life Act checks; m_nMaxHP keeps the starting value.
    m_nMaxHP = m_Param.m_nHP;
    ClearHitMemory();
}

uint16_t CIUnit::GetActionAnim(uint16_t action) const
{
    // Ids outside 1 to 27 pass through unchanged as animation ids.
    return action >= 1 && action <= 27 ? m_wActionAnim[action - 1] : action;
}

void CIUnit::SetActionAnim(uint16_t action, uint16_t anim)
{
    // Out-of-range actions are ignored.
    if (action >= 1 && action <= 27)
        m_wActionAnim[action - 1] = anim;
}

void CIUnit::SetAnimSpeed(float factor)
{
    if (!(factor >= 0.0f))  // also NaN
        factor = 0.0f;
    // Clamped to 0 to 64: 100 becomes 64 and -1 becomes 0.
    m_Ani.m_fSpeed = factor > 64.0f ? 64.0f : factor;
}

bool CIUnit::SetAction(uint16_t action, uint16_t seq) { return m_Ani.SetActionById(GetActionAnim(action), seq, 0); }

void CIUnit::Enter(int32_t id)
{
    // Enter only records the state; callers choose the animation themselves.
    m_nPrevState = m_nState;
    m_nState = id;
}

void CIUnit::SendSelf(int32_t id, uint16_t arg)
{
    // Zeroed, so the flag is 0 and the message is never taken as an action end. It is handled at
    // once through the virtual OnMessage.
    SMessage m{};
    m.m_nMsg = id;
    m.m_wArg = arg;
    OnMessage(&m);
}

void CIUnit::ClearHitMemory()
{
    m_hLastHitBy = 0;
    // -1 means no hit has been recorded.
    m_nLastHitSeq = m_nLastHitAnim = m_nLastHitFrame = -1;
}

// Clamped to 0 to TRAIL_MAX.
void CIUnit::SetTrailLength(int n) { m_nTrailLength = n < 0 ? 0 : n > TRAIL_MAX ? TRAIL_MAX : n; }

void CIUnit::PushTrail()
{
    // A zero length turns the trail off and drops what was recorded.
    if (m_nTrailLength <= 0) {
        m_nTrailCount = 0;
        return;
    }
    // If the length shrank, the count is cut to fit.
    if (m_nTrailCount > m_nTrailLength)
        m_nTrailCount = m_nTrailLength;
    m_Trail[m_nTrailHead] = {m_Ani.m_nAnim, m_Ani.m_nSeq, m_Ani.m_nFrame, m_Ani.m_bFlip, m_fX, m_fY};
    // A ring buffer with head as the next slot to write: with length 4, head goes 0, 1, 2, 3, 0.
    m_nTrailHead = (m_nTrailHead + 1) % m_nTrailLength;
    if (m_nTrailCount < m_nTrailLength)
        ++m_nTrailCount;
}

void CIUnit::ClearTrail()
{
    m_nTrailHead = 0;
    m_nTrailCount = 0;
}

const STrailRecord& CIUnit::TrailAt(int i) const
{
    static const STrailRecord none{};
    if (i < 0 || i >= m_nTrailCount || m_nTrailLength <= 0)
        return none;
    // Index 0 is the oldest record. With length 4, head 1, count 4 and i 0, the slot is
    // (1−4+0+8)%4 = 1. Adding twice the length keeps the sum non-negative.
    return m_Trail[(m_nTrailHead - m_nTrailCount + i + 2 * m_nTrailLength) % m_nTrailLength];
}

void CIUnit::Init(uint32_t)
{
    if (IsBoss())
        FillBossGauge(true);
}

void CIUnit::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    const int32_t id = msg->m_nMsg;
    // Once removing, every message is ignored; while dying, only MSG_REMOVE gets through, so hits
    // and moves cannot revive the unit.
    if (m_nState == MSG_REMOVE || (m_nState == MSG_DYING && id != MSG_REMOVE))
        return;
    const uint32_t type = Type();
    const uint8_t facing = static_cast<uint8_t>(msg->m_wArg & 0xFF);
    (void)facing;
    switch (id) {
    case MSG_STAND:
        // The hold flag is cleared even when the unit is already standing.
        m_Ani.m_bHold = 0;
        // Only a real change resets the attack and hurt flags that gate the attack cases.
        if (m_nState != MSG_STAND) {
            m_bAttacking = 0;
            m_bHurt = 0;
            Enter(id);
            SetAction(ACT_Stand, 0);
            m_nWalkState = MSG_STAND;
        }
        break;
    case MSG_FACE_LEFT:
        m_Ani.m_bFlip = 0;
        break;
    case MSG_FACE_RIGHT:
        m_Ani.m_bFlip = 1;
        break;
    case MSG_MOVE:
        // A repeated message does not restart the walking animation.
        if (IsFree() && m_nState != id) {
            m_Ani.m_bHold = 0;
            SetAction(ACT_MoveN, 2);
            Enter(id);
        }
        break;
    case MSG_MOVE_UP:
    case MSG_MOVE_DOWN:
        if (IsFree() && m_nState != id) {
            // The sequence of ACT_MoveN gives the direction: 0 up, 1 up-left, 2 sideways, 3
            // down-left, 4 down.
            SetAction(ACT_MoveN, id == MSG_MOVE_UP ? 0 : 4);
            Enter(id);
        }
        break;
    case MSG_MOVE_LEFT:
    case MSG_MOVE_RIGHT:
    case MSG_MOVE_UP_LEFT:
    case MSG_MOVE_DOWN_LEFT:
        if (IsFree()) {
            // The facing is set on every message; only MSG_MOVE_RIGHT faces right, and the
            // diagonals face left.
            m_Ani.m_bFlip = id == MSG_MOVE_RIGHT ? 1 : 0;
            if (m_nState != id) {
                SetAction(ACT_MoveN, id == MSG_MOVE_UP_LEFT ? 1 : id == MSG_MOVE_DOWN_LEFT ? 3 : 2);
                Enter(id);
            }
        }
        break;
    case MSG_STAND_UP:
        m_Ani.m_bHold = 0;
        if (m_nState != MSG_STAND_UP) {
            SetAction(ACT_StandUp, 0);
            Enter(id);
        }
        break;
    case MSG_JUMP:
    case MSG_JUMP_MOVE:
        // m_bFlying blocks a second jump until FlightStep lands the unit.
        if (IsFree() && !m_bFlying) {
            Enter(id);
            // Restarts the flight clock, so FlightStep's height curve begins at 0.
            m_Motion.m_fTime = 0;
            const bool right = m_Ani.m_bFlip != 0;
            if (id == MSG_JUMP) {
                m_Motion.m_fSpeed = 5.0f;
                m_Motion.SetAngle(90.0f);
                SetAction(ACT_JumpN, 0);
            } else {
                m_Motion.m_fSpeed = m_bRunning ? 6.0f : 5.0f;
                // 90 degrees is straight up. A moving jump leans toward the facing: 60 or 120
                // degrees at speed 6 when running, 70 or 110 at speed 5 when walking.
                m_Motion.SetAngle(m_bRunning ? (right ? 60.0f : 120.0f) : (right ? 70.0f : 110.0f));
                SetAction(ACT_JumpM, 0);
            }
            // FlightStep or FallCheck clears the hold on landing.
            m_Ani.m_bHold = 1;
            m_bFlying = 1;
            PlayStageEffect(34);
        }
        break;
    case MSG_ATTACK_N1:
    case MSG_ATTACK_N2:
        // m_bAttacking is cleared only by OnActionEnd or a real change to MSG_STAND, so one attack
        // at a time.
        if (!m_bHurt && m_nState != MSG_STAND_UP && !m_bAttacking) {
            m_bAttacking = 1;
            if (m_nState != id) {
                SetAction(id == MSG_ATTACK_N1 ? ACT_AttackN1 : ACT_AttackN2, 0);
                Enter(id);
                // The second normal attack and the knife-type units play effect 19, the listed
                // blunt types play 20, and other types play none.
                if (id == MSG_ATTACK_N2 || type == ETT_KNIFE_A || type == ETT_KNIFE_B || type == ETT_KNIFE_C ||
                    type == ETT_KORRIN)
                    PlayStageEffect(19);
                else if (type == ETT_BALK_A || type == ETT_BALK_B || type == ETT_BALK_C || type == ETT_PIPE)
                    PlayStageEffect(20);
            }
        }
        break;
    case MSG_ATTACK_S1:
    case MSG_ATTACK_S2:
        // Special attacks are also refused in the air and while either special attack is already
        // running.
        if (!m_bHurt && !m_bFlying && m_nState != MSG_ATTACK_S1 && m_nState != MSG_ATTACK_S2 && !m_bAttacking) {
            SetAction(id == MSG_ATTACK_S1 ? ACT_AttackS1 : ACT_AttackS2, 0);
            Enter(id);
            m_bAttacking = 1;
            static const int kS1[][2] = {
                {ETT_BRASK, 7}, {ETT_VELMARON, 16}, {ETT_ORDAVENK, 38}, {ETT_DRAVIK, 39}, {ETT_TESSALO, 40}};
            static const int kS2[][2] = {
                {ETT_BRASK, 8}, {ETT_VELMARON, 17}, {ETT_PELVADRUN, 37}, {ETT_TOSKAREL, 41}, {ETT_KORRIN, 42}};
            // A type missing from this attack's table plays no effect; a type listed twice would
            // play both.
            for (const auto& row : id == MSG_ATTACK_S1 ? kS1 : kS2)
                if (static_cast<uint32_t>(row[0]) == type)
                    PlayStageEffect(row[1]);
        }
        break;
    case MSG_DAMAGE_N1:
    case MSG_DAMAGE_N2:
    case MSG_DAMAGE_D:
    case MSG_DAMAGE_SD1:
    case MSG_DAMAGE_SD2:
        // The spark comes first; both calls get the same message.
        MakeHitSpark(msg);
        OnDamage(msg);
        break;
    case MSG_GUARD:
        if (m_nState != MSG_GUARD) {
            PlayStageEffect(40);
            SetAction(ACT_Guard, 0);
            Enter(id);
        }
        break;
    case MSG_REMOVE:
        if (m_nState != MSG_REMOVE) {
            // Removing a boss turns off the slow motion set when it began dying and sets the logic
            // rate to 25.
            if (IsBoss() && g_pStage != nullptr) {
                g_pStage->m_bSlowMotion = 0;
                g_pStage->SetLogicRate(25);
            }
            SetAction(ACT_Die, 0);
            Enter(id);
        }
        break;
    case MSG_DYING:
        // Set on every MSG_DYING, which keeps attacks refused.
        m_bHurt = 1;
        if (m_nState != MSG_DYING) {
            SetAction(ACT_DamageD, 0);
            Enter(id);
            if (IsBoss() && g_pStage != nullptr)
                g_pStage->m_bSlowMotion = 1;
            // Death effects by type; other types play none.
            if (type == ETT_TOSKAREL)
                PlayStageEffect(31);
            else if (type == ETT_ORDAVENK || type == ETT_TESSALO || type == ETT_QUEN)
                PlayStageEffect(32);
            else if (type == ETT_JUDO_A || type == ETT_JUDO_B || type == ETT_JUDO_C)
                PlayStageEffect(44);
        }
        break;
    default:
        break;
    }
}

void CIUnit::OnActionEnd(SMessage* msg)
{
    // Cleared on every call, before the flag check.
    ClearHitMemory();
    // Only flagged messages, the ones built in StepBody and Act, lead to a follow-up state.
    if (msg == nullptr || msg->m_bFlag == 0)
        return;
    const int32_t s = msg->m_nMsg;
    // This relies on the numeric order of the message ids: every attack id from N1 to ATTACK_END
    // returns to standing.
    if (s >= MSG_ATTACK_N1 && s <= MSG_ATTACK_END) {
        m_bAttacking = 0;
        SendSelf(MSG_STAND);
    } else if (s == MSG_DAMAGE_N1 || s == MSG_DAMAGE_N2) {
        m_bHurt = 0;
        SendSelf(MSG_STAND);
    } else if (s >= MSG_DAMAGE_D && s <= MSG_DAMAGE_SD2) {
        m_bHurt = 0;
        SendSelf(MSG_STAND_UP);
    } else if (s == MSG_DYING) {
        // Chain of death: the dying animation's end sends MSG_REMOVE, and the end of the ACT_Die
        // animation that follows deletes the unit.
        SendSelf(MSG_REMOVE);
    } else if (s == MSG_REMOVE) {
        DeleteSelf();
    } else {
        SendSelf(MSG_STAND);
    }
}

void CIUnit::StepBody(float* dx, float* dy)
{
    // A true result means the action's animation finished; the current state is reported as the
    // ended action.
    if (StepAnimation(m_Ani, dx, dy)) {
        SMessage m{};
        m.m_nMsg = m_nState;
        m.m_bFlag = 1;
        OnActionEnd(&m);
    }
}

void CIUnit::Act()
{
    // 1. The light-hit series lasts 60 steps after a hit.
    const uint16_t n = m_nSinceHit;
    m_nSinceHit = static_cast<uint16_t>(n + 1);
    // The reset also rewinds the counter, so it cycles every 62 steps even without hits.
    if (n > 60) {
        m_nLightHits = 0;
        m_nSinceHit = 0;
    }
    // 2. The body animation.
    float dx = 0, dy = 0;
    // Bosses advance without collecting motion; their motion is read after the life check.
    if (IsBoss()) {
        if (m_Ani.Advance()) {
            SMessage m{};
            m.m_nMsg = m_nState;
            m.m_bFlag = 1;
            OnActionEnd(&m);
        }
    } else {
        StepBody(&dx, &dy);
    }
    // 3. Out of life.
    if (m_Param.m_nHP <= 0 && m_nState != MSG_DYING && m_nState != MSG_DAMAGE_SD1)
        SendSelf(MSG_DYING);
    // 4. The frame motion of a boss.
    if (IsBoss()) {
        // The frame's motion for the boss replaces the zero deltas.
        const auto m = m_Ani.GetMotion();
        dx = m.first;
        dy = m.second;
    }
    // 5. Walking by the frames' motion.
    if (!(m_nState == MSG_DAMAGE_D && m_bFlying)) {
        // Reached unless the unit was knocked down in flight, which goes straight to FlightStep.
        if (dx != 0.0f || dy != 0.0f) {
            if (m_pRunInfo != nullptr && m_pRunInfo->m_bBoost) {
                // The boost truncates dx and adds 20 percent in integer steps: 7.9 becomes 7, then
                // 7 + 140/100 = 8. dy is unchanged.
                int k = std::abs(TruncToInt(dx));
                k = k + k * 20 / 100;
                dx = dx < 0.0f ? -static_cast<float>(k) : static_cast<float>(k);
            }
            MoveBy(dx, dy, m_bNoClip != 0);
        }
        // 6. On the ground.
        if (!m_bFlying) {
            // A falling unit, outside these three states, runs FallCheck instead of the ground
            // step.
            if (m_bFalling && m_nState != MSG_DAMAGE_D && m_nState != MSG_ATTACK_S1 && m_nState != MSG_ATTACK_CA) {
                FallCheck();
                return;
            }
            if (m_nState >= MSG_STAND && m_nState <= MSG_STAND_UP) {
                const int x = TruncToInt(m_fX);
                // In states MSG_STAND to MSG_STAND_UP, off a prop, when TestCell reports the
                // position with flag 1, y is set from the floor line's distance to the ceiling.
                if (g_pWorld != nullptr && g_pWorld->TestCell(x, TruncToInt(m_fY), 1) && !m_bOnProp)
                    m_fY = m_fFloorY - static_cast<float>(g_pWorld->DistToCeiling(x, TruncToInt(m_fFloorY))) + 1.0f;
                // While grounded, the floor line follows y.
                m_fFloorY = m_fY;
            }
            return;
        }
    }
    // 7, 8. Flight.
    FlightStep();
}

void CIUnit::FlightStep()
{
    // A flight that starts on a prop's top (a jump, a throw, a fall) leaves
    // the prop as stepping off its edge does: the flight comes down on the
    // prop's floor line, or on a prop's top again if it meets one.
    if (m_bOnProp) {
        m_bOnProp = 0;
        // A pending floor line of 0 means none.
        if (m_fPendingFloorY != 0.0f)
            m_fFloorY = m_fPendingFloorY;
        m_fPendingFloorY = 0.0f;
    }
    // A flight from above the ground's lowest line comes down no lower than
    // it (a hero who appears drops 200 pixels, which may reach past it).
    const float ground = GroundBottom(m_fFloorY);
    if (m_fY <= ground && m_fFloorY > ground)
        m_fFloorY = ground;
    CMotion& mo = m_Motion;
    const float t = mo.m_fTime;
    // h(t) is the height reached after t. Each step advances t by 0.04 and moves by h(t) −
    // h(t+0.04), so dy is negative going up and positive coming down.
    auto h = [&mo](float tt) { return (mo.m_fSin * mo.m_fSpeed - 4.9f * tt) * mo.m_fScale * tt; };
    // The horizontal step is truncated toward zero each step.
    float dxw = static_cast<float>(TruncToInt(mo.m_fCos * mo.m_fScale * mo.m_fSpeed * 0.04f));
    const int dy = TruncToInt(h(t)) - TruncToInt(h(t + 0.04f));
    mo.m_fTime = t + 0.04f;
    mo.m_nLastDy = dy;
    m_bFalling = dy > 0 ? 1 : 0;
    if (!m_bNoClip)
        dxw = LimitByWalls(dxw);
    const float nx = m_fX + dxw, ny = m_fY + static_cast<float>(dy);
    // Landing on a woodbox's or drum's top while falling.
    bool onTop = false;
    if (dy > 0) {
        SPropHit p{};
        if (FindProp(nx, ny, true, &p)) {
            // The prop counts only when its bottom lies between the floor line and 34 pixels below
            // it, so the prop stands on about the same ground line.
            if (std::fabs((p.bottom - 17.0f) - m_fFloorY) <= 17.0f) {
                m_bOnProp = 1;
                m_fX = nx;
                // One pixel above the prop's top.
                m_fY = p.top - 1.0f;
                onTop = true;
            }
        }
    }
    if (onTop) {
        m_bFlying = 0;
        SendSelf(MSG_STAND);
        m_Ani.m_bHold = 0;
        return;
    }
    m_fX = nx;
    m_fY = ny;
    // Still above the floor line: the flight goes on.
    if (m_fY < m_fFloorY)
        return;
    // With a pending floor line, reaching the current one moves the floor there and the flight
    // goes on.
    if (m_fPendingFloorY != 0.0f) {
        m_fFloorY = m_fPendingFloorY;
        m_fPendingFloorY = 0.0f;
        return;
    }
    m_bFlying = 0;
    m_fY = m_fFloorY;
    m_Ani.m_bHold = 0;
    // A knocked-down or dying unit keeps its state, with no stand and no landing effect.
    if (m_nState == MSG_DAMAGE_D || m_nState == MSG_DYING) {
        m_bFalling = 0;
        return;
    }
    SendSelf(MSG_STAND);
    PlayStageEffect(35);
}

void CIUnit::FallCheck()
{
    SPropHit p{};
    // Still over a prop one pixel down. If its top lies below the unit and the unit is on a prop,
    // the prop's bottom becomes the pending floor line.
    if (FindProp(m_fX, m_fY + 1.0f, true, &p)) {
        if (p.top > m_fY && m_bOnProp)
            m_fPendingFloorY = p.bottom;
        return;
    }
    // Stepped off a prop's edge: the motion resets and the floor line moves to the pending one.
    // m_bFalling stays set, so the next Act drops the unit here.
    if (m_bOnProp) {
        m_Motion.Reset();
        m_bOnProp = 0;
        m_bFlying = 0;
        if (m_fPendingFloorY != 0.0f)
            m_fFloorY = m_fPendingFloorY;
        m_fPendingFloorY = 0.0f;
        return;
    }
    CMotion& mo = m_Motion;
    const float t = mo.m_fTime;
    auto h = [&mo](float tt) { return (mo.m_fSin * mo.m_fSpeed - 4.9f * tt) * mo.m_fScale * tt; };
    // Uses the same height curve as FlightStep, vertical only.
    const int dy = TruncToInt(h(t)) - TruncToInt(h(t + 0.04f));
    mo.m_fTime = t + 0.04f;
    m_fY += static_cast<float>(dy);
    if (m_fY >= m_fFloorY) {
        m_fY = m_fFloorY;
        m_bFalling = 0;
        m_bFlying = 0;
        SendSelf(MSG_STAND);
        m_Ani.m_bHold = 0;
    }
}

void CIUnit::DrawShadow()
{
    // A unit whose animation has no anchor points draws no shadow.
    if (g_pSprManager == nullptr || GetAnchorPoints(&m_Ani, nullptr) <= 0)
        return;
    const auto p = GetHitPoint(m_Ani, m_fX, m_fY, 0);
    m_Shadow.m_bFlip = m_Ani.m_bFlip;
    // The shadow sits at the hit point's x, on the floor line, so it stays on the ground during
    // jumps; on a prop it sits at the unit's own y.
    g_pSprManager->DrawSprite(&m_Shadow, p.first, m_bOnProp ? m_fY : m_fFloorY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}

void CIUnit::Draw(uint32_t)
{
    if (g_pSprManager == nullptr)
        return;
    // The shadow is drawn first, so the body covers it.
    DrawShadow();
    g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}
