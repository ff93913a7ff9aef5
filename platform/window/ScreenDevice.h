#pragma once
// The exclusive display in place of DirectDraw: cooperative level, display
// mode, a flipping primary surface with its back buffer, and system-memory
// surfaces.  A present copies a surface to the back buffer and flips, which
// here hands the frame to the window (ScreenOutput).
//
// The display mode's 16-bit format is the one TAVU_PIXEL reports (565 by
// default).  Exclusive full screen makes the window full screen (kept
// windowed under TAVU_WINDOWED=1).  Tests make steps fail and surfaces lost.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/PixelFormat.h"
#include "platform/window/Surface.h"
#include "platform/window/WindowMessages.h"

namespace plat {

enum : uint32_t {
    DDSCL_FULLSCREEN = 0x01,
    DDSCL_NORMAL = 0x08,
    DDSCL_EXCLUSIVE = 0x10,
};

enum class ScreenStep : uint8_t { Create, CooperativeLevel, DisplayMode, Primary, BackBuffer, Surface, Count };

class ScreenDevice {
public:
    // Null when creation fails.
    static ScreenDevice* Create();
    void Release();

    bool SetCooperativeLevel(WindowHandle hwnd, uint32_t flags);
    bool SetDisplayMode(int width, int height, int bitsPerPixel);
    bool CreatePrimary(int backBuffers);
    // The primary's attached back buffer.
    bool GetBackBuffer();
    bool HasPrimary() const { return m_primary; }
    void ReleasePrimary();
    bool IsPrimaryLost() const { return m_primaryLost; }
    bool RestorePrimary();
    // A system-memory surface in the mode's format; null on failure.
    Surface* CreateSurface(int width, int height);
    void ReleaseSurface(Surface* s);
    // Copies the surface to the back buffer and flips (false when the
    // primary is lost or missing).
    bool Present(const Surface& s);
    // The palette of an 8-bit mode: 256 entries of red, green, blue, flags.
    void SetPalette(const uint8_t* entries);
    const uint8_t* Palette() const { return m_palette; }
    PixelFormat Format() const { return m_format; }
    int ModeWidth() const { return m_width; }
    int ModeHeight() const { return m_height; }
    WindowHandle Window() const { return m_hwnd; }

    static int LiveCount();
    // Tests: the next `times` calls of a step fail.
    static void InjectFailure(ScreenStep step, int times = 1);
    // Tests: every live device's primary and surfaces are lost.
    static void LoseEverything();
    static void ClearInjections();

private:
    ScreenDevice();
    ~ScreenDevice();
    static bool Fails(ScreenStep step);

    WindowHandle m_hwnd = nullptr;
    bool m_exclusive = false;
    int m_width = 0, m_height = 0;
    PixelFormat m_format = PixelFormat::Unknown;
    bool m_primary = false;
    bool m_backBuffer = false;
    bool m_primaryLost = false;
    uint8_t m_palette[1024] = {};
    std::vector<std::unique_ptr<Surface>> m_surfaces;
};

}  // namespace plat
