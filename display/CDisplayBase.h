#pragma once
// Device state shared by both back ends of the display engine: the canvas
// descriptor, the mode asked for, the created and full-screen flags, the
// text measuring cache, brightness and the font slots.
#include <cstdint>
#include <string>

#include "display/SDrawText.h"
#include "display/SSurfaceDesc.h"
#include "platform/window/DeviceContext.h"
#include "platform/window/WindowMessages.h"

class CDisplayBase {
public:
    static constexpr int kFontSlots = 13;
    static constexpr int kFontFileSlots = 5;

    CDisplayBase();
    virtual ~CDisplayBase();

protected:
    uint8_t m_CapturePalette[256 * 4];  // red, green, blue, flags
    SSurfaceDesc m_Desc;
    plat::WindowHandle m_hWnd = nullptr;
    int32_t m_nWidth = 0, m_nHeight = 0, m_nBpp = 0, m_nBackBuffers = 0;
    uint8_t m_bFullScreenAsked = 0;
    uint8_t m_bCreated = 0;
    uint8_t m_bFullScreen = 0;
    plat::DeviceContext* m_pTextDC = nullptr;  // measuring cache
    int32_t m_nTextFont = -1;                  // slot selected in it
    uint8_t m_bCapturing = 0;
    int32_t m_nBrightLevels = 0, m_nBrightLevel = 0;
    float m_fTextFactor = 1.0f;
    SFontSlot m_Fonts[kFontSlots];
    SFontFileSlot m_FontFiles[kFontFileSlots];
    std::string m_strCaptureFile;
};
