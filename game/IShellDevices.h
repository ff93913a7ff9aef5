#pragma once
// What the game shell asks of the engine below it: the screen, the sound,
// and the joysticks.  The program installs the
// engine's implementation; until then (and in tests) an in-memory one
// answers: a 640x480 canvas that always locks and a record of every sound
// request.  Input comes from the message object g_pMessage.
#include <cstdint>
#include <string>

#include "display/SSurfaceDesc.h"
#include "platform/dialog/MessageBox.h"

class IShellDevices {
public:
    virtual ~IShellDevices() = default;

    // Screen.
    virtual bool SetDisplayMode(plat::WindowHandle hwnd, int width, int height, int bpp, int buffers,
                                bool fullScreen) = 0;
    virtual bool IsFullScreen() = 0;
    // Leaves the display mode (the full-screen flag stays as it was).
    virtual void RestoreDisplayMode() = 0;
    // Bits per pixel of the mode set last.
    virtual int BitsPerPixel() = 0;
    virtual bool Lock() = 0;
    virtual bool Unlock() = 0;
    // The locked canvas, or null.
    virtual SSurfaceDesc* GetMemoryPtr() = 0;
    // The pixel-format probe's first step: white at (0, 0) through the
    // canvas's device context.
    virtual void ProbeWhitePixel() = 0;
    virtual void FlushText() = 0;
    virtual void Flip() = 0;

    // Sound.
    virtual void InitSound(plat::WindowHandle hwnd) = 0;
    // The sound step: the effects of the step are played, and damage the
    // music thread found is said.
    virtual void WaveAct() = 0;
    virtual void PlayEffect(int id, int volume) = 0;
    virtual void PlayBgm(const char* name) = 0;
    virtual void EnableBgm(bool on) = 0;
    virtual void StopBgm() = 0;
    // Stops and joins the music thread, then releases the effect device.
    virtual void ShutdownSound() = 0;

    // Joystick i (0 or 1) captured for the main window.
    virtual bool CaptureJoystick(plat::WindowHandle hwnd, int index) = 0;
    // Every logic step of the main loop is reported (the step limit and the
    // timing of scripted input count them).
    virtual void OnLogicStep() = 0;
};

IShellDevices* ShellDevices();
// Null restores the in-memory devices.
void SetShellDevices(IShellDevices* devices);
