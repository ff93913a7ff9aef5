// CIUnit: hit tests on frame boxes, the damage rows, hit sparks and the
// boss life gauges.
#include <cmath>
#include <cstdint>

#include "core/FloatToInt.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/items/CIWeapon.h"
#include "entities/units/CIUnit.h"
#include "sprites/ActionName.h"

namespace {

// A frame box moved to screen coordinates; left/right and top/bottom are inclusive edges compared
// by BoxesMeet.
struct SPlaced {
    int left, right, top, bottom;
};

// Truncates the entity's position and mirrors the box horizontally when the animation is flipped;
// vertical edges ignore flip. For example, a box from 2 to 10 at x 100 covers 102..110 unflipped
// and 90..98 flipped.
SPlaced Place(const CIEntity* e, const SSprBox& b)
{
    const int x = TruncToInt(e->m_fX), y = TruncToInt(e->m_fY);
    if (e->m_Ani.m_bFlip)
        return {x - b.right, x - b.left, y + b.upper, y + b.lower};
    return {x + b.left, x + b.right, y + b.upper, y + b.lower};
}

// Saturates to the int16 range, so 40000 becomes 32767 and -40000 becomes -32768.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The two-boss stages (19, 20, 21) show each of their bosses on a gauge of
// its own; any other boss is on gauge 0.  A boss's portrait and name on its
// gauge are its row's of the entity type table.
struct SGaugeRow {
    int stage;
    int type;
    int gauge;
};
// FillBossGauge takes the first row matching both stage and type; a boss type missing here on its
// stage gets no gauge at all.
const SGaugeRow kTwoBossGauges[] = {
    {19, ETT_PELVADRUN, 1}, {19, ETT_ORDAVENK, 2}, {20, ETT_DRAVIK, 1},
    {20, ETT_TESSALO, 2},   {21, ETT_TOSKAREL, 1}, {21, ETT_KORRIN, 2},
};

}  // namespace

// Any null entity or box array gives false, and a count of zero or less never enters its loop, so
// it also gives false. Otherwise every pair of placed boxes is tested until one overlaps.
bool CIUnit::BoxesMeet(const CIEntity* a, int na, const SSprBox* ba, const CIEntity* b, int nb, const SSprBox* bb)
{
    if (a == nullptr || b == nullptr || ba == nullptr || bb == nullptr)
        return false;
    for (int i = 0; i < na; ++i) {
        const SPlaced p = Place(a, ba[i]);
        for (int j = 0; j < nb; ++j) {
            const SPlaced q = Place(b, bb[j]);
            // Inclusive comparisons: a box whose right edge is 110 meets one whose left edge is
            // 110.
            if (p.left <= q.right && q.left <= p.right && p.top <= q.bottom && q.top <= p.bottom)
                return true;
        }
    }
    return false;
}

bool CIUnit::FloorsNear(const CIEntity* a, const CIEntity* b)
{
    // The difference is truncated, not each floor: floors 20.9 apart count as near (20), 21.0
    // apart do not.
    return std::abs(TruncToInt(a->m_fFloorY - b->m_fFloorY)) <= FLOOR_REACH;
}

namespace {
// Walks the list in order, skipping handles the manager cannot resolve and entities the predicate
// rejects. It answers the first entity whose current attack boxes (count above 0) meet this unit's
// boxes. Without an entity manager there is no result.
template <class Pred>
CIEntity* FindIn(const CIUnit* self, int count, const SSprBox* boxes, const CHandleList& list, Pred pred)
{
    if (g_pEntityManager == nullptr)
        return nullptr;
    for (CHandleNode* n = list.Head(); n != nullptr; n = n->next) {
        CIEntity* e = g_pEntityManager->GetEntity(n->value);
        if (e == nullptr || !pred(e))
            continue;
        SSprBox* attack = nullptr;
        const int na = GetAttackBoxes(&e->m_Ani, &attack);
        if (na > 0 && CIUnit::BoxesMeet(e, na, attack, self, count, boxes))
            return e;
    }
    return nullptr;
}
}  // namespace

CIEntity* CIUnit::FindAttacker(int count, const SSprBox* boxes, const CHandleList& list) const
{
    // No filter: every resolvable entity in the list is tested.
    return FindIn(this, count, boxes, list, [](CIEntity*) { return true; });
}

CIEntity* CIUnit::FindAttackerNear(int count, const SSprBox* boxes, const CHandleList& list) const
{
    // Only attackers whose floor line is within FLOOR_REACH of this unit's.
    return FindIn(this, count, boxes, list, [this](CIEntity* e) { return FloorsNear(e, this); });
}

CIEntity* CIUnit::FindOtherPlayer(int count, const SSprBox* boxes, const CHandleList& list) const
{
    // Skips this unit itself, so its own attack boxes cannot match.
    return FindIn(this, count, boxes, list, [this](CIEntity* e) { return e != this; });
}

CIEntity* CIUnit::FindWeapon(int count, const SSprBox* boxes, const CHandleList& list, int side) const
{
    return FindIn(this, count, boxes, list, [side](CIEntity* e) {
        if (!e->GetClass()->IsKindOf(&CIWeapon::classCIWeapon))
            return false;
        const uint32_t creator = static_cast<CIWeapon*>(e)->m_dwCreatorFlags;
        // Both sides are reduced to 0/1 so any nonzero side counts as the player side; side 1
        // finds weapons made by non-player creators, side 0 those made by players.
        return ((creator & EF_PLAYER) != 0 ? 1 : 0) != (side != 0 ? 1 : 0);
    });
}

// Takes the first other unit in the list whose attack boxes meet the given boxes, whose floor is
// near, and whose frame differs from its previous frame, so only the step that begins a frame can
// strike. The hit memory then filters repeats, the attacker's state picks the damage row, and
// DeliverBlow sends both messages.
void CIUnit::TakeHits(int count, const SSprBox* boxes, const CHandleList& list)
{
    if (g_pEntityManager == nullptr || count <= 0 || boxes == nullptr)
        return;
    CIUnit* attacker = nullptr;
    for (CHandleNode* n = list.Head(); n != nullptr && attacker == nullptr; n = n->next) {
        CIEntity* e = g_pEntityManager->GetEntity(n->value);
        if (e == nullptr || e == this || !e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
            continue;
        SSprBox* attack = nullptr;
        const int na = GetAttackBoxes(&e->m_Ani, &attack);
        if (na > 0 && BoxesMeet(e, na, attack, this, count, boxes) && FloorsNear(e, this) &&
            e->m_Ani.m_nFrame != e->m_Ani.m_nPrevFrame)
            attacker = static_cast<CIUnit*>(e);
    }
    if (attacker == nullptr)
        return;
    // The blow of another attacker lands only once this one is forgotten;
    // the same frame of the same attacker lands once.
    if (m_hLastHitBy != 0 && m_hLastHitBy != attacker->m_nId)
        return;
    const CSprAni& a = attacker->m_Ani;
    if (m_hLastHitBy == attacker->m_nId && m_nLastHitAnim == a.m_nAnim && m_nLastHitSeq == a.m_nSeq &&
        m_nLastHitFrame == a.m_nFrame)
        return;
    // Remembered until m_hLastHitBy is reset to 0; until then only this attacker can strike, once
    // per distinct frame.
    m_hLastHitBy = attacker->m_nId;
    m_nLastHitAnim = a.m_nAnim;
    m_nLastHitSeq = a.m_nSeq;
    m_nLastHitFrame = a.m_nFrame;

    int s = attacker->m_nState;
    // A blow during a jump is looked up under the state the attacker had before jumping.
    if (s == MSG_JUMP || s == MSG_JUMP_MOVE)
        s = attacker->m_nPrevState;
    // A landed first light attack lets the attacker's combo continue and restarts its wait count.
    if (s == MSG_ATTACK_N1) {
        attacker->m_bComboNext = 1;
        attacker->m_nComboWait = 0;
    }
    int score = 0;
    unsigned short power = 0;  // nothing is stored when there is no entry
    const int type = GetAttack(static_cast<int>(attacker->Type()), s, attacker->m_nComboStep, &score, &power);
    // A damage type without a message gives id 0: the victim gets nothing, but the attacker still
    // gets its confirmation.
    int id = type == DAMAGE_N1   ? MSG_DAMAGE_N1
             : type == DAMAGE_N2 ? MSG_DAMAGE_N2
             : type == DAMAGE_D  ? MSG_DAMAGE_D
                                 : 0;
    // Special attacks replace the damage message only when the table gave one.
    if (id != 0 && s == MSG_ATTACK_S1)
        id = MSG_DAMAGE_SD1;
    if (id != 0 && s == MSG_ATTACK_S2)
        id = MSG_DAMAGE_SD2;
    long value = power;
    // Boost adds 20% with integer division: power 25 gives 25 + 500/100 = 30, while power 4 stays
    // 4.
    if (attacker->m_pRunInfo != nullptr && attacker->m_pRunInfo->m_bBoost)
        value = value + value * 20 / 100;

    DeliverBlow(this, attacker, id, value, score);
}

// One message object serves both sends; power is saturated to 16 bits, and the score rides in
// both.
void CIUnit::DeliverBlow(CIEntity* victim, CIEntity* attacker, int32_t id, int64_t power, int score)
{
    SMessage m{};
    m.m_nMsg = id;
    m.m_pSender = attacker;
    m.m_nValue = Clamp16(power);
    m.m_wArg = attacker->m_Ani.m_bFlip ? 0 : 1;  // the victim turns to the attacker
    m.m_dwScore = static_cast<uint32_t>(score);
    if (id != 0)
        victim->OnMessage(&m);
    m.m_nMsg = MSG_HIT_CONFIRM;
    m.m_pSender = victim;
    attacker->OnMessage(&m);
}

void CIUnit::MakeHitSpark(const SMessage* msg)
{
    // Messages of the mission scene and the stage events have no sender.
    const CIEntity* sender = msg != nullptr ? msg->m_pSender : nullptr;
    if (sender == nullptr || (sender->m_dwFlags & EF_PLAYER) == 0 || g_pEntityManager == nullptr)
        return;
    // The hit point below is anchor point 1, so at least two anchor points are needed.
    if (GetAnchorPoints(&sender->m_Ani, nullptr) <= 1)
        return;
    CIEntity* spark = g_pEntityManager->CreateEntity(GetClassByType(ETT_EFFECT_DAMAGE), 0);
    if (spark == nullptr)
        return;
    const int id = msg->m_nMsg;
    // Heavy and second special damage use spark action 2; the other ids use 0.
    spark->m_Ani.SetAction(id == MSG_DAMAGE_D || id == MSG_DAMAGE_SD2 ? 2 : 0, 0, 0);
    const auto p = GetHitPoint(sender->m_Ani, sender->m_fX, sender->m_fY, 1);
    // The spark stands at this victim's x but at the height of the attacker's hit point.
    spark->m_fX = static_cast<float>(TruncToInt(m_fX));
    spark->m_fY = static_cast<float>(TruncToInt(p.second));
}

void CIUnit::OnDamage(SMessage* msg)
{
    const int32_t id = msg->m_nMsg;
    m_bHurt = 1;
    m_Ani.m_bHold = 0;
    // Life is computed in a wider type and kept within 0..INT32_MAX; HP 10 hit for 25 becomes 0,
    // and a negative value raises life.
    const long life = static_cast<long>(m_Param.m_nHP) - msg->m_nValue;
    m_Param.m_nHP = life < 0 ? 0 : static_cast<int32_t>(life > 0x7FFFFFFF ? 0x7FFFFFFF : life);
    const uint8_t facing = static_cast<uint8_t>(msg->m_wArg & 0xFF) ? 1 : 0;
    const uint32_t type = Type();
    const bool thug = type == ETT_JUDO_A || type == ETT_JUDO_B || type == ETT_JUDO_C;
    // A repeat of the current damage state only resets counters and skips the new action, yet life
    // and the boss gauge still change.
    const bool again = m_nState == id;
    switch (id) {
    case MSG_DAMAGE_N1:
        m_nSinceHit = 0;
        m_bAttacking = 0;
        if (again)
            break;
        // Airborne, jumping, or a fourth light hit turns into heavy damage by resending the
        // message under the new id; the early return skips the gauge update below. Light hits go
        // 0→1→2→3, and the next one is knocked down, which resets the count to 0.
        if (m_bFlying || m_bFalling || m_nState == MSG_JUMP || m_nState == MSG_JUMP_MOVE || m_nLightHits == 3) {
            msg->m_nMsg = MSG_DAMAGE_D;
            OnMessage(msg);
            return;
        }
        ++m_nLightHits;
        SetAction(ACT_DamageN1, 0);
        Enter(id);
        m_Ani.m_bFlip = facing;
        PlayStageEffect(thug                                                                ? 45
                        : (type == ETT_PELVADRUN || type == ETT_KORRIN)                     ? 30
                        : (type == ETT_ORDAVENK || type == ETT_TESSALO || type == ETT_QUEN) ? 29
                        : type == ETT_TOSKAREL                                              ? 28
                                                                                            : 24);
        break;
    case MSG_DAMAGE_N2:
        m_nSinceHit = 0;
        if (again)
            break;
        // Heavy-light damage leaves the count at 2, so one more light hit reaches 3 and the one
        // after knocks down.
        m_nLightHits = 0;
        if (m_bFlying || m_bFalling || m_nState == MSG_JUMP || m_nState == MSG_JUMP_MOVE) {
            msg->m_nMsg = MSG_DAMAGE_D;
            OnMessage(msg);
            return;
        }
        m_nLightHits = 2;
        SetAction(ACT_DamageN2, 0);
        Enter(id);
        m_Ani.m_bFlip = facing;
        PlayStageEffect(thug ? 45 : 25);
        break;
    case MSG_DAMAGE_D:
        if (again)
            break;
        m_nLightHits = 0;
        m_nSinceHit = 0;
        // Motion is reset and flying set so the flight parabola starts fresh; the hold cleared
        // above is set again after the action is chosen.
        m_Motion.Reset();
        m_bFlying = 1;
        SetAction(ACT_DamageD, 0);
        Enter(id);
        m_Ani.m_bHold = 1;
        m_Ani.m_bFlip = facing;
        PlayStageEffect(thug ? 45 : 27);
        break;
    case MSG_DAMAGE_SD1:
    case MSG_DAMAGE_SD2:
        m_nSinceHit = 0;
        if (again)
            break;
        m_nLightHits = 0;
        SetAction(id == MSG_DAMAGE_SD1 ? ACT_DamageSD1 : ACT_DamageSD2, 0);
        Enter(id);
        m_Ani.m_bFlip = facing;
        PlayStageEffect(thug ? 45 : 26);
        break;
    default:
        // Other ids return without an action or gauge update, though life and the hurt flag have
        // already changed.
        return;
    }
    if (IsBoss())
        FillBossGauge(false, msg->m_nValue);
}

// On stages 19 to 21, the gauge comes from kTwoBossGauges; other stages use gauge 0. Each call
// writes the clamped life; damage calls also store the blow, and the init call shows the gauge and
// sets its maximum, plus portrait and name for a type row of boss kind.
void CIUnit::FillBossGauge(bool atInit, int16_t damage)
{
    if (g_pStage == nullptr)
        return;
    const int stage = g_pStage->StageIndex();
    const int type = static_cast<int>(Type());
    int gauge = 0;
    // Stage 20 with ETT_TESSALO uses gauge 2; an unlisted type on stage 20 returns without
    // touching any gauge.
    if (stage >= 19 && stage <= 21) {
        const SGaugeRow* row = nullptr;
        for (const SGaugeRow& r : kTwoBossGauges)
            if (r.stage == stage && r.type == type) {
                row = &r;
                break;
            }
        if (row == nullptr)
            return;  // another boss on a two-boss stage shows no gauge
        gauge = row->gauge;
    }
    SBossGauge* g = g_pStage->BossGauge(gauge);
    if (g == nullptr)
        return;
    // Life over 32767, such as 50000, shows as 32767.
    g->m_nLife = Clamp16(m_Param.m_nHP);
    if (!atInit)
        g->m_nDamage = damage;
    if (atInit) {
        g->m_bShown = 1;
        g->m_nMaxLife = Clamp16(m_Param.m_nHP);
        const SEntityTypeRow* row = EntityTypeRow(type);
        if (row != nullptr && row->kind == EK_BOSS) {
            g->m_nPortrait = static_cast<int16_t>(row->portrait);
            g->m_nName = static_cast<int16_t>(row->name);
        }
    }
}
