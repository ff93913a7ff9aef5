#pragma once
// A second, simpler screen layer beside the display engine: a 16-bit image
// of its own (a back buffer in a window, a work surface in full screen) that
// it can present, copy, clear, probe, darken and print a debug line into.
// In the game it is given only the main window, never a mode, so it stays
// not ready and its debug line is not drawn.
#include <cstdint>

#include "display/CBackBuffer.h"
#include "display/CFullScreenSurface.h"
#include "display/CTextAttr.h"

class CScreen : public CBackBuffer {
public:
    CScreen() = default;
    ~CScreen() override;

    void SetWindow(plat::WindowHandle hWnd) { m_hWnd = hWnd; }
    plat::WindowHandle GetWindow() const { return m_hWnd; }
    // The mode a later SetMode sets up.
    void SetModeParams(int16_t nWidth, int16_t nHeight, int16_t nBpp, bool bFullScreen);

    void PrintText(CTextAttr attr, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));
    void DarkenScreen(unsigned int nLevel, uint8_t bIs565);
    void SetMode();
    void Present();
    void SaveCopy();
    void RestoreCopy();
    void Clear(uint8_t byValue);
    bool IsFormat565();
    void Release();
    bool IsReady() const { return m_bReady != 0; }
    uint8_t* GetImage() const { return m_pImage; }
    int GetPitch() const;

private:
    void TakeImage();
    void MakeCopyBuffer();

    plat::WindowHandle m_hWnd = nullptr;
    int16_t m_nWidth = 0;
    int16_t m_nHeight = 0;
    int16_t m_nBpp = 0;
    uint8_t m_bBusy = 0;  // nothing sets it
    CFullScreenSurface m_FullScreen;
    uint8_t m_bFullScreen = 0;
    uint8_t* m_pImage = nullptr;
    uint8_t m_bReady = 0;
    void* m_pCopy = nullptr;  // from the surface arena
};

extern CScreen g_Screen;
