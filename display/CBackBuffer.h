#pragma once
// A memory bitmap of the screen layer's own, presented into the window.
#include <cstdint>
#include <memory>

#include "platform/geometry/Rect.h"
#include "platform/window/DibSection.h"

class CBackBuffer {
public:
    CBackBuffer() = default;
    virtual ~CBackBuffer() { Release(); }

    // A top-down bitmap; on failure a box and an empty back buffer.
    bool Create(plat::WindowHandle hWnd, plat::DeviceContext* pDC, int nWidth, int nHeight, int nBpp);
    void Release();
    // The whole image to (0, 0) of the window.
    void Present(plat::DeviceContext* pWindowDC);
    bool IsCreated() const { return m_pBitmap != nullptr; }
    uint8_t* Bits() const { return m_pBits; }
    plat::DeviceContext* DC() const { return m_pDC; }
    int Pitch() const;
    int Width() const { return m_rcImage.right - m_rcImage.left; }
    int Height() const { return m_rcImage.bottom - m_rcImage.top; }
    // Empties the whole surface arena.
    static void ClearSurfaceMemory();

protected:
    plat::WindowHandle m_hBackWnd = nullptr;
    plat::DeviceContext* m_pDC = nullptr;
    std::unique_ptr<plat::DibSection> m_pBitmap;
    void* m_pOldBitmap = nullptr;
    plat::Rect m_rcImage;
    uint8_t* m_pBits = nullptr;
    int32_t m_nBackBpp = 0;
};
