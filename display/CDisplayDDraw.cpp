/*
 * Carries the full-screen device through its life. DDrawSetMode takes exclusive full-screen
 * control, sets the display mode, makes the flipping primary and a canvas surface. The lock,
 * unlock and device-context calls give drawing access to that canvas, DDrawFlip presents it, and
 * DDrawRelease undoes the whole set-up. DDrawLock fills the shared surface descriptor, and
 * DDrawUnlock clears it when nothing was locked.
 */
#include "display/CDisplayDDraw.h"

#include <cstring>

bool CDisplayDDraw::DDrawSetMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers)
{
    m_pDevice = plat::ScreenDevice::Create();
    // The && chain stops at the first failing step, so each step runs only after all earlier ones
    // succeeded.
    bool ok = m_pDevice != nullptr &&
              m_pDevice->SetCooperativeLevel(hWnd, plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN) &&
              m_pDevice->SetDisplayMode(nWidth, nHeight, nBpp) && m_pDevice->CreatePrimary(nBackBuffers) &&
              m_pDevice->GetBackBuffer();
    if (ok) {
        m_pCanvas = m_pDevice->CreateSurface(nWidth, nHeight);
        ok = m_pCanvas != nullptr;
    }
    if (!ok) {
        // Tearing down a partial set-up means the caller sees either a complete mode or no device
        // at all.
        DDrawRelease();
        return false;
    }
    m_nModeWidth = nWidth;
    m_nModeHeight = nHeight;
    return true;
}

void CDisplayDDraw::DDrawRelease()
{
    if (m_pDevice == nullptr)
        return;
    m_bPalette = 0;
    if (m_pCanvas != nullptr)
        m_pDevice->ReleaseSurface(m_pCanvas);
    m_pCanvas = nullptr;
    m_pDevice->SetCooperativeLevel(m_hWnd, plat::DDSCL_NORMAL);
    m_pDevice->ReleasePrimary();
    m_pDevice->Release();
    m_pDevice = nullptr;
}

bool CDisplayDDraw::DDrawLock()
{
    if (m_pCanvas == nullptr)
        return false;
    // A lost canvas is restored before locking, and if restoring fails the lock is refused.
    if (m_pCanvas->IsLost() && !m_pCanvas->Restore())
        return false;
    void* bits = nullptr;
    int pitch = 0;
    if (!m_pCanvas->Lock(&bits, &pitch))
        return false;
    m_Desc.nWidth = m_pCanvas->Width();
    m_Desc.nHeight = m_pCanvas->Height();
    m_Desc.nPitch = pitch;
    m_Desc.pBits = bits;
    m_Desc.bLocked = 1;
    return true;
}

int CDisplayDDraw::DDrawUnlock()
{
    // Unlocking with nothing locked returns 0 and clears the descriptor's size, pitch, pointer and
    // DC.
    if (m_Desc.bLocked == 0) {
        m_Desc.nPitch = m_Desc.nWidth = m_Desc.nHeight = 0;
        m_Desc.pBits = nullptr;
        m_Desc.hDC = nullptr;
        return 0;
    }
    if (m_pCanvas != nullptr)
        m_pCanvas->Unlock();
    m_Desc.bLocked = 0;
    return 1;
}

void CDisplayDDraw::DDrawFlip()
{
    if (m_pDevice == nullptr || m_pCanvas == nullptr)
        return;
    if (m_pDevice->IsPrimaryLost() && !m_pDevice->RestorePrimary())
        return;  // this frame is not shown; the next one tries again
    m_pDevice->Present(*m_pCanvas);
}

void CDisplayDDraw::DDrawSetPalette(const uint8_t* pEntries)
{
    if (m_pDevice == nullptr || !m_pDevice->HasPrimary() || pEntries == nullptr)
        return;
    // The copy is kept so that later fades and range updates start from these entries.
    std::memcpy(m_Palette, pEntries, sizeof m_Palette);
    // The new palette replaces the one attached before.
    m_pDevice->SetPalette(m_Palette);
    m_bPalette = 1;
}

plat::DeviceContext* CDisplayDDraw::DDrawGetDC()
{
    if (m_pCanvas == nullptr)
        return nullptr;
    return m_pCanvas->GetDC();
}

void CDisplayDDraw::DDrawReleaseDC(plat::DeviceContext* pDC)
{
    if (m_pCanvas != nullptr)
        m_pCanvas->ReleaseDC(pDC);
}
