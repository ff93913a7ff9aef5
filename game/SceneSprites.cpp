#include "game/SceneSprites.h"

#include <cstring>
#include <string>

#include "core/CClassRegistry.h"
#include "core/Verify.h"
#include "display/CGMessage.h"
#include "game/CProcess.h"
#include "game/IShellDevices.h"
#include "platform/dialog/MessageBox.h"
#include "sprites/CGSprManager.h"
#include "sprites/SprTypes.h"

namespace scene {

namespace {

std::string g_ScenePath;  // the file of the scene set, for its damage report

void ReportDamage(const std::string& why) { CGSprManager::ReportDamage(g_ScenePath, why); }

}  // namespace

void LoadSet(const char* path)
{
    if (g_pSprManager == nullptr)
        return;
    g_ScenePath = path;
    g_pSprManager->LoadSceneSet(path);
    // A damaged file leaves the scene without pictures: say so once, in a
    // box named after the file, as the pack does for a missing one.
    const std::string& why = g_pSprManager->LastLoadError();
    if (!why.empty() && why != CGSprManager::LOAD_ERROR_NO_FILE)
        ReportDamage(why);
}

void SetUp(CSprAni& ani, uint16_t anim, uint16_t seq)
{
    ani.m_nBaseSet = SCENE_SPR_SET;
    ani.m_nSet = SCENE_SPR_SET;
    if (g_pSprManager != nullptr)
        ani.SetAction(anim, seq, 0);
    else
        ani.m_nAnim = anim, ani.m_nSeq = seq;
}

void Draw(CSprAni& ani, float x, float y)
{
    if (g_pSprManager == nullptr || g_pCanvas == nullptr)
        return;
    g_pSprManager->DrawSprite(&ani, x, y, SPR_DRAW_NORMAL, 0, 0, 0, true);
    // Damage that shows only when a picture is first drawn gets the same
    // one box as damage found at loading.
    if (ani.m_nSet == SCENE_SPR_SET) {
        const std::string why = g_pSprManager->TakeFillError(SCENE_SPR_SET);
        if (!why.empty())
            ReportDamage(why);
    }
}

void DrawPicture(uint16_t anim, uint16_t seq, float x, float y)
{
    CSprAni ani;
    SetUp(ani, anim, seq);
    Draw(ani, x, y);
}

void PlayEffect(int id) { ShellDevices()->PlayEffect(id, EFFECT_VOLUME); }

void PlayBgm(const char* name) { ShellDevices()->PlayBgm(name); }

bool NextInput(SInputEvent& e)
{
    // A stick move dropped by the repeat rule comes back empty; the events
    // behind it still count.
    while (g_pMessage != nullptr && g_pMessage->GetInputQueue().GetCount() > 0) {
        CProcess::GetInputCommand(e, true, true);
        if (e.byKind != IE_NONE)
            return true;
    }
    e = SInputEvent{};
    return false;
}

SClassRecord* SceneRecord(const char* className)
{
    for (int i = 0; SClassRecord* r = GetClassAt(i); ++i)
        if (std::strcmp(r->szClassName, className) == 0)
            return r;
    return nullptr;
}

}  // namespace scene
