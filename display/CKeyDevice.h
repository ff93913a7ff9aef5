#pragma once
// The whole keyboard as a 256-byte state by DirectInput key code, polled
// once per logic step by the in-game interface.  When creating it fails the
// interface reads the window procedure's key table instead.
#include <cstdint>

#include "platform/window/KeyboardInput.h"

class CKeyDevice {
public:
    CKeyDevice() = default;
    // Releases nothing: the owner calls Release.
    virtual ~CKeyDevice() = default;

    bool Create(plat::WindowHandle hWnd);
    // Afterwards the key state holds this step's keys (all zero after a
    // failed read).
    bool Poll();
    void Release();
    // Acquires the device again (the window procedure on every activation).
    void Acquire();
    bool HasDevice() const { return m_pDevice != nullptr; }

    const uint8_t* GetKeyState() const { return m_byKeyState; }
    bool IsKeyDown(unsigned int nDik) const { return (m_byKeyState[nDik % 256] & 0x80) != 0; }

    // Most acquisitions one poll tries while the device reports input lost.
    static constexpr int kMaxReacquire = 4;

protected:
    plat::KeyboardInput* m_pInput = nullptr;
    plat::KeyboardDevice* m_pDevice = nullptr;
    uint8_t m_byKeyState[256] = {};
};
