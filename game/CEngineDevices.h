#pragma once
// The program's devices: the display engine, the effect channels and the
// music player, the joysticks and the step limit.
#include "game/IShellDevices.h"

class CEngineDevices : public IShellDevices {
public:
    bool SetDisplayMode(plat::WindowHandle hwnd, int width, int height, int bpp, int buffers, bool fullScreen) override;
    bool IsFullScreen() override;
    void RestoreDisplayMode() override;
    int BitsPerPixel() override;
    bool Lock() override;
    bool Unlock() override;
    SSurfaceDesc* GetMemoryPtr() override;
    void ProbeWhitePixel() override;
    void FlushText() override;
    void Flip() override;

    void InitSound(plat::WindowHandle hwnd) override;
    void WaveAct() override;
    void PlayEffect(int id, int volume) override;
    void PlayBgm(const char* name) override;
    void EnableBgm(bool on) override;
    void StopBgm() override;
    void ShutdownSound() override;

    bool CaptureJoystick(plat::WindowHandle hwnd, int index) override;
    void OnLogicStep() override;
};

CEngineDevices& EngineDevices();
