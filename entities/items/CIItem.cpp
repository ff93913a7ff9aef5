/*
 * Pickup items that wait on the stage's item list. Each step an item advances its animation and
 * compares its body boxes with those of each unit on the player list. The first unit whose boxes
 * meet the item's on a near floor is the only one considered. If that hero is in MSG_ATTACK_N1,
 * the item sends it MSG_HOLD, then a heal or score message chosen by kind, and finally removes
 * itself through its own MSG_REMOVE.
 */
#include "entities/items/CIItem.h"

#include "entities/CGEntityManager.h"
#include "entities/units/CIUnit.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS_ABSTRACT(CIItem, CIEntity)

CIItem::CIItem()
{
    m_dwFlags |= EF_ITEM | EF_DEPTH_SORTED;
    EnterList(&CStage::m_ItemList, true);
}

CIItem::~CIItem() { LeaveList(&CStage::m_ItemList); }

int CIItem::HealPercent(int anim)
{
    static const int kPercent[] = {20, 40, 50, 60, 80};
    // Animations 0 to 4 are food. For example, animation 2 heals 50%; any other animation gives 0.
    return anim >= 0 && anim < 5 ? kPercent[anim] : 0;
}

int CIItem::TreasurePoints(int anim)
{
    static const int kPoints[] = {3000, 4000, 5000, 7000};
    // Animations 5 to 8 are treasure. For example, animation 7 gives 5000; others give 0.
    return anim >= 5 && anim < 9 ? kPoints[anim - 5] : 0;
}

void CIItem::Init(uint32_t kind)
{
    m_nKind = static_cast<uint16_t>(kind);
    m_Ani.SetAction(static_cast<uint16_t>(kind), 0, 0);
    m_fFloorY = m_fY;
}

void CIItem::Act()
{
    StepAnimation(m_Ani, nullptr, nullptr);
    if (g_pStage == nullptr || g_pEntityManager == nullptr)
        return;
    SSprBox* mine = nullptr;
    const int n = GetBodyBoxes(&m_Ani, &mine);
    if (n <= 0)
        return;
    CIUnit* hero = nullptr;
    // The first overlapping unit ends the search, even if it is not attacking.
    for (CHandleNode* h = g_pStage->m_PlayerList.Head(); h != nullptr; h = h->next) {
        CIEntity* e = g_pEntityManager->GetEntity(h->value);
        if (e == nullptr || !e->GetClass()->IsKindOf(&CIUnit::classCIUnit))
            continue;
        SSprBox* body = nullptr;
        const int nb = GetBodyBoxes(&e->m_Ani, &body);
        if (nb > 0 && CIUnit::BoxesMeet(e, nb, body, this, n, mine) && CIUnit::FloorsNear(e, this)) {
            hero = static_cast<CIUnit*>(e);
            break;
        }
    }
    // Only a hero starting "Attack-N1" on the item takes it.
    if (hero == nullptr || hero->m_nState != MSG_ATTACK_N1)
        return;
    SMessage m{};
    m.m_nMsg = MSG_HOLD;
    m.m_pSender = this;
    // MSG_HOLD goes first, putting the hero in its hold action before the reward arrives.
    hero->OnMessage(&m);
    m = SMessage{};
    m.m_pSender = this;
    if (m_nKind == KIND_FOOD) {
        m.m_nMsg = MSG_ITEM_HEAL;
        m.m_nParam = HealPercent(m_Ani.m_nAnim);
        hero->OnMessage(&m);
    } else if (m_nKind == KIND_TREASURE) {
        m.m_nMsg = MSG_ADD_SCORE;
        m.m_dwScore = static_cast<uint32_t>(TreasurePoints(m_Ani.m_nAnim));
        hero->OnMessage(&m);
    }
    SMessage r{};
    r.m_nMsg = MSG_REMOVE;
    r.m_pSender = this;
    // Removal comes last, because OnMessage deletes this item and nothing may touch it afterward.
    OnMessage(&r);
}

void CIItem::Draw(uint32_t)
{
    if (g_pSprManager != nullptr)
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}

void CIItem::OnMessage(SMessage* msg)
{
    if (msg != nullptr && msg->m_nMsg == MSG_REMOVE)
        DeleteSelf();
}
