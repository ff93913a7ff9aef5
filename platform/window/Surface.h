#pragma once
// A system-memory surface of the screen device (the canvas): pixels the
// program's blitters write directly, locked for writing and handed to the
// window at every present.  Like the surfaces of an exclusive display it can
// be lost; a lost surface must be restored before it locks again.
#include <cstdint>
#include <vector>

#include "platform/image/PixelFormat.h"
#include "platform/window/DeviceContext.h"

namespace plat {

class Surface {
public:
    Surface(int width, int height, PixelFormat format);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Pitch() const { return m_pitch; }
    PixelFormat Format() const { return m_format; }
    // The pixels (system memory: the address never moves).
    uint8_t* Bits() { return m_pixels.data(); }
    FrameView View(const uint8_t* palette = nullptr) const;

    bool IsLost() const { return m_lost; }
    void MarkLost() { m_lost = true; }
    // False while a restore failure is injected.
    bool Restore();
    // Fails while lost, locked, or while the device context is out.
    bool Lock(void** bits, int* pitch);
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // A device context over the pixels; null while lost or locked.
    DeviceContext* GetDC();
    void ReleaseDC(DeviceContext* dc);
    bool IsDCOut() const { return m_dcOut; }

    // Source colour key (low and high pixel values).
    void SetColorKey(uint32_t low, uint32_t high);
    bool HasColorKey() const { return m_hasKey; }
    uint32_t ColorKeyLow() const { return m_keyLow; }
    uint32_t ColorKeyHigh() const { return m_keyHigh; }

    // Tests: the next n restores (or locks) fail.
    static void InjectRestoreFailures(int n);
    static void InjectLockFailures(int n);
    static void ClearInjections();
    // True (and one injected failure used up) when the next restore fails.
    static bool TakeRestoreFailure();

private:
    int m_width, m_height, m_pitch;
    PixelFormat m_format;
    std::vector<uint8_t> m_pixels;
    DeviceContext m_dc;
    bool m_lost = false;
    bool m_locked = false;
    bool m_dcOut = false;
    bool m_hasKey = false;
    uint32_t m_keyLow = 0, m_keyHigh = 0;
};

}  // namespace plat
