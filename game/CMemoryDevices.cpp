/*
 * Keeps one function-local CMemoryDevices as the fallback device set and lets another set be
 * installed in its place. The in-memory set records mode changes and hands out a 16-bit canvas
 * between Lock and Unlock. It also copies that canvas into a last-frame buffer at each Flip. Lock
 * succeeds only after SetDisplayMode and while no lock is held.
 */
#include "game/CMemoryDevices.h"

#include <algorithm>
#include <cstring>

namespace {
IShellDevices* s_devices = nullptr;
}

CMemoryDevices& MemoryDevices()
{
    static CMemoryDevices s_memory;
    return s_memory;
}

// Until SetShellDevices is given a non-null pointer, or again after it is given null, every caller
// gets the in-memory set.
IShellDevices* ShellDevices() { return s_devices != nullptr ? s_devices : &MemoryDevices(); }

void SetShellDevices(IShellDevices* devices) { s_devices = devices; }

CMemoryDevices::CMemoryDevices() { SetPitch(1280); }

void CMemoryDevices::SetPitch(int pitch)
{
    // A pitch below 1280 bytes (640 16-bit pixels) is raised to 1280, and larger odd values are
    // rounded down to even, e.g. 1283 becomes 1282. The buffer then holds max(pitch, 2560)/2 words
    // per row for 480 rows.
    m_nPitch = pitch < 1280 ? 1280 : pitch & ~1;
    // Room for a true-colour mode's rows as well (movies).
    m_Pixels.assign(static_cast<size_t>(std::max(m_nPitch, 640 * 4) / 2) * 480, 0);
}

bool CMemoryDevices::SetDisplayMode(plat::WindowHandle, int, int, int bpp, int, bool fullScreen)
{
    ++m_nModeSets;
    m_nBpp = bpp;
    m_bFullScreen = fullScreen;
    m_bCreated = true;
    // A fresh descriptor also drops any lock held across the mode change.
    m_Desc = SSurfaceDesc{};
    return true;
}

bool CMemoryDevices::Lock()
{
    if (!m_bCreated || m_bFailLock || m_Desc.bLocked)
        return false;
    // True-colour modes widen the reported pitch to fit a full row: 32 bpp gives at least 2560
    // bytes, 24 bpp at least 1920.
    m_Desc.nPitch = m_nBpp > 16 ? std::max(m_nPitch, 640 * (m_nBpp / 8)) : m_nPitch;
    m_Desc.nWidth = 640;
    m_Desc.nHeight = 480;
    m_Desc.pBits = m_Pixels.data();
    m_Desc.bLocked = 1;
    return true;
}

bool CMemoryDevices::Unlock()
{
    if (!m_Desc.bLocked)
        return false;
    m_Desc.bLocked = 0;
    m_Desc.pBits = nullptr;
    return true;
}

void CMemoryDevices::ProbeWhitePixel()
{
    if (!m_Pixels.empty())
        m_Pixels[0] = m_b555 ? 0x7FFF : 0xFFFF;
}

void CMemoryDevices::Flip()
{
    if (!m_bCreated)
        return;
    // Only the first 640 pixels of each row are kept; pitch/2 turns the byte pitch into a word
    // stride, so padding is skipped.
    ++m_nPresents;
    m_LastFrame.resize(640 * 480);
    for (int y = 0; y < 480; ++y)
        std::memcpy(&m_LastFrame[static_cast<size_t>(y) * 640], &m_Pixels[static_cast<size_t>(y) * (m_nPitch / 2)],
                    640 * 2);
}

uint16_t CMemoryDevices::Pixel(int x, int y) const
{
    // Coordinates outside 640x480 read as 0.
    if (x < 0 || y < 0 || x >= 640 || y >= 480)
        return 0;
    return m_Pixels[static_cast<size_t>(y) * (m_nPitch / 2) + x];
}
