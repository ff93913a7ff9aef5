/*
 * Implements the boss base's life cycle, script loading, checked attacks, counters, per-step
 * logic, hit handling and drawing. Init loads the class's shared code and attaches it to the
 * executor. Exit detaches first, so the running command ends while that code is still loaded, then
 * releases it. Each Act runs the enemy step, decays the guard push, drops a lost target, spawns
 * minion waves and, while the AI flag is on, walks to the goal and advances the script. OnMessage
 * switches the AI on for each message and off for stand-up, removal, dying and damage that gets
 * through, and DecideGuard may turn a hit into a guard or a shrug.
 */
#include "entities/enemies/CIEBoss.h"

#include <cmath>

#include "ai/MirelAIScript/IAIScriptManager.h"
#include "ai/StdRandom.h"
#include "entities/CGEntityManager.h"
#include "platform/host/Clock.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIEBoss, CIEnemy)

namespace {

constexpr uint32_t kTrailTint = 0x3232FF;
constexpr uint32_t kFlashTint = 0xFFFFFF;
constexpr int kTintLevel = 10;
constexpr int kFlashSteps = 10;
constexpr int kGuardSteps = 10;

}  // namespace

// m_ScriptUnit is declared before m_AIScript, so it is built first and the executor receives the
// address of a constructed unit. Setting the base trail length to 0 means no trail is kept until
// the script asks for one.
CIEBoss::CIEBoss(const SBossScript* script) : m_ScriptUnit(*this), m_AIScript(&m_ScriptUnit), m_pScript(script)
{
    m_dwFlags |= EF_BOSS;
    CIUnit::SetTrailLength(0);
    StdSrand(plat::Clock::TimeGetTime());
}

CIEBoss::~CIEBoss() = default;

// ---------------------------------------------------------------- script

namespace {

// The number of a numbered class's files beyond its first: the difficulty,
// plus 1 in a two-player game.
int FileOffset()
{
    // Without a stage the difficulty counts as 1 and the game as one-player. Example: difficulty 2
    // in a two-player game gives 3.
    const int d = g_pStage != nullptr ? g_pStage->Difficulty() : 1;
    return d + (g_pStage != nullptr && !g_pStage->OnePlayer() ? 1 : 0);
}

std::string ProgramFolder() { return g_pStage != nullptr ? g_pStage->ProgramFolder() : std::string(); }

}  // namespace

std::string CIEBoss::SourcePath() const
{
    if (m_pScript == nullptr || m_pScript->pszWord == nullptr)
        return {};
    std::string path = ProgramFolder() + m_pScript->pszWord;
    if (m_pScript->bNumbered)
        path += std::to_string(FileOffset() + 1);
    return path + ".txt";
}

std::string CIEBoss::CompiledPath() const
{
    if (m_pScript == nullptr)
        return {};
    // A numbered compiled file adds the offset without the +1 that the source name adds. Example:
    // first file 40 with offset 3 gives res\43.dat, while the source name ends in 4.txt.
    const int number = m_pScript->nFirstFile + (m_pScript->bNumbered ? FileOffset() : 0);
    return ProgramFolder() + "res\\" + std::to_string(number) + ".dat";
}

void CIEBoss::LoadScript(uint32_t param)
{
    CIEnemy::Init(param);
    if (m_pScript == nullptr || g_pAIScriptManager == nullptr || m_bCounted)
        return;
    int* instances = m_pScript->pInstances;
    // The code is built only while no boss of the class is counted in: the source is compiled, and
    // if that fails the compiled file is loaded. A class with no instance counter builds the code
    // on every LoadScript.
    if (instances == nullptr || *instances <= 0) {
        if (!g_pAIScriptManager->CompileFile(m_pScript->nSlot, SourcePath().c_str()))
            g_pAIScriptManager->LoadCodeFile(m_pScript->nSlot, CompiledPath().c_str());
    }
    m_AIScript.Attach(g_pAIScriptManager->GetCode(m_pScript->nSlot));
    if (instances != nullptr)
        ++*instances;
    m_bCounted = 1;
}

void CIEBoss::ReleaseScript()
{
    if (!m_bCounted)
        return;
    // Clearing m_bCounted first makes a repeated call do nothing. The count never drops below 0.
    // The slot's code is released when the count reaches 0, or at once when the class keeps no
    // count.
    m_bCounted = 0;
    int* instances = m_pScript != nullptr ? m_pScript->pInstances : nullptr;
    if (instances != nullptr && *instances > 0)
        --*instances;
    if ((instances == nullptr || *instances == 0) && g_pAIScriptManager != nullptr)
        g_pAIScriptManager->ReleaseCode(m_pScript->nSlot);
}

void CIEBoss::DetachScript()
{
    m_AIScript.Detach();
    m_CmdState = SAICommandCounter{};
}

void CIEBoss::Init(uint32_t param) { LoadScript(param); }

void CIEBoss::Exit()
{
    // The current command ends while the class's code is still loaded.
    DetachScript();
    ReleaseScript();
    ClearTrail();
}

// ---------------------------------------------------------------- attacks

void CIEBoss::AttackStart(int) {}
bool CIEBoss::IsAttackEnd() { return true; }
void CIEBoss::AttackEnd() {}

void CIEBoss::BeginAttack(int attack)
{
    // The refusal is recorded per attack. A number below 0 or above 8 never reaches the class's
    // AttackStart, IsAttackFinished reports it ended, and FinishAttack clears the flag instead of
    // calling AttackEnd.
    m_bAttackRefused = attack < 0 || attack >= kAttackCount ? 1 : 0;
    if (!m_bAttackRefused)
        AttackStart(attack);
}

bool CIEBoss::IsAttackFinished() { return m_bAttackRefused || IsAttackEnd(); }

void CIEBoss::FinishAttack()
{
    if (m_bAttackRefused) {
        m_bAttackRefused = 0;
        return;
    }
    AttackEnd();
}

void CIEBoss::SendAttackMessage(int attack)
{
    if (attack < 0 || attack >= kAttackCount)
        return;
    SendSelf(MSG_ATTACK_N1 + attack);
}

// ---------------------------------------------------------------- fields set by the script

void CIEBoss::SetTrailLength(int n)
{
    CIUnit::SetTrailLength(n);
    // Besides the unit's own clamp, the boss keeps its own copy clamped to 0..TRAIL_MAX. Act
    // checks that copy before pushing records, so -5 becomes 0 and no trail is kept.
    m_nTrailLength = n < 0 ? 0 : n > TRAIL_MAX ? TRAIL_MAX : n;
    ClearTrail();
}

void CIEBoss::SetDrawMode(int mode, int speed)
{
    m_nDrawMode = mode;
    m_nColorSpeed = speed;
    m_nColorPhase = 0;
    // Only mode 1 sets a starting colour and the tint level. Other modes leave both as they were,
    // and Draw uses them only in mode 1.
    if (mode == 1) {
        m_dwColor = 255;
        m_nColorLevel = kTintLevel;
    }
}

void CIEBoss::SetSummon(int maximum, int interval, int perWave, const int* kinds, int count)
{
    // A null list or a negative count means no kinds, which SummonMinions treats as no waves.
    // Above six kinds the count is cut to six, and unused slots are zeroed.
    if (kinds == nullptr || count < 0)
        count = 0;
    if (count > kSummonKinds)
        count = kSummonKinds;
    m_nSummonMax = maximum;
    m_nSummonInterval = interval;
    m_nSummonPerWave = perWave;
    m_nSummonKindCount = count;
    for (int i = 0; i < kSummonKinds; ++i)
        m_nSummonKind[i] = i < count ? kinds[i] : 0;
}

// NaN, infinities and negatives become 0, which makes MoveToGoal's straight step 0.
void CIEBoss::SetSpeedFactor(float factor) { m_fSpeedFactor = std::isfinite(factor) && factor >= 0.0f ? factor : 0.0f; }

bool CIEBoss::SetCounter(int k, int value)
{
    if (k < 0 || k >= kCounters)
        return false;
    m_nCounter[k] = value;
    return true;
}

bool CIEBoss::AddCounter(int k, int value)
{
    if (k < 0 || k >= kCounters)
        return false;
    // Wraps like the 32-bit sum it is, without signed overflow.
    m_nCounter[k] = static_cast<int32_t>(static_cast<uint32_t>(m_nCounter[k]) + static_cast<uint32_t>(value));
    return true;
}

bool CIEBoss::GetCounter(int k, int* value) const
{
    if (k < 0 || k >= kCounters)
        return false;
    if (value != nullptr)
        *value = m_nCounter[k];
    return true;
}

// ---------------------------------------------------------------- the step

void CIEBoss::Act()
{
    // 1. The body animation runs at the script's speed factor.
    SetAnimSpeed(m_fSpeedFactor);
    CIEnemy::Act();
    // 2. The push of a guard decays by one pixel a step.
    if (m_fPush != 0.0f) {
        // Like every MoveInScreen step, the push is mirrored by the flip flag. A push that does
        // not move whole is dropped at once. Example: 3.5 becomes 2.5, then 1.5, then 0.5, and
        // after its move 0.5 is set to 0.
        if (!MoveInScreen(m_fPush, 0.0f))
            m_fPush = 0.0f;
        else if (m_fPush > -1.0f && m_fPush < 1.0f)
            m_fPush = 0.0f;
        else
            m_fPush += m_fPush > 0.0f ? -1.0f : 1.0f;
    }
    // 3. A target that left the players is dropped before the script runs.
    if (m_hTarget != 0 && Target() == nullptr)
        m_hTarget = 0;
    // 4. Minion waves.
    SummonMinions();
    // 5. The script.
    if (m_bAI) {
        if (m_nState == MSG_STAND)
            MoveToGoal();
        m_AIScript.Update();
    }
    // 6, 7. Looks.
    UpdateAuroraColour();
    if ((m_nAge & 1u) != 0 && m_nTrailLength > 0)
        PushTrail();
}

void CIEBoss::UpdateAuroraColour()
{
    if (m_nDrawMode != 1)
        return;
    // Back to 0 at 768 or more; a phase run below 0 (a negative speed)
    // wraps into 0..767 too.
    const int64_t next = static_cast<int64_t>(m_nColorPhase) + m_nColorSpeed;
    // Example: phase 700 with speed 100 becomes 0, not 32. Phase 10 with speed -30 gives -20,
    // which wraps to 748.
    if (next >= kAuroraPeriod)
        m_nColorPhase = 0;
    else if (next < 0)
        m_nColorPhase = static_cast<int32_t>(((next % kAuroraPeriod) + kAuroraPeriod) % kAuroraPeriod);
    else
        m_nColorPhase = static_cast<int32_t>(next);
    // Each third of the period cross-fades two bytes of the colour. Phase 100 gives (100 << 8) |
    // 155; phase 300 (p 44) gives (44 << 16) | (211 << 8); phase 600 (p 88) gives (167 << 16) |
    // 88.
    const uint32_t p = static_cast<uint32_t>(m_nColorPhase) & 0xFFu;
    if (m_nColorPhase < 256)
        m_dwColor = (p << 8) | (255u - p);
    else if (m_nColorPhase < 512)
        m_dwColor = (p << 16) | ((255u - p) << 8);
    else
        m_dwColor = ((255u - p) << 16) | p;
}

// ---------------------------------------------------------------- messages

void CIEBoss::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    // MoveToGoal may have left a walking rate, so the script's factor is restored before any
    // handling.
    SetAnimSpeed(m_fSpeedFactor);
    m_bAI = 1;
    const int32_t id = msg->m_nMsg;
    // Stand records ACT_Stand in the action memo. Every other message clears the memo, so the next
    // SetActionMemo call sets its action again.
    if (id == MSG_STAND) {
        SetActionMemo(ACT_Stand);
        CIEnemy::OnMessage(msg);
        return;
    }
    if (id == MSG_STAND_UP || id == MSG_REMOVE || id == MSG_DYING)
        m_bAI = 0;
    // A null sender, or a unit sender in its MSG_ATTACK_CA state, skips the guard decision and
    // always lands the hit.
    if (id >= MSG_DAMAGE_N1 && id <= MSG_DAMAGE_SD2) {
        if (m_bInvincible)
            return;  // ignored entirely; the AI stays on
        const CIEntity* sender = msg->m_pSender;
        const bool senderCounters = sender != nullptr && sender->GetClass()->IsKindOf(&CIUnit::classCIUnit) &&
                                    static_cast<const CIUnit*>(sender)->m_nState == MSG_ATTACK_CA;
        if (sender != nullptr && !senderCounters)
            DecideGuard(msg);
        m_bAI = 0;
    }
    m_nActionMemo = 0;
    CIEnemy::OnMessage(msg);
}

void CIEBoss::DecideGuard(SMessage* msg)
{
    CIEntity* sender = msg->m_pSender;
    bool guard = false, shrug = false;
    // The checks run in order. A boss already guarding guards. A counter-rate roll shrugs. The
    // same attacker repeating the same animation while the flash runs shrugs. A guard-rate roll
    // guards only on the floor. Example: rates 20 and 50 on the floor shrug about 20% of hits and
    // guard about 40%.
    if (m_nState == MSG_GUARD)
        guard = true;
    else if (StdRand() % 100 < m_nCounterRate)
        shrug = true;
    else if (m_nFlash > 0 && m_hLastAttacker != 0 && m_hLastAttacker == sender->m_nId &&
             m_nLastAttackAnim == sender->m_Ani.m_nAnim)
        shrug = true;
    else if (StdRand() % 100 < m_nGuardRate && m_fY == m_fFloorY)
        guard = true;
    if (!guard && !shrug) {
        m_hLastAttacker = 0;
        m_nLastAttackAnim = m_nLastAttackSeq = 0;
        return;
    }
    MakeHitSpark(msg);
    // A shrug zeroes the message id and starts the flash with no guard window. A guard turns the
    // message into MSG_GUARD and adds the square root of the value to the push, negated when the
    // sender is at or right of the boss (value 16 gives 4). It then keeps the guard until age +
    // kGuardSteps.
    if (shrug) {
        msg->m_nMsg = 0;
        m_nFlash = kFlashSteps;
        m_nGuardUntil = 0;
    } else {
        const float push = std::sqrt(static_cast<float>(msg->m_nValue > 0 ? msg->m_nValue : 0));
        m_fPush += sender->m_fX >= m_fX ? -push : push;
        msg->m_nMsg = MSG_GUARD;
        m_nFlash = 0;
        m_nGuardUntil = static_cast<int32_t>(m_nAge) + kGuardSteps;
    }
    SMessage confirm{};
    confirm.m_nMsg = MSG_HIT_CONFIRM;
    confirm.m_pSender = this;
    confirm.m_dwScore = 0;
    m_hLastAttacker = sender->m_nId;
    m_nLastAttackAnim = sender->m_Ani.m_nAnim;
    m_nLastAttackSeq = sender->m_Ani.m_nSeq;
    sender->OnMessage(&confirm);
}

// This applies only when the message flag is set. N1 and N2 damage pick script pattern 100, and D
// through SD2 pick pattern 110, before the enemy handling. A guard that ends inside its window
// re-enters MSG_GUARD and skips the enemy handling.
void CIEBoss::OnActionEnd(SMessage* msg)
{
    if (msg != nullptr && msg->m_bFlag != 0) {
        const int32_t s = msg->m_nMsg;
        if (s == MSG_DAMAGE_N1 || s == MSG_DAMAGE_N2) {
            m_AIScript.SetPattern(100);
        } else if (s >= MSG_DAMAGE_D && s <= MSG_DAMAGE_SD2) {
            m_AIScript.SetPattern(110);
        } else if (s == MSG_GUARD && m_nGuardUntil != 0 && static_cast<int64_t>(m_nAge) < m_nGuardUntil) {
            SendSelf(MSG_GUARD);
            return;
        }
    }
    CIEnemy::OnActionEnd(msg);
}

// ---------------------------------------------------------------- drawing

void CIEBoss::Draw(uint32_t mode)
{
    if (g_pSprManager == nullptr)
        return;
    const int count = TrailCount();
    for (int i = 0; i < count; ++i) {
        const STrailRecord& r = TrailAt(i);
        m_TrailAni.SetAction(r.m_nAnim, r.m_nSeq, r.m_nFrame);
        m_TrailAni.m_bFlip = r.m_bFlip;
        g_pSprManager->SetTintColor(kTrailTint);
        // Integer division spreads the levels from 32 at record 0 down to 0 at the last record.
        // With 5 records they are 32, 24, 16, 8 and 0; a single record gets 0.
        const int transparency = count > 1 ? 32 - 32 * i / (count - 1) : 0;
        g_pSprManager->DrawSprite(&m_TrailAni, r.m_fX, r.m_fY, SPR_DRAW_TINT, kTintLevel, transparency, 0, false);
    }
    if (m_nFlash > 0) {
        --m_nFlash;
        DrawShadow();
        g_pSprManager->SetTintColor(kFlashTint);
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_TINT, kTintLevel, 0, 0, false);
        return;
    }
    if (m_nDrawMode != 1) {
        CIEnemy::Draw(mode);
        return;
    }
    DrawShadow();
    g_pSprManager->SetTintColor(m_dwColor);
    g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_TINT, m_nColorLevel, 0, 0, false);
}

// Calling this every step does not restart the animation, because the action is set only when it
// changes.
void CIEBoss::SetActionMemo(int action)
{
    if (action == m_nActionMemo)
        return;
    SetAction(static_cast<uint16_t>(action), 0);
    m_nActionMemo = action;
}

void CIEBoss::SetSequenceMemo(int sequence)
{
    if (sequence == m_nSeqMemo)
        return;
    m_Ani.SetSequenceKeepFrame(static_cast<uint16_t>(sequence));
    m_nSeqMemo = sequence;
}
