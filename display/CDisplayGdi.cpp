/*
 * Runs the windowed back end on the memory bitmap m_Dib. Setting the mode resizes the window and
 * creates the bitmap; a lock copies the bitmap's size, pitch, bits and device context into m_Desc;
 * a flip presents the bitmap in m_hWnd.
 */
#include "display/CDisplayGdi.h"

#include "platform/window/Window.h"

bool CDisplayGdi::GdiSetMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp)
{
    using plat::Window;
    const uint32_t style = Window::GetStyle(hWnd) | plat::WS_CAPTION | plat::WS_SYSMENU;
    Window::SetStyle(hWnd, style);
    // This is the outer size that gives a client area of exactly the mode's size.
    plat::Rect outer = Window::AdjustWindowRect({0, 0, nWidth, nHeight}, style);
    const plat::Rect desk = Window::DesktopRect();
    // Centred by half the client size, as the program always did.
    const int x = desk.right > nWidth ? desk.right / 2 - nWidth / 2 : 0;
    // Same rule as x: a 1080-high desktop and a 480-high mode give y = 540 - 240 = 300, and a mode
    // at least as tall as the desktop sits at 0.
    const int y = desk.bottom > nHeight ? desk.bottom / 2 - nHeight / 2 : 0;
    Window::SetPos(hWnd, x, y, outer.right - outer.left, outer.bottom - outer.top);
    return m_Dib.Create(hWnd, nWidth, nHeight, nBpp);
}

void CDisplayGdi::GdiRelease() { m_Dib.Release(); }

bool CDisplayGdi::GdiLock()
{
    m_Desc.nWidth = m_Dib.Width();
    m_Desc.nHeight = m_Dib.Height();
    m_Desc.nPitch = m_Dib.Pitch();
    m_Desc.pBits = m_Dib.Bits();
    m_Desc.hDC = m_Dib.DC();
    m_Desc.bLocked = 1;
    return true;
}

int CDisplayGdi::GdiUnlock()
{
    if (m_Desc.bLocked == 0) {
        // Asked to unlock an unlocked descriptor: its first five fields go.
        m_Desc.nPitch = m_Desc.nWidth = m_Desc.nHeight = 0;
        m_Desc.pBits = nullptr;
        m_Desc.hDC = nullptr;
        return 0;
    }
    m_Desc.pBits = nullptr;
    m_Desc.bLocked = 0;
    return 1;
}

void CDisplayGdi::GdiFlip() { m_Dib.Present(m_hWnd); }

void CDisplayGdi::GdiSetPalette(const uint8_t* pEntries) { m_Dib.SetPalette(pEntries); }
