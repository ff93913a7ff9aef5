/*
 * Emulates an exclusive display device whose setup must run in this order: cooperative level,
 * display mode, primary, back buffer. Each step checks the state the earlier ones left, and
 * returns false when that state is missing. Present hands a surface's pixels, clipped to the mode
 * size, to ScreenOutput. Every device registers itself in a process-wide list, so tests can mark
 * all primaries and surfaces lost at once. A per-step counter table lets tests make chosen steps
 * fail.
 */
#include "platform/window/ScreenDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/window/ScreenOutput.h"
#include "platform/window/Window.h"

namespace plat {

namespace {
// Injected failures per step: 0 passes, a positive count fails that many calls, and a negative one
// fails every call until cleared.
int g_failures[static_cast<int>(ScreenStep::Count)] = {};
std::vector<ScreenDevice*>& Live()
{
    // Allocated once and never freed, so devices released during static destruction can still
    // unregister.
    static std::vector<ScreenDevice*>& v = *new std::vector<ScreenDevice*>;
    return v;
}
}  // namespace

ScreenDevice::ScreenDevice() { Live().push_back(this); }

ScreenDevice::~ScreenDevice()
{
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool ScreenDevice::Fails(ScreenStep step)
{
    int& n = g_failures[static_cast<int>(step)];
    if (n == 0)
        return false;
    if (n > 0)
        --n;
    return true;
}

ScreenDevice* ScreenDevice::Create()
{
    if (Fails(ScreenStep::Create))
        return nullptr;
    return new ScreenDevice;
}

void ScreenDevice::Release()
{
    if (m_exclusive)
        Window::SetFullScreen(m_hwnd, false);
    delete this;
}

bool ScreenDevice::SetCooperativeLevel(WindowHandle hwnd, uint32_t flags)
{
    if (Fails(ScreenStep::CooperativeLevel))
        return false;
    m_hwnd = hwnd;
    // Exclusive needs both flags: EXCLUSIVE|FULLSCREEN (0x11) qualifies, but EXCLUSIVE alone
    // (0x10) does not. Leaving exclusive mode puts the window back to windowed.
    const bool exclusive = (flags & (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)) == (DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    if (m_exclusive && !exclusive)
        Window::SetFullScreen(hwnd, false);
    m_exclusive = exclusive;
    return true;
}

bool ScreenDevice::SetDisplayMode(int width, int height, int bpp)
{
    if (!m_exclusive || width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    PixelFormat f = PixelFormats::ForDepth(bpp);
    // Fails is consulted only after the arguments pass, so rejected calls never use up an injected
    // failure.
    if (f == PixelFormat::Unknown || Fails(ScreenStep::DisplayMode))
        return false;
    m_width = width;
    m_height = height;
    m_format = f;
    Window::SetFullScreen(m_hwnd, true);
    return true;
}

bool ScreenDevice::CreatePrimary(int backBuffers)
{
    // Needs a display mode to have set the format; a new primary starts not lost.
    if (m_format == PixelFormat::Unknown || backBuffers < 1 || Fails(ScreenStep::Primary))
        return false;
    m_primary = true;
    m_primaryLost = false;
    return true;
}

bool ScreenDevice::GetBackBuffer()
{
    if (!m_primary || Fails(ScreenStep::BackBuffer))
        return false;
    m_backBuffer = true;
    return true;
}

void ScreenDevice::ReleasePrimary()
{
    m_primary = false;
    m_backBuffer = false;
}

bool ScreenDevice::RestorePrimary()
{
    // Restoring shares the surfaces' injected failures.
    if (Surface::TakeRestoreFailure())
        return false;
    m_primaryLost = false;
    return true;
}

Surface* ScreenDevice::CreateSurface(int width, int height)
{
    if (m_format == PixelFormat::Unknown || width <= 0 || height <= 0 || width > 8192 || height > 8192 ||
        Fails(ScreenStep::Surface))
        return nullptr;
    m_surfaces.push_back(std::make_unique<Surface>(width, height, m_format));
    return m_surfaces.back().get();
}

void ScreenDevice::ReleaseSurface(Surface* s)
{
    // Destroys the owned surface and leaves any pointer to it dangling; a pointer not owned here
    // changes nothing.
    m_surfaces.erase(std::remove_if(m_surfaces.begin(), m_surfaces.end(), [&](const auto& p) { return p.get() == s; }),
                     m_surfaces.end());
}

bool ScreenDevice::Present(const Surface& s)
{
    if (!m_primary || !m_backBuffer || m_primaryLost)
        return false;
    // Only an 8-bit indexed mode passes its palette. The frame is clipped to the mode, so a
    // 1024x768 surface in a 640x480 mode shows its top-left 640x480.
    FrameView v = s.View(m_format == PixelFormat::Index8 ? m_palette : nullptr);
    v.width = std::min(v.width, m_width);
    v.height = std::min(v.height, m_height);
    ScreenOutput::Present(m_hwnd, v);
    return true;
}

void ScreenDevice::SetPalette(const uint8_t* entries)
{
    // Copies all 1024 bytes (256 four-byte entries); a null pointer keeps the current palette.
    if (entries != nullptr)
        std::memcpy(m_palette, entries, sizeof m_palette);
}

int ScreenDevice::LiveCount() { return static_cast<int>(Live().size()); }

void ScreenDevice::InjectFailure(ScreenStep step, int times) { g_failures[static_cast<int>(step)] = times; }

void ScreenDevice::LoseEverything()
{
    for (ScreenDevice* d : Live()) {
        d->m_primaryLost = true;
        for (auto& s : d->m_surfaces)
            s->MarkLost();
    }
}

void ScreenDevice::ClearInjections()
{
    for (int& n : g_failures)
        n = 0;
    Surface::ClearInjections();
}

}  // namespace plat
