/*
 * Builds the exclusive full-screen setup in this order: device, cooperative level, display mode, a
 * primary with one back buffer, then the system-memory work surface. The work surface's bits
 * pointer is taken once by a brief lock.
 */
#include "display/CFullScreenSurface.h"

void CFullScreenSurface::Create(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp)
{
    Release();
    m_hWnd = hWnd;
    m_pDevice = plat::ScreenDevice::Create();
    if (m_pDevice == nullptr)
        return;
    m_pDevice->SetCooperativeLevel(hWnd, plat::DDSCL_EXCLUSIVE | plat::DDSCL_FULLSCREEN);
    m_pDevice->SetDisplayMode(nWidth, nHeight, nBpp);
    m_pDevice->CreatePrimary(1);
    m_pDevice->GetBackBuffer();
    m_pWork = m_pDevice->CreateSurface(nWidth, nHeight);
    if (m_pWork == nullptr)
        return;
    // The pointer stays valid: the surface lives in system memory.
    if (m_pWork->IsLost())
        m_pWork->Restore();
    void* bits = nullptr;
    if (m_pWork->Lock(&bits, nullptr)) {
        m_pBits = static_cast<uint8_t*>(bits);
        m_pWork->Unlock();
    }
}

void CFullScreenSurface::Release()
{
    if (m_pDevice != nullptr) {
        // The cooperative level goes back to normal before the primary and the device are
        // released; all three pointers are cleared even when there was no device.
        m_pDevice->SetCooperativeLevel(m_hWnd, plat::DDSCL_NORMAL);
        if (m_pDevice->HasPrimary())
            m_pDevice->ReleasePrimary();
        m_pDevice->Release();
    }
    m_pDevice = nullptr;
    m_pWork = nullptr;
    m_pBits = nullptr;
}

bool CFullScreenSurface::Flip()
{
    if (m_pDevice == nullptr || m_pWork == nullptr)
        return false;
    // A lost primary is restored before presenting, and a failed restore makes the flip return
    // false.
    if (m_pDevice->IsPrimaryLost() && !m_pDevice->RestorePrimary())
        return false;
    return m_pDevice->Present(*m_pWork);
}
