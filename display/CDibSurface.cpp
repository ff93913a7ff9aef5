/*
 * Builds a memory bitmap for windowed drawing and keeps its palette in two forms: a logical record
 * with a four-byte header followed by the raw entries, and a colour table with red and blue
 * swapped that is loaded into the bitmap. Create zeroes both copies, SetPalette fills both and
 * sets the palette flag, and Present copies the bitmap into a window.
 */
#include "display/CDibSurface.h"

#include <cstring>

int CDibSurface::PitchFor(int nWidth, int nBpp)
{
    switch (nBpp) {
    case 8:
    case 16:
    case 24:
    case 32:
        // Rows pad to four bytes, so 3 pixels at 8 bpp give 4 and 100 pixels at 24 bpp give 300.
        return (nWidth * (nBpp / 8) + 3) & ~3;
    default:
        return 0;
    }
}

bool CDibSurface::Create(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp)
{
    Release();
    m_pBitmap = plat::DibSection::Create(hWnd, nWidth, nHeight, nBpp);
    if (!m_pBitmap)
        return false;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nPitch = PitchFor(nWidth, nBpp);
    m_pBits = m_pBitmap->Bits();
    m_pDC = m_pBitmap->DC();
    std::memset(m_LogPalette, 0, sizeof m_LogPalette);
    m_LogPalette[0] = 0x00;
    m_LogPalette[1] = 0x03;  // version 0x300, little-endian
    m_LogPalette[2] = 0x00;
    m_LogPalette[3] = 0x01;  // 256 entries
    std::memset(m_ColorTable, 0, sizeof m_ColorTable);
    m_bCreated = 1;
    return true;
}

void CDibSurface::Release()
{
    m_bPalette = 0;
    m_pBitmap.reset();
    m_pDC = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nPitch = 0;
    m_bCreated = 0;
}

void CDibSurface::SetPalette(const uint8_t* pEntries)
{
    if (pEntries == nullptr)
        return;
    // The flag is cleared while both copies are rewritten and is set again only once they agree.
    m_bPalette = 0;
    m_LogPalette[0] = 0x00;
    m_LogPalette[1] = 0x03;
    m_LogPalette[2] = 0x00;
    m_LogPalette[3] = 0x01;
    std::memcpy(m_LogPalette + 4, pEntries, 256 * 4);
    for (int i = 0; i < 256; ++i) {
        // Each entry in red, green, blue, flags order becomes blue, green, red, 0 in the table.
        m_ColorTable[i * 4] = pEntries[i * 4 + 2];
        m_ColorTable[i * 4 + 1] = pEntries[i * 4 + 1];
        m_ColorTable[i * 4 + 2] = pEntries[i * 4];
        m_ColorTable[i * 4 + 3] = 0;
    }
    m_bPalette = 1;
    if (m_pBitmap)
        m_pBitmap->SetColorTable(m_ColorTable);
}

void CDibSurface::Present(plat::WindowHandle hWnd)
{
    if (m_pBitmap)
        m_pBitmap->PresentTo(hWnd);
}
