/*
 * Runs the breakable prop. Each Act looks for a hero whose attack boxes meet the prop's body,
 * lowers the durability by the blow's power and sets the flash. Draw shows the flash once and
 * clears it, which lets the next blow land. At durability 0 the break animation plays, and when
 * StepAnimation reports its wrap, the prop drops its item and deletes itself.
 */
#include "entities/CIOrnament.h"

#include "core/CUnitParam.h"
#include "core/Random.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/units/CIUnit.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS(CIOrnament, CIEntity)

CIOrnament::CIOrnament()
{
    m_dwFlags |= EF_ORNAMENT;
    // The list node stores m_nId, which the CIEntity constructor has already set.
    EnterList(&CStage::m_OrnamentList, false);
    m_Ani.SetAction(0, 0, 0);
}

CIOrnament::~CIOrnament() { LeaveList(&CStage::m_OrnamentList); }

// The floor line is taken from y, so the prop must be placed before Init.
void CIOrnament::Init(uint32_t) { m_fFloorY = m_fY; }

void CIOrnament::Act() { BreakableStep(); }

CIUnit* CIOrnament::FindStriker() const
{
    // A flashed prop ignores every hero until Draw clears the flash.
    if (g_pStage == nullptr || g_pEntityManager == nullptr || m_bFlash)
        return nullptr;
    SSprBox* body = nullptr;
    const int nb = GetBodyBoxes(&m_Ani, &body);
    if (nb <= 0)
        return nullptr;
    for (CHandleNode* n = g_pStage->m_PlayerList.Head(); n != nullptr; n = n->next) {
        CIEntity* e = g_pEntityManager->GetEntity(n->value);
        if (e == nullptr || !e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
            continue;
        SSprBox* attack = nullptr;
        const int na = GetAttackBoxes(&e->m_Ani, &attack);
        // The first hero whose boxes meet decides the result: if its floor is not near, no later
        // hero is tried.
        if (na > 0 && CIUnit::BoxesMeet(e, na, attack, this, nb, body))
            return CIUnit::FloorsNear(e, this) ? static_cast<CIUnit*>(e) : nullptr;
    }
    return nullptr;
}

int CIOrnament::BlowPower(CIUnit* hero)
{
    int s = hero->m_nState;
    // During a jump, the blow's power comes from the state before the jump.
    if (s == MSG_JUMP || s == MSG_JUMP_MOVE)
        s = hero->m_nPrevState;
    if (s == MSG_ATTACK_N1) {
        hero->m_bComboNext = 1;
        hero->m_nComboWait = 0;
    }
    int score = 0;
    unsigned short power = 0;  // no attack entry stores nothing
    GetAttack(static_cast<int>(hero->Type()), s, hero->m_nComboStep, &score, &power);
    return power;
}

void CIOrnament::DropItem(uint32_t kind, uint16_t anim, int sound)
{
    if (g_pEntityManager == nullptr)
        return;
    CIEntity* item = g_pEntityManager->CreateEntity(GetClassByType(ETT_ITEM), 0);
    if (item != nullptr) {
        item->m_fX = m_fX;
        item->m_fY = m_fY;
        item->m_Ani.m_bFlip = m_Ani.m_bFlip;
        // Position and facing are set before Init, and SetAction runs after Init, so the animation
        // given here is the one that stays.
        item->Init(kind);
        item->m_Ani.SetAction(anim, 0, 0);
    }
    // The sound plays even when no item could be created.
    if (g_pStage != nullptr)
        g_pStage->PlayEffect(sound);
}

void CIOrnament::BreakableStep()
{
    if (!m_bBroken) {
        // Breaking does not end this step, so a hero may still strike and flash the prop.
        if (m_nDurability == 0) {
            m_bBroken = 1;
            m_Ani.SetAction(1, 0, 0);
        }
        CIUnit* hero = FindStriker();
        if (hero == nullptr)
            return;
        const int left = m_nDurability - BlowPower(hero);
        // Durability never falls below 0: 30 with a blow of 50 becomes 0.
        m_nDurability = left < 0 ? 0 : left;
        m_bFlash = 1;
        return;
    }
    // The item drops only when the break animation wraps.
    if (!StepAnimation(m_Ani, nullptr, nullptr))
        return;
    switch (Type()) {
    case ETT_WOODBOX:
        DropItem(0, 4, 55);
        break;
    case ETT_DRUMTONG:
        DropItem(0, (Random() & 1) ? 0 : 2, 55);
        break;
    case ETT_TRAINTABLE:
        DropItem(1, static_cast<uint16_t>(5 + (Random() & 3)), 54);
        break;
    default:
        break;
    }
    DeleteSelf();
}

void CIOrnament::Draw(uint32_t)
{
    if (g_pSprManager == nullptr)
        return;
    if (m_bFlash) {
        g_pSprManager->SetTintColor(0x0000FF);
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_TINT, 20, 0, 0, false);
        // Clearing the flash here lets FindStriker accept the next blow.
        m_bFlash = 0;
        return;
    }
    g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}
