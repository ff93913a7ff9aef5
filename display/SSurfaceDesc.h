#pragma once
// The descriptor of a 16-bit (or movie 24/32-bit) pixel surface: the locked
// canvas, or any picture the program keeps in the same form.
#include <cstdint>

namespace plat {
class DeviceContext;
}

struct SSurfaceDesc {
    int32_t nPitch = 0;                  // bytes from one row to the next
    int32_t nWidth = 0;                  // pixels
    int32_t nHeight = 0;                 // pixels
    void* pBits = nullptr;               // first byte of the top row
    plat::DeviceContext* hDC = nullptr;  // windowed: the DIB's memory device context
    int32_t bLocked = 0;                 // 1 while the canvas is locked

    uint16_t* Row(int y) const
    {
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(pBits) + static_cast<intptr_t>(y) * nPitch);
    }
};

// The locked canvas while a scene draws (null and 0 otherwise).  Every
// sprite, tile and effect routine writes through these.
extern uint16_t* g_pCanvas;
extern int32_t g_nCanvasPitch;
