/*
 * Puts the shell's device interface onto the game's own objects: display calls go to
 * g_DisplayEngine, whose int results become bool by comparison with zero, and sound calls go to
 * the effect player g_pWave and the music player g_pBgmMp3, each skipped while that object is
 * null. InitSound creates and initialises both players, so until it runs the sound calls do
 * nothing. ShutdownSound stops the music first, then exits the effect player. Joystick capture and
 * the step limit go to the platform.
 */
#include "game/CEngineDevices.h"

#include <cstdio>

#include "display/CDisplayEngine.h"
#include "game/CGGameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/Platform.h"
#include "platform/window/DeviceContext.h"
#include "platform/window/Joystick.h"
#include "platform/window/StepLimit.h"
#include "sound/CGBgmMp3.h"
#include "sound/CGWave.h"
#include "sound/Mp3Player.h"

// The one instance is built on the first call.
CEngineDevices& EngineDevices()
{
    static CEngineDevices s_devices;
    return s_devices;
}

bool CEngineDevices::SetDisplayMode(plat::WindowHandle hwnd, int width, int height, int bpp, int buffers,
                                    bool fullScreen)
{
    return g_DisplayEngine.SetDisplayMode(hwnd, width, height, bpp, buffers, fullScreen ? 1 : 0) != 0;
}

bool CEngineDevices::IsFullScreen() { return g_DisplayEngine.IsFullScreen(); }
void CEngineDevices::RestoreDisplayMode() { g_DisplayEngine.RestoreDisplayMode(); }
int CEngineDevices::BitsPerPixel() { return g_DisplayEngine.GetBitsPerPixel(); }
bool CEngineDevices::Lock() { return g_DisplayEngine.Lock() != 0; }
bool CEngineDevices::Unlock() { return g_DisplayEngine.Unlock() != 0; }
SSurfaceDesc* CEngineDevices::GetMemoryPtr() { return g_DisplayEngine.GetMemoryPtr(); }

void CEngineDevices::ProbeWhitePixel()
{
    // Without a device context for the surface nothing is drawn; a context that was obtained is
    // released at once.
    if (plat::DeviceContext* dc = g_DisplayEngine.GetSurfaceDC()) {
        dc->SetPixel(0, 0, plat::Rgb(255, 255, 255));
        g_DisplayEngine.ReleaseSurfaceDC(dc);
    }
}

void CEngineDevices::FlushText() { g_DisplayEngine.FlushText(); }
void CEngineDevices::Flip() { g_DisplayEngine.Flip(); }

namespace {
// Effects count as off only once a game manager exists and has m_bEffectOff set; before that they
// play.
bool EffectsOff() { return g_pGameManager != nullptr && g_pGameManager->m_bEffectOff != 0; }
}  // namespace

void CEngineDevices::InitSound(plat::WindowHandle)
{
    // The switch is installed before the effect player is created and initialised.
    CGWave::SetEffectSwitch(&EffectsOff);
    // A second call reuses objects already created and only initialises them again; Init runs only
    // if creation left a non-null object.
    if (g_pWave == nullptr)
        CGWave::classCGWave.CreateObject();
    if (g_pWave != nullptr)
        g_pWave->Init();
    if (g_pBgmMp3 == nullptr)
        CGBgmMp3::classCGBgmMp3.CreateObject();
    if (g_pBgmMp3 != nullptr)
        g_pBgmMp3->Init();
    // A window without sound: the mix goes nowhere.  Said once (the sound
    // is started again after every movie); headless says so at the start.
    static bool s_told = false;
    // Only a windowed run whose mixer opened no device prints this message, and it does so once.
    if (!s_told && !plat::Platform::IsHeadless() && plat::AudioMixer::Get().IsHeadless()) {
        s_told = true;
        std::fputs("Tavu: no sound device could be opened: the game plays without music or effects\n", stderr);
    }
}

void CEngineDevices::WaveAct()
{
    if (g_pWave != nullptr)
        g_pWave->Act();
    // A track the music thread gave up is said here, on the main thread.
    if (g_pBgmMp3 != nullptr)
        g_pBgmMp3->Act();
}

void CEngineDevices::PlayEffect(int id, int volume)
{
    if (g_pWave != nullptr)
        g_pWave->PlayEffect(id, volume);
}

void CEngineDevices::PlayBgm(const char* name)
{
    if (g_pBgmMp3 != nullptr)
        g_pBgmMp3->PlayBgm(name);
}

void CEngineDevices::EnableBgm(bool on)
{
    if (g_pBgmMp3 != nullptr)
        g_pBgmMp3->EnableBgm(on);
}

void CEngineDevices::StopBgm()
{
    if (g_pBgmMp3 != nullptr)
        g_pBgmMp3->StopBgm();
}

void CEngineDevices::ShutdownSound()
{
    // The music thread is stopped and joined before anything static goes.
    Mp3Shutdown();
    if (g_pWave != nullptr)
        g_pWave->Exit();
}

bool CEngineDevices::CaptureJoystick(plat::WindowHandle hwnd, int index)
{
    return plat::Joystick::SetCapture(hwnd, index, 0, false);
}

void CEngineDevices::OnLogicStep() { plat::StepLimit::OnLogicStep(); }
