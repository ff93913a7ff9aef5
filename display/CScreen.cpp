/*
 * Runs the screen layer's image. SetModeParams records a mode, and SetMode builds either a
 * full-screen surface or a centred window with a back buffer. SetMode then takes the image pointer
 * and a copy buffer from the surface arena and marks the layer ready. The other methods check that
 * pointer or the ready flag first, and pick the full-screen surface or the back buffer by the same
 * flag as GetPitch.
 */
#include "display/CScreen.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/CMemory.h"
#include "display/SurfaceOps.h"
#include "platform/image/Font.h"
#include "platform/window/Window.h"

CScreen g_Screen;

CScreen::~CScreen()
{
    CBackBuffer::Release();
    m_FullScreen.Release();
}

void CScreen::SetModeParams(int16_t nWidth, int16_t nHeight, int16_t nBpp, bool bFullScreen)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBpp = nBpp;
    m_bFullScreen = bFullScreen ? 1 : 0;
}

int CScreen::GetPitch() const { return m_bFullScreen != 0 ? m_FullScreen.Pitch() : CBackBuffer::Pitch(); }

void CScreen::TakeImage() { m_pImage = m_bFullScreen != 0 ? m_FullScreen.Bits() : Bits(); }

void CScreen::MakeCopyBuffer()
{
    if (!g_SurfaceMemory.IsCreated())
        return;
    // The old copy goes back to the arena before a new one, sized for the current pitch and
    // height, is taken; a height of 0 or less leaves none.
    if (m_pCopy != nullptr)
        g_SurfaceMemory.CONFER(m_pCopy);
    m_pCopy = nullptr;
    const size_t bytes = static_cast<size_t>(m_nHeight > 0 ? m_nHeight : 0) * GetPitch();
    if (bytes != 0)
        m_pCopy = g_SurfaceMemory.Receive(bytes);
}

void CScreen::SetMode()
{
    using plat::Window;
    if (m_bFullScreen != 0) {
        Window::SetStyle(m_hWnd, Window::GetStyle(m_hWnd) & ~(plat::WS_CAPTION | plat::WS_SYSMENU));
        m_FullScreen.Create(m_hWnd, m_nWidth, m_nHeight, m_nBpp);
    } else {
        m_FullScreen.Release();
        const uint32_t style = Window::GetStyle(m_hWnd) | plat::WS_CAPTION | plat::WS_SYSMENU;
        Window::SetStyle(m_hWnd, style);
        // The outer rectangle adds the caption and borders so that the client area is width x
        // height.
        plat::Rect outer = Window::AdjustWindowRect({0, 0, m_nWidth, m_nHeight}, style);
        const plat::Rect desk = Window::DesktopRect();
        // A 1920-wide desktop and a 640-wide mode give x = 960 - 320 = 640; a desktop no wider
        // than the mode puts the window at 0.
        const int x = desk.right > m_nWidth ? desk.right / 2 - m_nWidth / 2 : 0;
        const int y = desk.bottom > m_nHeight ? desk.bottom / 2 - m_nHeight / 2 : 0;
        Window::SetPos(m_hWnd, x, y, outer.right - outer.left, outer.bottom - outer.top);
        CBackBuffer::Release();
        Create(m_hWnd, nullptr, m_nWidth, m_nHeight, m_nBpp);
    }
    TakeImage();
    MakeCopyBuffer();
    m_bReady = 1;
}

void CScreen::PrintText(CTextAttr attr, const char* pszFormat, ...)
{
    // A layer without an image has no device context to draw with.
    if (m_bReady == 0 || pszFormat == nullptr)
        return;
    char buf[512];
    va_list args;
    va_start(args, pszFormat);
    const int n = std::vsnprintf(buf, sizeof buf, pszFormat, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf reports the full length even when it cut the text, so 600 characters become 511.
    const int len = n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1;
    plat::Surface* work = m_bFullScreen != 0 ? m_FullScreen.Work() : nullptr;
    // A full-screen work surface's context is borrowed and handed back at the end; the back
    // buffer's own context is not released here.
    plat::DeviceContext* dc = work != nullptr ? work->GetDC() : DC();
    if (dc == nullptr)
        return;
    plat::Font* font = plat::Font::Create(15, 700, "Times New Roman");
    plat::Font* old = dc->SelectFont(font);
    dc->SetBkMode(plat::TRANSPARENT);
    dc->SetTextColor(0xFF0000);
    dc->ExtTextOut(attr.m_nX, attr.m_nY, plat::ETO_CLIPPED, nullptr, buf, len);
    // The old font goes back in before the new one is deleted.
    dc->SelectFont(old);
    delete font;
    if (work != nullptr)
        work->ReleaseDC(dc);
}

void CScreen::DarkenScreen(unsigned int nLevel, uint8_t bIs565)
{
    if (m_bReady == 0 || m_pImage == nullptr)
        return;
    SSurfaceDesc d;
    d.nWidth = m_nWidth;
    d.nHeight = m_nHeight;
    d.nPitch = GetPitch();
    d.pBits = m_pImage;
    DarkenSurface(&d, nLevel, bIs565);
}

void CScreen::Present()
{
    if (m_bFullScreen != 0)
        m_FullScreen.Flip();
    else
        CBackBuffer::Present(nullptr);
}

void CScreen::SaveCopy()
{
    if (m_bReady == 0 || m_bBusy != 0 || m_pCopy == nullptr)
        return;
    TakeImage();
    if (m_pImage != nullptr)
        std::memcpy(m_pCopy, m_pImage, static_cast<size_t>(GetPitch()) * m_nHeight);
}

void CScreen::RestoreCopy()
{
    if (m_bReady == 0 || m_bBusy != 0 || m_pCopy == nullptr)
        return;
    TakeImage();
    if (m_pImage != nullptr)
        std::memcpy(m_pImage, m_pCopy, static_cast<size_t>(GetPitch()) * m_nHeight);
}

void CScreen::Clear(uint8_t byValue)
{
    if (m_pImage != nullptr)
        std::memset(m_pImage, byValue, static_cast<size_t>(GetPitch()) * (m_nHeight > 0 ? m_nHeight : 0));
}

bool CScreen::IsFormat565()
{
    if (m_pImage == nullptr)
        return false;
    plat::Surface* work = m_bFullScreen != 0 ? m_FullScreen.Work() : nullptr;
    plat::DeviceContext* dc = work != nullptr ? work->GetDC() : DC();
    if (dc == nullptr)
        return false;
    // Writes white to pixel 0,0 and reads the image's first two bytes: white is 0xFFFF in 5-6-5
    // and 0x7FFF in 5-5-5. The pixel stays white.
    dc->SetPixel(0, 0, 0xFFFFFF);
    if (work != nullptr)
        work->ReleaseDC(dc);
    uint16_t p;
    std::memcpy(&p, m_pImage, 2);
    return p == 0xFFFF;
}

void CScreen::Release()
{
    m_bReady = 0;
    CBackBuffer::Release();
    // A windowed image lay in the back buffer just released; the full-screen surface is kept until
    // a windowed SetMode or the destructor.
    if (m_bFullScreen == 0)
        m_pImage = nullptr;
}
