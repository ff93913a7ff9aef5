/*
 * Owns a pixel buffer with 4-byte-aligned rows and tracks whether it is lost, locked, or lent out
 * as a device context; a lock and a device context exclude each other. Process-wide counters let
 * tests make restores and locks fail. The restore counter is shared with the screen device's
 * primary.
 */
#include "platform/window/Surface.h"

#include <cstddef>

namespace plat {

namespace {
int g_restoreFailures = 0;
int g_lockFailures = 0;
}  // namespace

// Negative sizes become 0. A 3-pixel 16-bit row is 6 bytes, padded to a pitch of 8.
Surface::Surface(int width, int height, PixelFormat format)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_format(format)
{
    // Rows padded to 4 bytes, as every surface of the display is.
    m_pitch = (m_width * PixelFormats::BytesPerPixel(format) + 3) & ~3;
    m_pixels.assign(static_cast<size_t>(m_pitch) * m_height + 4, 0);
}

Surface::~Surface() = default;

FrameView Surface::View(const uint8_t* palette) const
{
    return {m_pixels.data(), m_pitch, m_width, m_height, m_format, palette};
}

bool Surface::TakeRestoreFailure()
{
    if (g_restoreFailures <= 0)
        return false;
    --g_restoreFailures;
    return true;
}

bool Surface::Restore()
{
    if (TakeRestoreFailure())
        return false;
    m_lost = false;
    return true;
}

bool Surface::Lock(void** bits, int* pitch)
{
    if (m_lost || m_locked || m_dcOut)
        return false;
    // Injected lock failures are used up only by locks that would otherwise succeed.
    if (g_lockFailures > 0) {
        --g_lockFailures;
        return false;
    }
    m_locked = true;
    if (bits != nullptr)
        *bits = m_pixels.data();
    if (pitch != nullptr)
        *pitch = m_pitch;
    return true;
}

void Surface::Unlock() { m_locked = false; }

DeviceContext* Surface::GetDC()
{
    if (m_lost || m_locked || m_dcOut)
        return nullptr;
    m_dcOut = true;
    m_dc.SetTarget(m_pixels.data(), m_pitch, m_width, m_height, m_format);
    return &m_dc;
}

void Surface::ReleaseDC(DeviceContext* dc)
{
    // A context from another surface leaves this one's context out.
    if (dc == &m_dc)
        m_dcOut = false;
}

void Surface::SetColorKey(uint32_t low, uint32_t high)
{
    m_hasKey = true;
    m_keyLow = low;
    m_keyHigh = high;
}

void Surface::InjectRestoreFailures(int n) { g_restoreFailures = n; }
void Surface::InjectLockFailures(int n) { g_lockFailures = n; }
void Surface::ClearInjections()
{
    g_restoreFailures = 0;
    g_lockFailures = 0;
}

}  // namespace plat
