/*
 * Shows the game-over picture with its music and two effects, then changes to the ranking scene on
 * a command with code 0 or 2 or once the counter reaches LAST_STEP; Leave captures the scene and
 * fades first.
 */
#include "game/CPGameOver.h"

#include "display/CGMessage.h"
#include "entities/EntityTypes.h"
#include "game/CGMissionCfg.h"
#include "game/SceneSprites.h"

IMPLEMENT_RTCLASS(CPGameOver, CProcess)

bool CPGameOver::Init()
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    scene::PlayBgm("Bgm\\B-5.mp3");
    scene::LoadSet("SPR\\EIF\\Gameover.spr");
    scene::SetUp(m_Picture, 0);
    scene::PlayEffect(52);
    scene::PlayEffect(53);
    return true;
}

void CPGameOver::Act()
{
    SInputEvent e;
    bool command = false;
    // All queued events are read each step, and any number of matching commands leave only once.
    while (scene::NextInput(e))
        if (e.byKind == IE_COMMAND && (e.wCode == 0 || e.wCode == 2))
            command = true;
    if (command)
        Leave();
    m_Picture.Advance();
    // A command on the last step leaves twice; the later request is the same scene.
    if (m_nCounter++ >= LAST_STEP)
        Leave();
}

void CPGameOver::Leave()
{
    CaptureScene(true);
    FadeOut(100, 16, 0);
    ChangeProcess(scene::SceneRecord("CPRanking"));
}

void CPGameOver::Draw(int)
{
    // The hero of a one-player game, or both players.
    uint16_t anim = 2;
    // Two players give action 2; otherwise a Velmaron first player gives 1, and any other hero, or
    // no configuration, gives 0.
    if (g_pMissionCfg == nullptr || g_pMissionCfg->m_bOnePlayer != 0)
        anim = g_pMissionCfg != nullptr && g_pMissionCfg->m_Player[0].m_nType == ETT_VELMARON ? 1 : 0;
    m_Picture.SetAction(anim, 0, 0);
    scene::Draw(m_Picture, m_fX, m_fY);
}
