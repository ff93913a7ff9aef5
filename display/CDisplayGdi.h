#pragma once
// The windowed back end: a memory bitmap copied into the window.
#include "display/CDibSurface.h"
#include "display/CDisplayBase.h"

class CDisplayGdi : public CDisplayBase {
public:
    CDisplayGdi() = default;
    ~CDisplayGdi() override = default;

protected:
    // Caption and system menu on, the window sized to a client area of the
    // mode and centred on the desktop, then the bitmap.
    bool GdiSetMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp);
    void GdiRelease();
    bool GdiLock();
    int GdiUnlock();
    void GdiFlip();
    void GdiSetPalette(const uint8_t* pEntries);

    CDibSurface m_Dib;
};
