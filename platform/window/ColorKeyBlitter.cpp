/*
 * Forwards every call to a colour-key blit that the registered window devices hand out once, at
 * construction. Without a registration at that time, each call answers false.
 */
#include "platform/window/ColorKeyBlitter.h"

#include "platform/window/WindowDevices.h"

namespace plat {

ColorKeyBlitter::ColorKeyBlitter()
{
    if (IWindowDevices* host = WindowDevices::Registered())
        m_blit = host->NewColorKeyBlit();
}

ColorKeyBlitter::~ColorKeyBlitter() = default;

// Checks the registration now, which can differ from the one seen when this object was built.
bool ColorKeyBlitter::Available() { return WindowDevices::Registered() != nullptr; }

bool ColorKeyBlitter::SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key)
{
    return m_blit != nullptr && m_blit->SetSource(pixels, width, height, pitch, key);
}

bool ColorKeyBlitter::SetTarget(uint16_t* pixels, int width, int height, int pitchBytes)
{
    return m_blit != nullptr && m_blit->SetTarget(pixels, width, height, pitchBytes);
}

bool ColorKeyBlitter::Blit(int x, int y) { return m_blit != nullptr && m_blit->Blit(x, y); }

}  // namespace plat
