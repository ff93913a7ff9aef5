#pragma once
// The program's one screen.  Full screen (the exclusive display with a
// system-memory canvas) or a window (a memory bitmap copied into it); either
// way drawing code sees the canvas locked into an SSurfaceDesc.  The engine
// also presents the canvas, keeps a palette for 8-bit modes, hands out a
// device context of the canvas, and carries the font slots, the per-frame
// text queue and the frame recorder.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "display/CDisplayDDraw.h"
#include "display/CFrameRecorder.h"
#include "display/SDrawText.h"
#include "platform/window/HResult.h"

namespace plat {
class Bitmap;
}

class CDisplayEngine : public CDisplayDDraw {
public:
    static constexpr int kMaxTextItems = 5000;
    static constexpr int kTextPoolSize = 15000;
    static constexpr int kPrintBuffer = 300;

    CDisplayEngine();
    ~CDisplayEngine() override;

    int SetDisplayMode(plat::WindowHandle hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers,
                       uint8_t bFullScreen);
    void RestoreDisplayMode();
    int Lock();
    int Unlock();
    int IsLocked() const { return m_Desc.bLocked; }
    SSurfaceDesc* GetMemoryPtr();
    plat::DeviceContext* GetSurfaceDC();
    int ReleaseSurfaceDC(plat::DeviceContext* pDC);
    void Flip();
    // 256 entries of red, green, blue, flags.
    void SetPalette(const uint8_t* pEntries);
    void FatalError(const char* pszText);
    void Warning(const char* pszText);

    bool IsCreated() const { return m_bCreated != 0; }
    bool IsFullScreen() const { return m_bFullScreen != 0; }
    plat::WindowHandle GetWindow() const { return m_hWnd; }
    int GetBitsPerPixel() const { return m_nBpp; }

    // Text: formats (at most 299 characters are kept) and queues or draws.
    void PrintText(SDrawText attr, const char* pszFormat, ...) __attribute__((format(printf, 3, 4)));
    void PrintTextV(const SDrawText& attr, const char* pszFormat, va_list args);
    void FlushText();
    bool SetFont(int nSlot, int16_t nHeight, int16_t nWeight, const char* pszFace);
    bool AddFontFile(int nSlot, const char* pszFolder, const char* pszFile);
    void SetBrightness(int nLevels, int nLevel);
    float GetTextFactor() const { return m_fTextFactor; }
    void MeasureText(int nSlot, const char* pszText, int nLength, plat::Size* pSize, bool bKeepCodes,
                     plat::TextEncoding encoding = plat::TextEncoding::Utf8);
    // The colour of the text's last run (codes kept), or nDefault when the
    // text has no code.
    int GetTextRunColor(const char* pszText, int nDefault);
    int GetTextCount() const { return m_nTextCount; }
    int GetTextPoolUsed() const { return m_nPoolUsed; }
    const SFontSlot& GetFontSlot(int nSlot) const { return m_Fonts[nSlot]; }

    // Frame capture into a ".mmc" file beside the given path.
    void SetCaptureFile(const char* pszPath);
    void StartCapture(uint8_t bOn);
    void SetCaptureScroll(int x, int y);
    bool IsCapturing() const { return m_bCapturing != 0; }
    const std::string& GetCaptureFile() const { return m_strCaptureFile; }
    uint32_t GetCapturedFrames() const { return m_Recorder.FrameCount(); }

    // 8-bit drawing on the locked canvas.
    int HLine8(int x1, int y, int x2, uint8_t byColor);
    int VLine8(int x, int y1, int y2, uint8_t byColor);
    int Frame8(int x, int y, int w, int h, uint8_t byColor);
    int PutImage8(int x, int y, const uint8_t* pBytes, int w, int h);
    // 8-bit palettes.
    void SetPaletteBlack(const uint8_t* pEntries);
    void SetPaletteRange(int nFirst, int nLast, const uint8_t* pEntries);
    void FadeInPalette(const uint8_t* pEntries, int nSteps);
    void FadeOutPalette(int nSteps);
    void SetDibPalette(const uint8_t* pEntries);
    void FadeInDibPalette(const uint8_t* pEntries, int nSteps);
    void FadeOutDibPalette(int nSteps);
    const uint8_t* GetRememberedPalette() const { return m_Palette; }
    const uint8_t* GetShownPalette() const;
    // Bitmap copies (SRCCOPY) through a compatible memory device context.
    // BlitBitmap: onto the canvas, in either back end (full screen through
    // the canvas surface's device context, restored first when lost).  The
    // other two, full screen only: onto a surface of the screen device, or
    // onto a device context.  Nothing is copied when w or h is 0.  E_FAIL
    // without a bitmap or a mode, or when no device context can be had.
    plat::HResult BlitBitmap(plat::Bitmap* pBitmap, int x, int y, int w, int h, int sx, int sy);
    plat::HResult BlitBitmapToSurface(plat::Surface* pSurface, plat::Bitmap* pBitmap, int x, int y, int w, int h,
                                      int sx, int sy);
    plat::HResult BlitBitmapToDC(plat::DeviceContext* pDC, plat::Bitmap* pBitmap, int x, int y, int w, int h, int sx,
                                 int sy);
    // Source colour key 0..1 on a surface.
    void SetColorKeyRange(plat::Surface* pSurface);
    // The canvas surface of the full-screen back end (null otherwise).
    plat::Surface* GetCanvasSurface() { return m_pCanvas; }

private:
    void QueueOrDraw(const SDrawText& attr, const char* text, size_t length);
    void DrawItem(plat::DeviceContext* dc, const SDrawText& item, int& selected);
    plat::Font* FontOf(int nSlot);
    plat::ColorRef Scaled(plat::ColorRef c) const;
    void FreeFonts();
    void ShowPaletteStep(const uint8_t* pEntries, bool bDib);
    // Shows the remembered palette scaled from black up to full (bIn) or
    // from full down to black in nSteps steps (at least one), a step at
    // most every 31 ms, on the device or (bDib) the window's picture.
    void RunPaletteFade(bool bIn, int nSteps, bool bDib);
    plat::HResult CopyBitmap(plat::DeviceContext* pDC, plat::Bitmap* pBitmap, int x, int y, int w, int h, int sx,
                             int sy);

    int32_t m_nTextCount = 0;
    SDrawText m_TextItems[kMaxTextItems];
    int32_t m_nPoolUsed = 0;
    uint8_t m_TextPool[kTextPoolSize];
    SColorTextList m_Split;  // work space of one split text
    plat::DeviceContext m_TextDC;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    CFrameRecorder m_Recorder;
};

extern CDisplayEngine g_DisplayEngine;
