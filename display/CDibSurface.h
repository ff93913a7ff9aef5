#pragma once
// The windowed back end's canvas: a memory bitmap with its device context,
// a palette and its colour table, copied into the window to present.
#include <cstdint>
#include <memory>

#include "platform/window/DibSection.h"

class CDibSurface {
public:
    CDibSurface() = default;
    ~CDibSurface() { Release(); }

    bool Create(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp);
    void Release();
    bool IsCreated() const { return m_bCreated != 0; }

    plat::DibSection* Bitmap() { return m_pBitmap.get(); }
    plat::DeviceContext* DC() { return m_pDC; }
    void* Bits() { return m_pBits; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int Pitch() const { return m_nPitch; }

    // The palette (256 entries of red, green, blue, flags): the logical
    // palette record and the colour table, loaded into the bitmap.
    void SetPalette(const uint8_t* pEntries);
    bool HasPalette() const { return m_bPalette != 0; }
    void DeletePalette() { m_bPalette = 0; }
    const uint8_t* LogicalPalette() const { return m_LogPalette + 4; }
    const uint8_t* ColorTable() const { return m_ColorTable; }
    // Select and realise the palette, then copy the whole bitmap to (0, 0).
    void Present(plat::WindowHandle hWnd);

    static int PitchFor(int nWidth, int nBpp);

private:
    std::unique_ptr<plat::DibSection> m_pBitmap;
    plat::DeviceContext* m_pDC = nullptr;
    uint8_t m_bPalette = 0;
    uint8_t m_LogPalette[4 + 256 * 4] = {};  // version 0x300, 256 entries
    uint8_t m_ColorTable[256 * 4] = {};      // blue, green, red, 0
    int32_t m_nWidth = 0, m_nHeight = 0, m_nPitch = 0;
    void* m_pBits = nullptr;
    uint8_t m_bCreated = 0;
};
