#include "game/CPLoad.h"

#include <string>

#include "display/CWaitTimer.h"
#include "game/CGGameManager.h"
#include "game/SceneSprites.h"
#include "platform/HostPath.h"
#include "sprites/CGSprManager.h"

IMPLEMENT_RTCLASS(CPLoad, CProcess)

namespace {

// The movies lie in "mov" under the program folder.  A missing movie is
// skipped silently; one that is there is skipped too, as the game has no
// movie player yet.
void PlayMovie(const char* name)
{
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    const std::string path = plat::HostPath::ToHost(folder + "mov\\" + name);
    (void)plat::HostPath::FileExists(path);
}

}  // namespace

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
    PlayMovie("nalvex.mpg");
    PlayMovie("opening.mpg");
    ChangeProcess(scene::SceneRecord("CPMainPage"));
    wait.Wait();
}

void CPLoad::Draw(int) { scene::Draw(m_Ani, 320, 240); }
