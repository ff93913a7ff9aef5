/*
 * Answers every IShellDevices call without hardware. Display calls only change fields, sound calls
 * count or append to logs, and joystick capture answers from m_bJoystick. Tests set the knobs
 * before the code under test runs and read the public counters and logs afterwards.
 */
#pragma once
// The in-memory devices of the shell (see IShellDevices.h), with the knobs
// tests turn: canvas pitch and pixel format, lock failures,
// and counters of presents and sound requests.
#include <string>
#include <vector>

#include "game/IShellDevices.h"

class CMemoryDevices : public IShellDevices {
public:
    CMemoryDevices();

    bool SetDisplayMode(plat::WindowHandle hwnd, int width, int height, int bpp, int buffers, bool fullScreen) override;
    bool IsFullScreen() override { return m_bFullScreen; }
    void RestoreDisplayMode() override { m_bCreated = false; }
    int BitsPerPixel() override { return m_nBpp; }
    bool Lock() override;
    bool Unlock() override;
    // Null unless locked, so a caller must Lock first.
    SSurfaceDesc* GetMemoryPtr() override { return m_Desc.bLocked ? &m_Desc : nullptr; }
    void ProbeWhitePixel() override;
    void FlushText() override {}
    void Flip() override;

    void InitSound(plat::WindowHandle) override { ++m_nSoundInits; }
    void WaveAct() override { ++m_nWaveActs; }
    void PlayEffect(int id, int) override { m_Effects.push_back(id); }
    // A null name is logged as an empty string. The on, off and stop markers share this log, so it
    // keeps the whole music sequence in call order.
    void PlayBgm(const char* name) override { m_Music.push_back(name ? name : ""); }
    void EnableBgm(bool on) override { m_Music.push_back(on ? "<on>" : "<off>"); }
    void StopBgm() override { m_Music.push_back("<stop>"); }
    void ShutdownSound() override { ++m_nSoundShutdowns; }

    // Only the lowest bit of index picks the answer, so index 2 reads as 0.
    bool CaptureJoystick(plat::WindowHandle, int index) override { return m_bJoystick[index & 1]; }
    void OnLogicStep() override { ++m_nLogicSteps; }

    // Knobs.
    void SetPitch(int pitch);  // bytes per canvas row (at least 1280)
    // Changes only the value the probe pixel gets; the depth and pitch stay as they are.
    void Set555(bool on) { m_b555 = on; }
    // While set, every Lock fails.
    void FailLocks(bool on) { m_bFailLock = on; }
    uint16_t Pixel(int x, int y) const;
    // The canvas as the last present showed it.
    const std::vector<uint16_t>& LastFrame() const { return m_LastFrame; }

    int m_nPresents = 0;
    int m_nModeSets = 0;
    int m_nWaveActs = 0;
    int m_nSoundInits = 0;
    int m_nSoundShutdowns = 0;
    int m_nLogicSteps = 0;
    bool m_bJoystick[2] = {false, false};
    std::vector<int> m_Effects;
    std::vector<std::string> m_Music;

private:
    std::vector<uint16_t> m_Pixels;
    std::vector<uint16_t> m_LastFrame;
    // The descriptor GetMemoryPtr hands out while locked; its pitch and bits are filled in by
    // Lock.
    SSurfaceDesc m_Desc;
    int m_nPitch = 1280;
    bool m_bFullScreen = false;
    int m_nBpp = 0;
    bool m_bCreated = false;
    bool m_b555 = false;
    bool m_bFailLock = false;
};

CMemoryDevices& MemoryDevices();
