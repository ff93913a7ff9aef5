/*
 * Implements the hero that a player drives. Construction puts the hero in the stage's interface
 * slot and player list and ties it to a run record; destruction sends the interface MSG_REMOVE.
 * OnMessage turns key messages into messages the hero sends to itself (walk, jump, attack) and
 * handles those too, passing the rest on to CIUnit. Act runs in a fixed order each step:
 * rise-shield countdown, key walking, the unit step, combo timeout, trail push, then the hit tests
 * in CIPlayerCombat.cpp. The run record is looked up again through GetPlayerIndex on each use, so
 * it follows whichever slot holds this hero's id.
 */
#include "entities/heroes/CIPlayer.h"

#include <cstdint>

#include "core/FloatToInt.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIPlayer, CIUnit)

namespace {
// Stage index of the final duel; InDuel compares StageIndex against it.
constexpr int FINAL_STAGE = 22;
constexpr int HERO_TRAIL = 3;  // after-image records kept
}  // namespace

CIPlayer::CIPlayer()
{
    m_dwFlags |= EF_PLAYER;
    SetTrailLength(HERO_TRAIL);
    m_Ani.m_bFlip = 1;
    if (g_pStage != nullptr) {
        // The slot must hold this id before GetPlayerRecord runs below, because the record is
        // found only through that slot; without it the life carry-over would be skipped.
        g_pStage->SetInterfacePlayer(g_pStage->m_nNewPlayer, m_nId);
        EnterList(&CStage::m_PlayerList, false);
    }
    m_pRunInfo = GetPlayerRecord();
    // A zero life in the record means none was kept yet, so the record takes this unit's HP as
    // both current and maximum life, passed through ClampLifeU16.
    if (m_pRunInfo != nullptr) {
        if (m_pRunInfo->m_nLife != 0) {
            m_Param.m_nHP = m_pRunInfo->m_nLife;  // the life carries over between stages
        } else {
            m_pRunInfo->m_nLife = ClampLifeU16(m_Param.m_nHP);
            m_pRunInfo->m_nMaxLife = ClampLifeU16(m_Param.m_nHP);
        }
    }
}

CIPlayer::~CIPlayer()
{
    LeaveList(&CStage::m_PlayerList);
    if (g_pStage != nullptr) {
        // The interface may create the next hero and knock the enemies down
        // from here, while the entity manager destroys this one.
        SMessage m{};
        m.m_nMsg = MSG_REMOVE;
        g_pStage->SendToInterface(&m);
    }
}

// The param is ignored; every hero starts on animation 0.
void CIPlayer::Init(uint32_t) { m_Ani.SetAction(0, 0, 0); }

int CIPlayer::GetPlayerIndex() const
{
    // With no stage, or an id of 0, there is no slot to search.
    if (g_pStage == nullptr || m_nId == 0)
        return -1;
    // Only the two interface slots are checked, and the first one whose handle equals m_nId gives
    // the index.
    for (int i = 0; i < 2; ++i)
        if (g_pStage->InterfacePlayer(i) == m_nId)
            return i;
    return -1;
}

SPlayerInfo* CIPlayer::GetPlayerRecord() const
{
    const int i = GetPlayerIndex();
    return i < 0 ? nullptr : g_pStage->PlayerInfo(i);
}

bool CIPlayer::InDuel()
{
    return g_pStage != nullptr && g_pStage->StageIndex() == FINAL_STAGE && !g_pStage->BossMode();
}

// Truncation compares whole units. For example, floor 300.0 and y 300.7 both give 300 and count as
// grounded, while y 299.9 gives 299 and does not.
bool CIPlayer::OnGround() const { return m_bOnProp || TruncToInt(m_fFloorY) == TruncToInt(m_fY); }

bool CIPlayer::Movable() const
{
    // OnMessage uses this test to gate the side keys and the jump key.
    return m_nState != MSG_APPEAR && m_nState != MSG_STAND_UP && !m_bInputLock && !m_bHurt && !m_bAttacking;
}

void CIPlayer::Sound(int brask, int velmaron)
{
    // Any type other than ETT_BRASK plays the second number. For example, Sound(9, 18) plays
    // effect 9 for Brask and 18 for Velmaron.
    if (g_pStage != nullptr)
        g_pStage->PlayEffect(Type() == ETT_BRASK ? brask : velmaron);
}

void CIPlayer::StoreLife()
{
    if (SPlayerInfo* info = GetPlayerRecord())
        info->m_nLife = ClampLifeU16(m_Param.m_nHP);
}

void CIPlayer::AddScore(int64_t points)
{
    SPlayerInfo* info = GetPlayerRecord();
    if (info == nullptr)
        return;
    // Summing in 64 bits keeps the result from wrapping. For example, 2,147,483,000 + 1000 =
    // 2,147,484,000, which is clamped to 2,147,483,647.
    int64_t s = static_cast<int64_t>(info->m_nScore) + points;
    if (s > INT32_MAX)
        s = INT32_MAX;
    if (s < INT32_MIN)
        s = INT32_MIN;
    info->m_nScore = static_cast<int32_t>(s);
}

void CIPlayer::NextComboStep()
{
    // With a chained hit pending, the combo moves one step, wrapping 5 to 0. Without one, a combo
    // already at step 3 or later still advances and restarts its wait, while steps 0 to 2 fall
    // back to 0. For example, step 1 gives 0, step 3 gives 4 and step 5 gives 0.
    if (m_bComboNext) {
        m_nComboStep = m_nComboStep >= 5 ? 0 : m_nComboStep + 1;
        m_bComboNext = 0;
    } else if (m_nComboStep >= 3) {
        m_nComboStep = m_nComboStep >= 5 ? 0 : m_nComboStep + 1;
        m_nComboWait = 0;
    } else {
        m_nComboStep = 0;
    }
}

void CIPlayer::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    const int32_t id = msg->m_nMsg;
    // Once removed, nothing is handled; while dying, only MSG_REMOVE gets through.
    if (m_nState == MSG_REMOVE || (m_nState == MSG_DYING && id != MSG_REMOVE))
        return;
    // The low byte of m_wArg carries the key's press state; any nonzero value counts as pressed.
    const bool pressed = (msg->m_wArg & 0xFF) != 0;
    const bool jumping = m_nState == MSG_JUMP || m_nState == MSG_JUMP_MOVE;
    switch (id) {
    case MSG_APPEAR:
        if (m_nState != MSG_APPEAR) {
            SetAction(ACT_Appear, 0);
            Enter(id);
            m_Motion.Reset();
            // The floor is placed 200 units from y and the unit is marked flying, so the
            // appearance moves toward that floor with its animation held.
            m_fFloorY = m_fY + 200.0f;
            m_bFlying = 1;
            m_Ani.m_bHold = 1;
            Sound(9, 18);
        }
        return;
    case MSG_MOVE:
        if (m_nState != MSG_APPEAR && m_nState != MSG_MOVE && !m_bInputLock) {
            m_Ani.m_bHold = 0;
            Enter(id);
        }
        return;
    case MSG_RUN:
        // A run starts only on the ground, unhurt, outside stand-up and appearance, with input
        // free and not already running. It enters MSG_MOVE with the run animations.
        if (OnGround() && !m_bHurt && m_nState != MSG_STAND_UP && m_nState != MSG_APPEAR && !m_bInputLock &&
            !m_bRunning) {
            SetActionAnim(ACT_MoveN, ACT_MoveD);
            Enter(MSG_MOVE);
            m_bRunning = 1;
            if (g_pStage != nullptr)
                g_pStage->PlayEffect(33);
        }
        return;
    case MSG_STAND_UP:
        // In the duel a stand-up raises the rise shield; the break then hands the stand-up itself
        // to CIUnit.
        if (InDuel())
            m_bRiseShield = 1;
        break;
    case MSG_ATTACK_N1:
        // The combo step chooses the Attack-N1 sequence. For example, step 5 plays sequence 5.
        if (!m_bAttacking && m_nState != MSG_HOLD && m_nState != MSG_ATTACK_N1) {
            NextComboStep();
            SetAction(ACT_AttackN1, static_cast<uint16_t>(m_nComboStep));
            // In the air the state stays a jump, so the jump goes on. m_nPrevState keeps the
            // earlier state, and TakeHeroHits reads it for an attacker in a forward jump.
            m_nPrevState = m_nState;
            if (!jumping)
                m_nState = MSG_ATTACK_N1;
            m_bAttacking = 1;
            // Steps 0 to 2 and the finisher at step 5 make a sound; steps 3 and 4 are silent.
            if (m_nComboStep <= 2)
                Sound(1, 10);
            else if (m_nComboStep == 5)
                Sound(3, 12);
        }
        return;
    case MSG_ATTACK_JA1:
        // Setting m_nPrevState to MSG_ATTACK_JA1 blocks a second upright-jump attack until
        // m_nPrevState changes.
        if (m_nPrevState != MSG_ATTACK_JA1) {
            SetAction(ACT_AttackJA1, 0);
            m_nPrevState = MSG_ATTACK_JA1;
            m_bAttacking = 1;
        }
        return;
    case MSG_ATTACK_JA2:
        // At most two forward-jump attacks are allowed, at counts 0 and 1; MSG_KEY_A resets the
        // count when the jump starts from a walk. The count also picks the sequence, with a
        // negative count read as 0.
        if (m_nJumpAttacks <= 1) {
            SetAction(ACT_AttackJA2, static_cast<uint16_t>(m_nJumpAttacks < 0 ? 0 : m_nJumpAttacks));
            ++m_nJumpAttacks;
            m_nPrevState = MSG_ATTACK_JA2;
            m_bAttacking = 1;
        }
        return;
    case MSG_ATTACK_DA:
        // The dash attack needs m_bRunning, which MSG_RUN sets and MSG_STAND clears.
        if (OnGround() && !m_bHurt && m_nState != MSG_STAND_UP && m_bRunning && m_nState != MSG_ATTACK_DA) {
            SetAction(ACT_AttackDA, 0);
            Enter(id);
            m_bAttacking = 1;
        }
        return;
    case MSG_ATTACK_CA:
        if (OnGround() && !m_bHurt && m_nState != MSG_STAND_UP && m_nState != MSG_APPEAR && !m_bInputLock) {
            // Asking again while the command attack runs only replays its sound and charges
            // nothing.
            if (m_nState == MSG_ATTACK_CA) {
                Sound(6, 15);
                return;
            }
            const SPlayerInfo* info = GetPlayerRecord();
            const int32_t full = info != nullptr ? info->m_nMaxLife : m_nMaxHP;
            // The cost is 10% of the record's maximum life, or of m_nMaxHP without a record. For
            // example, a maximum of 250 gives 25. The 64-bit product cannot overflow, and the
            // division truncates (a maximum of 9 gives 0).
            const int32_t cost = static_cast<int32_t>(static_cast<int64_t>(full) * 10 / 100);
            // The attack must leave life above the cost. With 25 HP and a cost of 25 it is
            // refused.
            if (m_Param.m_nHP > cost) {
                m_Param.m_nHP -= cost;
                StoreLife();
                SetAction(ACT_AttackCA, 0);
                Enter(id);
                m_bAttacking = 1;
                Sound(6, 15);
            }
        }
        return;
    case MSG_KEY_LEFT:
    case MSG_KEY_RIGHT:
        if (pressed && Movable() && !jumping) {
            // Flip 1 faces right, matching the facing the constructor sets.
            m_Ani.m_bFlip = id == MSG_KEY_RIGHT ? 1 : 0;
            SendSelf(MSG_MOVE);
        }
        return;
    case MSG_KEY_UP:
    case MSG_KEY_DOWN:
        if (pressed && m_nState != MSG_STAND_UP && !jumping && !m_bHurt && !m_bAttacking)
            SendSelf(MSG_MOVE);
        return;
    case MSG_KEY_A:
        if (pressed && Movable()) {
            // Jumping from a walk resets the forward-jump attack count and makes a forward jump;
            // from any other state it is an upright jump.
            if (m_nState == MSG_MOVE) {
                m_nJumpAttacks = 0;
                SendSelf(MSG_JUMP_MOVE);
            } else {
                SendSelf(MSG_JUMP);
            }
        }
        return;
    case MSG_KEY_B:
        if (pressed && m_nState != MSG_STAND_UP && m_nState != MSG_APPEAR && !m_bHurt && !m_bInputLock) {
            // The jump state picks the jump attack; otherwise running picks the dash attack, and
            // anything else the normal combo.
            if (m_nState == MSG_JUMP)
                SendSelf(MSG_ATTACK_JA1);
            else if (m_nState == MSG_JUMP_MOVE)
                SendSelf(MSG_ATTACK_JA2);
            else if (m_bRunning)
                SendSelf(MSG_ATTACK_DA);
            else
                SendSelf(MSG_ATTACK_N1);
        }
        return;
    case MSG_DAMAGE_N1:
    case MSG_DAMAGE_N2:
    case MSG_DAMAGE_D:
    case MSG_DAMAGE_SD1:
    case MSG_DAMAGE_SD2:
        OnHeroDamage(msg);
        return;
    case MSG_REMOVE:
        // The x is stored on every MSG_REMOVE, even one that arrives while already removed.
        if (SPlayerInfo* info = GetPlayerRecord())
            info->m_fStartX = m_fX;
        if (m_nState != MSG_REMOVE) {
            SetAction(ACT_Die, 0);
            Enter(id);
            Sound(5, 14);
        }
        return;
    case MSG_VICTORY:
        if (m_nState != MSG_VICTORY) {
            SetAction(ACT_Victory, 0);
            Enter(id);
            m_Ani.m_bHold = 1;
            Sound(9, 18);
        }
        return;
    case MSG_HOLD:
        if (m_nState != MSG_HOLD) {
            if (g_pStage != nullptr)
                g_pStage->PlayEffect(56);
            SetAction(ACT_Hold, 0);
            Enter(id);
        }
        return;
    case MSG_HIT_CONFIRM:
        OnHitConfirm(msg);
        return;
    case MSG_ITEM_HEAL: {
        // The percent is the low 16 bits of m_nParam read as signed. For example, 0x0032 gives 50.
        const int32_t pct = static_cast<int16_t>(msg->m_nParam & 0xFFFF);
        const int32_t full = m_nMaxHP;
        if (m_Param.m_nHP < full) {
            // Example: maximum 200, HP 120, percent 50 gives 120 + 100 = 220, which is clamped to
            // 200.
            int64_t life = static_cast<int64_t>(m_Param.m_nHP) + static_cast<int64_t>(pct) * full / 100;
            if (life > full)
                life = full;
            if (life < 0)
                life = 0;
            m_Param.m_nHP = static_cast<int32_t>(life);
            StoreLife();
        } else {
            // At full life the percent becomes a bonus by table lookup; for example, 50 gives
            // 2000. A percent not in the table adds nothing here. The flat 1000 below is added in
            // both branches.
            static const int32_t kBonus[][2] = {{20, 1000}, {40, 1500}, {50, 2000}, {60, 2500}, {80, 3000}};
            for (const auto& b : kBonus)
                if (b[0] == pct)
                    AddScore(b[1]);
        }
        AddScore(1000);
        return;
    }
    case MSG_ADD_SCORE:
        // The score of a treasure is a signed number widened into the field.
        AddScore(static_cast<int64_t>(static_cast<int32_t>(msg->m_dwScore)) + 500);
        return;
    case MSG_STAND:
        // Stopping ends a run and puts the walk animation back; the break then lets CIUnit handle
        // the stand.
        if (m_bRunning) {
            SetActionAnim(ACT_MoveN, ACT_MoveN);
            m_bRunning = 0;
        }
        break;
    default:
        break;
    }
    // Only the cases that break (stand-up, stand and unlisted messages) reach the unit's handling;
    // every other case returns first.
    CIUnit::OnMessage(msg);
}

void CIPlayer::OnActionEnd(SMessage* msg)
{
    // Only messages with m_bFlag set end an action here.
    if (msg == nullptr || msg->m_bFlag == 0)
        return;
    const int32_t s = msg->m_nMsg;
    if (s == MSG_MOVE)
        return;  // walking does not end with its animation
    // In the duel, the end of a stand-up starts the shield counter at 0, and Act then counts it
    // up.
    if (s == MSG_STAND_UP && InDuel())
        m_nRiseShield = 0;
    // In the duel, the end of the dying action ends the duel.
    if (s == MSG_REMOVE && InDuel() && g_pStage != nullptr)
        g_pStage->EndDuel();
    CIUnit::OnActionEnd(msg);
}

void CIPlayer::WalkByKeys()
{
    const bool l = m_bKeyDown[0] != 0, r = m_bKeyDown[1] != 0, u = m_bKeyDown[2] != 0, d = m_bKeyDown[3] != 0;
    // The count of held keys; each bool adds 0 or 1.
    const int n = l + r + u + d;
    int walk = MSG_STAND;
    // Opposite keys cancel each other, and three or more held keys give no walk.
    if (n == 0 || n >= 3 || (l && r) || (u && d))
        walk = MSG_STAND;
    else if (n == 1)
        walk = (l || r) ? MSG_MOVE : m_bOnProp ? MSG_STAND : u ? MSG_MOVE_UP : MSG_MOVE_DOWN;
    else  // one side and one of up and down
        walk = m_bOnProp ? MSG_MOVE : u ? MSG_MOVE_UP_LEFT : MSG_MOVE_DOWN_LEFT;
    // No walk: the hero stands (also when its keys chose none from the
    // start, so it never stays in the walking state with nothing held).
    if (walk == MSG_STAND) {
        SendSelf(MSG_STAND);
        return;
    }
    // For the same walk as last step the action is not restarted, so the animation keeps running.
    if (walk == m_nWalkState)
        return;
    m_nWalkState = walk;
    // Sequences of ACT_MoveN: 0 up, 1 up and to the side, 2 sideways, 3 down and to the side, 4
    // down.
    switch (walk) {
    case MSG_MOVE:
        SetAction(ACT_MoveN, 2);
        break;
    case MSG_MOVE_UP:
        SetAction(ACT_MoveN, 0);
        break;
    case MSG_MOVE_DOWN:
        SetAction(ACT_MoveN, 4);
        break;
    case MSG_MOVE_UP_LEFT:
        SetAction(ACT_MoveN, 1);
        break;
    default:
        SetAction(ACT_MoveN, 3);
        break;  // down and to the side
    }
}

void CIPlayer::Act()
{
    // Refreshed each step because the interface slot holding this id can change.
    m_pRunInfo = GetPlayerRecord();
    // 1. The duel's rise shield.
    if (m_nRiseShield >= 0 && ++m_nRiseShield >= 10) {
        m_nRiseShield = -1;
        m_bRiseShield = 0;
    }
    // With the counter idle, a leftover shield lasts only through standing up or standing; any
    // other state drops it.
    if (m_bRiseShield && (m_nRiseShield < 0 || m_nRiseShield > 10) && m_nState != MSG_STAND_UP && m_nState != MSG_STAND)
        m_bRiseShield = 0;
    // 2. Walking by the held keys.
    if (m_nState == MSG_MOVE)
        WalkByKeys();
    // 3. The unit's step.
    CIUnit::Act();
    // 4. A pause of more than 15 steps ends the combo.
    const int32_t w = m_nComboWait;
    // w is the value before this step's increment, so the reset fires when w reaches 16, on the
    // seventeenth step since the wait was last zeroed.
    m_nComboWait = w + 1;
    if (w > 15) {
        m_bComboNext = 0;
        m_nComboWait = 0;
        m_nComboStep = 0;
    }
    // 5. The after-image trail, every other step.
    if (m_nAge & 1)
        PushTrail();
    // 6. Blows that strike the hero.
    TakeHeroHits();
}

void CIPlayer::Draw(uint32_t mode)
{
    if (g_pSprManager == nullptr)
        return;
    const SPlayerInfo* info = GetPlayerRecord();
    // The first two trail records at most are drawn. The first uses tint level 10 for Brask or 15
    // otherwise, the second 5 or 10.
    if (info != nullptr && info->m_bBoost && TrailCount() > 0) {
        const bool brask = Type() == ETT_BRASK;
        const int level[2] = {brask ? 10 : 15, brask ? 5 : 10};
        g_pSprManager->SetTintColor(brask ? 0xFF0000u : 0x00C0FFu);
        for (int i = 0; i < 2 && i < TrailCount(); ++i) {
            const STrailRecord& r = TrailAt(i);
            m_TrailAni.SetAction(r.m_nAnim, r.m_nSeq, r.m_nFrame);
            m_TrailAni.m_bFlip = r.m_bFlip;
            g_pSprManager->DrawSprite(&m_TrailAni, r.m_fX, r.m_fY, SPR_DRAW_TINT, level[i], 0, 0, false);
        }
    }
    // On odd counter values the body is drawn tinted white at level 8 instead. The idle value -1
    // is also odd, so the body stays tinted while the shield holds with no count running. The
    // return skips CIUnit::Draw.
    if (m_bRiseShield && (m_nRiseShield & 1) != 0) {
        DrawShadow();
        g_pSprManager->SetTintColor(0xFFFFFFu);
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_TINT, 8, 0, 0, false);
        return;
    }
    CIUnit::Draw(mode);
}
