#pragma once
// The screen layer's full-screen surfaces: the exclusive display with one
// back buffer and a system-memory work surface.
#include <cstdint>

#include "platform/window/ScreenDevice.h"

class CFullScreenSurface {
public:
    CFullScreenSurface() = default;
    virtual ~CFullScreenSurface() { Release(); }

    // The steps' results are not looked at.
    void Create(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp);
    void Release();
    bool Flip();
    uint8_t* Bits() const { return m_pBits; }
    int Pitch() const { return m_pWork != nullptr ? m_pWork->Pitch() : 0; }
    plat::Surface* Work() const { return m_pWork; }
    bool IsCreated() const { return m_pDevice != nullptr; }

private:
    plat::ScreenDevice* m_pDevice = nullptr;
    plat::Surface* m_pWork = nullptr;
    uint8_t* m_pBits = nullptr;
    plat::WindowHandle m_hWnd = nullptr;
};
