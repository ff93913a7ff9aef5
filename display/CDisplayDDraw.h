#pragma once
// The full-screen back end: the exclusive display with its flipping primary
// and a system-memory canvas that reaches the screen with one copy and one
// flip per frame.
#include "display/CDisplayGdi.h"
#include "platform/window/ScreenDevice.h"

class CDisplayDDraw : public CDisplayGdi {
public:
    CDisplayDDraw() = default;
    ~CDisplayDDraw() override = default;

protected:
    // Steps 3 to 7 of a full-screen mode set; on failure everything made so
    // far is released again.
    bool DDrawSetMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers);
    void DDrawRelease();
    bool DDrawLock();
    int DDrawUnlock();
    void DDrawFlip();
    void DDrawSetPalette(const uint8_t* pEntries);
    plat::DeviceContext* DDrawGetDC();
    void DDrawReleaseDC(plat::DeviceContext* pDC);

    plat::ScreenDevice* m_pDevice = nullptr;
    int32_t m_nModeWidth = 0, m_nModeHeight = 0;
    uint8_t m_Palette[256 * 4] = {};  // the remembered palette
    plat::Surface* m_pCanvas = nullptr;
    uint8_t m_bPalette = 0;  // a palette is attached to the primary
};
