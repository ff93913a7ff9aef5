/*
 * Wraps one platform bitmap as a back buffer. Create first calls Release, so a second Create
 * replaces the first, then caches the bitmap's device context, pixel pointer, size and depth.
 * Present copies the bitmap into the remembered window, and Release empties every field so that
 * IsCreated turns false.
 */
#include "display/CBackBuffer.h"

#include <cstdlib>

#include "core/CMemory.h"
#include "platform/dialog/MessageBox.h"

bool CBackBuffer::Create(plat::WindowHandle hWnd, plat::DeviceContext*, int nWidth, int nHeight, int nBpp)
{
    Release();
    // The bitmap header block the creation fills in.
    void* header = g_SurfaceMemory.IsCreated() ? g_SurfaceMemory.Receive(1064) : nullptr;
    // The arena block is received only while the arena is created, and it is handed to CONFER
    // right after the bitmap call, whether or not that call succeeds.
    m_pBitmap = plat::DibSection::Create(hWnd, nWidth, std::abs(nHeight), nBpp);
    if (header != nullptr)
        g_SurfaceMemory.CONFER(header);
    if (!m_pBitmap) {
        plat::MessageBox(hWnd, "우띠 백버퍼 생성 실패했당.", "백버퍼", plat::MB_YESNO);
        return false;  // the back buffer stays empty
    }
    m_hBackWnd = hWnd;
    m_pDC = m_pBitmap->DC();
    m_pBits = m_pBitmap->Bits();
    // A negative height is taken by its absolute value, so the bitmap and the rectangle agree on
    // one positive height.
    m_rcImage = {0, 0, nWidth, std::abs(nHeight)};
    m_nBackBpp = nBpp;
    return true;
}

void CBackBuffer::Release()
{
    m_pBitmap.reset();
    m_pDC = nullptr;
    m_pBits = nullptr;
    m_hBackWnd = nullptr;
    m_nBackBpp = 0;
    m_pOldBitmap = nullptr;
    m_rcImage = {};
}

int CBackBuffer::Pitch() const
{
    const int bytes = m_nBackBpp == 8 ? 1 : m_nBackBpp == 16 ? 2 : m_nBackBpp == 24 ? 3 : m_nBackBpp == 32 ? 4 : 0;
    // Row bytes round up to a multiple of four, so 10 pixels at 24 bpp give 30 bytes and then 32.
    // A depth other than 8, 16, 24 or 32 gives 0.
    return (Width() * bytes + 3) & ~3;
}

void CBackBuffer::Present(plat::DeviceContext*)
{
    if (m_pBitmap)
        m_pBitmap->PresentTo(m_hBackWnd);
}

void CBackBuffer::ClearSurfaceMemory() { g_SurfaceMemory.Clear(); }
