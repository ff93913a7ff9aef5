/*
 * Shows the loading animation and discards input; on the 52nd step it sets up the sprites, plays
 * two movies and requests the title.
 */
#include "game/CPLoad.h"

#include "display/CWaitTimer.h"
#include "game/CMovieSession.h"
#include "game/SceneSprites.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS(CPLoad, CProcess)

bool CPLoad::Init()
{
    scene::LoadSet("SPR\\EIF\\Loading.spr");
    scene::SetUp(m_Ani, 0);
    scene::PlayEffect(50);
    return true;
}

void CPLoad::Act()
{
    SInputEvent e;
    while (scene::NextInput(e)) {
    }
    const int16_t before = m_nStep++;
    if (before != LOAD_STEP)
        return;
    CWaitTimer wait;
    wait.Start(MIN_LOAD_MS);
    if (g_pSprManager != nullptr)
        g_pSprManager->Init();
    CMovieSession::Play("nalvex.mpg");
    CMovieSession::Play("opening.mpg");
    ChangeProcess(scene::SceneRecord("CPMainPage"));
    // The wait comes after the change request, so the minimum time spans the sprite set-up and
    // both movies.
    wait.Wait();
}

void CPLoad::Draw(int) { scene::Draw(m_Ani, 320, 240); }
