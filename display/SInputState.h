#pragma once
// What the window procedure knows of the input at this moment: mouse
// buttons and position, the keys held by scan code, and the joystick bits.
#include <cstdint>
#include <cstring>

// Joystick bits: joystick 1 left, right, up, down, buttons 0-3; joystick 2
// the same shifted left by 8.
enum : uint16_t {
    JOY1_LEFT = 0x1,
    JOY1_RIGHT = 0x2,
    JOY1_UP = 0x4,
    JOY1_DOWN = 0x8,
    JOY1_BUTTON0 = 0x10,
};

struct SInputState {
    // [0] left held, [1] left double-clicked, [2] right held, [3] right
    // double-clicked, [4] middle held, [5] middle double-clicked.
    int32_t m_nButton[6] = {};
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    uint8_t m_byKey[256] = {};
    uint16_t m_wJoyBits = 0;

    int GetButton(int i) const { return i >= 0 && i < 6 ? m_nButton[i] : 0; }
    void SetButton(int i, int value)
    {
        if (i >= 0 && i < 6)
            m_nButton[i] = value;
    }
    void GetPoint(int* pX, int* pY) const
    {
        if (pX != nullptr)
            *pX = m_nX;
        if (pY != nullptr)
            *pY = m_nY;
    }
    void SetPoint(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void SetX(int x) { m_nX = x; }
    void SetY(int y) { m_nY = y; }
    bool IsKeyDown(unsigned int nScan) const { return m_byKey[nScan % 256] != 0; }
    void SetKey(unsigned int nScan, uint8_t value) { m_byKey[nScan % 256] = value; }
    void SetBits(uint16_t mask) { m_wJoyBits = static_cast<uint16_t>(m_wJoyBits | mask); }
    void ClearBits(uint16_t mask) { m_wJoyBits = static_cast<uint16_t>(m_wJoyBits & ~mask); }
    bool TestBits(uint16_t mask) const { return (m_wJoyBits & mask) != 0; }
    void ClearAllBits() { m_wJoyBits = 0; }
    void Reset()
    {
        std::memset(m_nButton, 0, sizeof m_nButton);
        m_nX = m_nY = 0;
        std::memset(m_byKey, 0, sizeof m_byKey);
        m_wJoyBits = 0;
    }
};

extern SInputState g_InputState;
