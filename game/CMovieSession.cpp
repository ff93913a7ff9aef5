#include "game/CMovieSession.h"

#include <cstdio>
#include <fstream>

#include "display/SurfaceOps.h"
#include "game/CGGameManager.h"
#include "game/CGameProc.h"
#include "game/CMovieWindow.h"
#include "game/IShellDevices.h"
#include "platform/host/HostPath.h"
#include "platform/host/TerminationSignal.h"

CMovieSession::~CMovieSession() { Leave(); }

void CMovieSession::Enter()
{
    if (m_bActive)
        return;
    IShellDevices* dev = ShellDevices();
    const plat::WindowHandle hwnd = g_GameProc.GetHwnd();
    const bool full = dev->IsFullScreen();
    dev->RestoreDisplayMode();
    // When neither depth can be set the movie plays on whatever the display
    // then is.
    if (!dev->SetDisplayMode(hwnd, 640, 480, 24, 2, full))
        dev->SetDisplayMode(hwnd, 640, 480, 32, 2, full);
    for (int i = 0; i < CLEAR_PASSES; ++i) {
        if (dev->Lock()) {
            FillBytes(dev->GetMemoryPtr(), 0, dev->BitsPerPixel());
            dev->Unlock();
        }
        dev->Flip();
    }
    // The music thread is stopped and the effect device released.
    dev->ShutdownSound();
    m_bActive = true;
}

void CMovieSession::PlayMovie(const char* name)
{
    m_strName = name != nullptr ? name : "";
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    const std::string path = plat::HostPath::ToHost(folder + "mov\\" + m_strName);
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe.is_open())
            return;
    }
    // The program is ending (Ctrl-C, SIGTERM): no new movie starts.
    if (plat::TerminationSignal::Requested() != 0)
        return;
    // One line per movie on the diagnostic output, as for scenes.
    std::fprintf(stderr, "Tavu: movie %s\n", m_strName.c_str());
    CMovieWindow window;
    window.Run(path, g_GameProc.GetHwnd());
}

void CMovieSession::Play(const char* name)
{
    CMovieSession session;
    session.Enter();
    session.PlayMovie(name);
    session.Leave();
}

void CMovieSession::Leave()
{
    if (m_bActive) {
        IShellDevices* dev = ShellDevices();
        // The effects and the music player are made again; the new player
        // starts at full volume, whatever the music switch says.
        dev->InitSound(g_GameProc.GetHwnd());
        dev->RestoreDisplayMode();
        g_GameProc.SetScreenMode(true);
    }
    m_bActive = false;
}
