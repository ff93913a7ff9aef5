/*
 * Registers the weapon, files it at the front of the weapon list on construction, draws its
 * animation, and turns a confirmed hit into removal. Removal asks for a follow-up effect entity
 * and then deletes the weapon.
 */
#include "entities/items/CIWeapon.h"

#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS(CIWeapon, CIEntity)

CIWeapon::CIWeapon()
{
    m_dwFlags |= EF_WEAPON;
    // The creation parameter is read at construction, so it must be set before the weapon is
    // created.
    m_dwCreatorFlags = g_nNewEntityParam;
    EnterList(&CStage::m_WeaponList, true);
}

CIWeapon::~CIWeapon() { LeaveList(&CStage::m_WeaponList); }

void CIWeapon::Draw(uint32_t)
{
    if (g_pSprManager != nullptr)
        g_pSprManager->DrawSprite(&m_Ani, m_fX, m_fY, SPR_DRAW_NORMAL, 0, 0, 0, false);
}

void CIWeapon::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    if (msg->m_nMsg == MSG_HIT_CONFIRM) {
        SMessage r{};
        r.m_nMsg = MSG_REMOVE;
        r.m_pSender = this;
        // The confirm case goes through the MSG_REMOVE branch below, so both messages share the
        // effect-and-delete path.
        OnMessage(&r);
    } else if (msg->m_nMsg == MSG_REMOVE) {
        // The removal effect's type names no class: create it only if one
        // is ever bound to it.
        if (SClassRecord* rec = GetClassByType(ETT_WEAPON_GONE); rec != nullptr && g_pEntityManager != nullptr)
            if (CIEntity* e = g_pEntityManager->CreateEntity(rec, 0)) {
                e->m_fX = m_fX;
                e->m_fY = m_fY;
                e->m_Ani.m_bFlip = m_Ani.m_bFlip;
                // The effect copies the weapon's position and facing and plays action 2.
                e->m_Ani.SetAction(2, 0, 0);
            }
        // Runs whether or not an effect could be created.
        DeleteSelf();
    }
}
