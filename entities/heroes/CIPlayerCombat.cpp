// CIPlayer: the damage a hero takes, its confirmations, and the tests of
// the blows that strike it (weapons, the other hero in the final duel, the
// boss's thrown weapons, the enemies).
#include <cstdint>

#include "core/CUnitParam.h"
#include "core/Random.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/heroes/CIPlayer.h"
#include "entities/items/CIWeapon.h"
#include "sprites/ActionName.h"
#include "sprites/CGSprManager.h"

namespace {
// Stage index where area 2 and later test the ornament list in TakeHeroHits.
constexpr int ORNAMENT_STAGE = 12;  // the boss throws from area 2 on
// From this stage index on, TakeHeroHits uses FindAttackerNear and skips its own FloorsNear check.
constexpr int NEAR_STAGE = 19;      // from here enemies need the floor tolerance first

// Types here get effect 22 and spark 4 facing against the hit.
bool KnifeLike(uint32_t t) { return t == 3 || t == 4 || t == 5 || t == 26 || t == 27; }
// Types here get effect 23 with the ordinary spark.
bool ClubLike(uint32_t t) { return t == 6 || t == 7 || t == 8 || t == 18; }

CIUnit* AsUnit(CIEntity* e)
{
    // Only entities whose class derives from CIUnit are cast; anything else becomes null, and the
    // callers stop on null.
    return e != nullptr && e->GetClass()->IsKindOf(&CIUnit::classCIUnit) ? static_cast<CIUnit*>(e) : nullptr;
}
}  // namespace

void CIPlayer::Spark(const CIEntity* attacker, uint16_t anim, uint8_t facing)
{
    // No spark is made when the attacker's animation has at most one anchor point.
    if (attacker == nullptr || g_pEntityManager == nullptr || GetAnchorPoints(&attacker->m_Ani, nullptr) <= 1)
        return;
    CIEntity* spark = g_pEntityManager->CreateEntity(GetClassByType(ETT_EFFECT_DAMAGE), 0);
    if (spark == nullptr)
        return;
    spark->m_Ani.SetAction(anim, 0, 0);
    spark->m_Ani.m_bFlip = facing;
    const auto p = GetHitPoint(attacker->m_Ani, attacker->m_fX, attacker->m_fY, 1);
    // The spark sits at this hero's truncated x and the truncated y of the attacker's hit point.
    // For example, 120.8 becomes 120.
    spark->m_fX = static_cast<float>(static_cast<int>(m_fX));
    spark->m_fY = static_cast<float>(static_cast<int>(p.second));
}

void CIPlayer::OnHeroDamage(SMessage* msg)
{
    // An invincible stage skips everything, including the gauge drain and the effects.
    if (g_pStage != nullptr && g_pStage->Invincible())
        return;
    const int32_t id = msg->m_nMsg;
    m_bHurt = 1;
    m_Ani.m_bHold = 0;
    int64_t life = static_cast<int64_t>(m_Param.m_nHP) - msg->m_nValue;
    // Example: HP 15 and damage 40 gives -25, which is clamped to 0.
    m_Param.m_nHP = static_cast<int32_t>(life < 0 ? 0 : life > INT32_MAX ? INT32_MAX : life);
    SPlayerInfo* info = GetPlayerRecord();
    if (info != nullptr) {
        info->m_nLife = ClampLifeU16(m_Param.m_nHP);
        // The shown damage adds up over hits and is passed through ClampLifeS16.
        info->m_nDamageShown = ClampLifeS16(static_cast<int32_t>(info->m_nDamageShown) + msg->m_nValue);
    }
    if (g_pStage != nullptr) {
        const SBossGauge* g = g_pStage->BossGauge(0);
        if (g != nullptr && g->m_bShown)
            PlayStageEffect((Random() & 1) != 0 ? 57 : 58);
    }
    if (info != nullptr && !info->m_bBoost)
        info->m_nGauge = static_cast<int16_t>(info->m_nGauge <= 3 ? 0 : info->m_nGauge - 3);

    const CIEntity* from = msg->m_pSender;
    // A sender flagged EF_PLAYER is treated as the other hero and gets the duel sparks.
    const bool duel = from != nullptr && (from->m_dwFlags & EF_PLAYER) != 0;
    const uint32_t t = from != nullptr ? from->Type() : 0;
    const uint8_t facing = (msg->m_wArg & 0xFF) != 0 ? 1 : 0;
    const bool brask = Type() == ETT_BRASK;
    switch (id) {
    case MSG_DAMAGE_N1:
    case MSG_DAMAGE_N2: {
        // The same light hit while already in that damage state is ignored.
        if (m_nState == id)
            return;
        m_Ani.m_bFlip = facing;
        // A light hit during ATTACK_S1 or a jump knocks the hero down at once; otherwise the hit
        // counter decides.
        bool down = m_nState == MSG_ATTACK_S1 || m_nState == MSG_JUMP || m_nState == MSG_JUMP_MOVE;
        if (!down) {
            // n is the count before this hit: counts 0 to 3 stagger the hero, and a count of 4
            // knocks it down.
            const uint16_t n = m_nLightHits;
            m_nLightHits = static_cast<uint16_t>(n + 1);
            down = n == 4;  // the fifth light hit knocks the hero down
        }
        if (down) {
            m_nLightHits = 0;
            m_nSinceHit = 0;
            // The message is rewritten and sent through OnMessage again, which runs this method
            // once more in the knock-down branch.
            msg->m_nMsg = MSG_DAMAGE_D;
            OnMessage(msg);
            return;
        }
        SetAction(ACT_DamageN1, 0);  // both light hits show "Damage-N1"
        Enter(id);
        if (duel) {
            Spark(from, brask ? 0 : 1, 0);
            PlayStageEffect(id == MSG_DAMAGE_N1 ? 24 : 25);
        } else if (KnifeLike(t)) {
            PlayStageEffect(22);
            Spark(from, 4, facing ? 0 : 1);
        } else {
            PlayStageEffect(ClubLike(t) ? 23 : brask ? 4 : 13);
            Spark(from, 1, 0);
        }
        // A non-duel ETT_KORRIN attacker adds a second spark facing the hit.
        if (!duel && t == ETT_KORRIN)
            Spark(from, 4, facing);
        return;
    }
    case MSG_DAMAGE_D:
        // Only a new knock-down falls and holds the last frame until it
        // lands; knocked down again while lying, the hero plays the fall
        // out and stands up (a hold with no landing to come would keep it
        // down for good).
        if (m_nState != MSG_DAMAGE_D) {
            m_nLightHits = 0;
            m_Motion.Reset();
            m_bFlying = 1;
        }
        SetAction(ACT_DamageD, 0);
        m_Ani.m_bHold = m_nState != MSG_DAMAGE_D ? 1 : 0;
        Enter(id);
        m_Ani.m_bFlip = facing;
        if (duel) {
            Spark(from, brask ? 2 : 3, 0);
            PlayStageEffect(27);
        } else if (KnifeLike(t)) {
            PlayStageEffect(22);
            Spark(from, 4, facing ? 0 : 1);
        } else {
            PlayStageEffect(ClubLike(t) ? 23 : 27);
            Spark(from, 3, 0);
        }
        if (!duel && t == ETT_KORRIN)
            Spark(from, 4, facing);
        return;
    case MSG_DAMAGE_SD1:
    case MSG_DAMAGE_SD2:
        if (m_nState == id)
            return;
        m_nLightHits = 0;
        m_Motion.Reset();
        m_bFlying = 1;
        SetAction(id == MSG_DAMAGE_SD1 ? ACT_DamageSD1 : ACT_DamageSD2, 0);
        m_Ani.m_bHold = 1;
        Enter(id);
        m_Ani.m_bFlip = facing;
        // Every heavy hit plays its effect; a duel blow plays it a second time along with the
        // spark.
        PlayStageEffect(id == MSG_DAMAGE_SD1 ? 26 : 27);
        if (duel) {
            Spark(from, brask ? 2 : 3, 0);
            PlayStageEffect(id == MSG_DAMAGE_SD1 ? 26 : 27);
        }
        return;
    default:
        return;
    }
}

void CIPlayer::OnHitConfirm(SMessage* msg)
{
    const int index = GetPlayerIndex();
    SPlayerInfo* info = GetPlayerRecord();
    // Without an interface slot the gauge and score are left alone and nothing is forwarded.
    if (index < 0 || info == nullptr)
        return;  // not registered with the interface: nothing to keep or show
    if (!info->m_bBoost)
        info->m_nGauge = static_cast<int16_t>(info->m_nGauge >= 95 ? 100 : info->m_nGauge + 5);
    AddScore(static_cast<int32_t>(msg->m_dwScore));
    // The slot index goes in m_wArg so the interface knows which player scored.
    msg->m_wArg = static_cast<uint16_t>(index);
    g_pStage->SendToInterface(msg);
}

namespace {
int32_t LightOrHeavy(int damageType)
{
    // DAMAGE_N2 and DAMAGE_D map to their messages; every other type, negatives included, maps to
    // a light N1 hit.
    return damageType == DAMAGE_N2 ? MSG_DAMAGE_N2 : damageType == DAMAGE_D ? MSG_DAMAGE_D : MSG_DAMAGE_N1;
}
}  // namespace

void CIPlayer::TakeHeroHits()
{
    if (g_pStage == nullptr || g_pEntityManager == nullptr || m_nState == MSG_REMOVE)
        return;
    SSprBox* body = nullptr;
    const int n = GetBodyBoxes(&m_Ani, &body);
    // Without body boxes the hero cannot be struck this step.
    if (n <= 0 || body == nullptr)
        return;
    // 1. Weapons thrown by the other side.
    if (CIEntity* w = FindWeapon(n, body, g_pStage->m_WeaponList, 1)) {
        // At most one blow lands per step, and a weapon's blow uses the weapon's own damage with
        // no score.
        DeliverBlow(this, w, MSG_DAMAGE_N1, static_cast<CIWeapon*>(w)->m_nDamage, 0);
        return;
    }
    // 2. The final duel: only the other hero's blows, none while getting up.
    if (InDuel()) {
        if (m_bRiseShield)
            return;
        CIUnit* other = AsUnit(FindOtherPlayer(n, body, g_pStage->m_PlayerList));
        if (other == nullptr || !FloorsNear(other, this))
            return;
        // For an attacker in a forward jump, m_nPrevState is read, because OnMessage records jump
        // attacks there.
        const int s = other->m_nState == MSG_JUMP_MOVE ? other->m_nPrevState : other->m_nState;
        int score = 0;
        unsigned short power = 0;
        const int type = GetAttack(static_cast<int>(other->Type()), s, 0, &score, &power);
        int32_t id = LightOrHeavy(type);
        // Types from 0 to DAMAGE_N2 let the attacker chain its combo: its next normal attack
        // advances a step and its wait restarts.
        if (type >= 0 && type <= DAMAGE_N2) {
            other->m_bComboNext = 1;
            other->m_nComboWait = 0;
        }
        if (other->m_nState == MSG_ATTACK_S1)
            id = MSG_DAMAGE_SD1;
        else if (other->m_nState == MSG_ATTACK_S2)
            id = MSG_DAMAGE_SD2;
        DeliverBlow(this, other, id, power, score);
        return;
    }
    // 3. The boss's thrown weapons.
    if (g_pStage->StageIndex() == ORNAMENT_STAGE && g_pStage->Area() >= 2) {
        if (CIEntity* o = FindAttackerNear(n, body, g_pStage->m_OrnamentList)) {
            SMessage m{};
            // An object on sequence 5 knocks the hero down for 30 damage; any other hits lightly
            // for 20. The facing is set opposite to the object's flip.
            const bool single = o->m_Ani.m_nSeq == 5;
            m.m_nMsg = single ? MSG_DAMAGE_D : MSG_DAMAGE_N1;
            m.m_pSender = o;
            m.m_nValue = single ? 30 : 20;
            m.m_wArg = o->m_Ani.m_bFlip ? 0 : 1;
            OnMessage(&m);
            return;
        }
    }
    // 4. The enemies.
    const bool near = g_pStage->StageIndex() >= NEAR_STAGE;
    CIEntity* found =
        near ? FindAttackerNear(n, body, g_pStage->m_EnemyList) : FindAttacker(n, body, g_pStage->m_EnemyList);
    CIUnit* enemy = AsUnit(found);
    if (enemy == nullptr || (!near && !FloorsNear(enemy, this)))
        return;
    const int s = enemy->m_nState;
    int score = 0;
    unsigned short power = 0;
    int32_t id = LightOrHeavy(GetAttack(static_cast<int>(enemy->Type()), s, 0, &score, &power));
    // For non-boss enemies in the attack states from N2 to JA1, only the last sequence knocks
    // down. For example, with 3 sequences, sequence 2 gives MSG_DAMAGE_D and sequences 0 and 1
    // give MSG_DAMAGE_N1.
    if ((enemy->m_dwFlags & EF_BOSS) == 0 && s >= MSG_ATTACK_N2 && s <= MSG_ATTACK_JA1 && g_pSprManager != nullptr) {
        const int seqs = g_pSprManager->GetSeqCount(&enemy->m_Ani);
        if (seqs > 1)
            id = enemy->m_Ani.m_nSeq + 1 >= seqs ? MSG_DAMAGE_D : MSG_DAMAGE_N1;
    }
    const uint32_t et = enemy->Type();
    // The boss heroes' special attacks override the type and send the matching special damage.
    if ((et == ETT_BOSS_BRASK || et == ETT_BOSS_VELMARON) && s == MSG_ATTACK_S1)
        id = MSG_DAMAGE_SD1;
    else if ((et == ETT_BOSS_BRASK || et == ETT_BOSS_VELMARON) && s == MSG_ATTACK_S2)
        id = MSG_DAMAGE_SD2;
    DeliverBlow(this, enemy, id, power, score);
}
