/*
 * Implements the keyboard device's calls on top of InputTranslator's held-key array, with a
 * failure injection table per call kind that every device and KeyboardInput share. Each injectable
 * call first asks Injected for a forced answer. SetDataFormat and SetCooperativeLevel then record
 * their settings, while Acquire and GetDeviceState enforce the foreground focus rule. A successful
 * read copies the 256 held bytes.
 */
#include "platform/window/KeyboardDevice.h"

#include <cstring>

#include "platform/window/InputTranslator.h"
#include "platform/window/Window.h"

namespace plat {

namespace {

struct Injection {
    HResult result = DI_OK;
    int times = 0;
};

Injection g_inject[static_cast<int>(KeyboardCall::Count)];
int g_liveKeyboardDevices = 0;

}  // namespace

KeyboardDevice::KeyboardDevice() { ++g_liveKeyboardDevices; }
KeyboardDevice::~KeyboardDevice() { --g_liveKeyboardDevices; }

int KeyboardDevice::LiveCount() { return g_liveKeyboardDevices; }

void KeyboardDevice::InjectFailure(KeyboardCall call, HResult result, int times)
{
    g_inject[static_cast<int>(call)] = {result, times};
}

void KeyboardDevice::ClearFailures()
{
    for (Injection& i : g_inject)
        i = {};
}

HResult KeyboardDevice::Injected(KeyboardCall call)
{
    Injection& i = g_inject[static_cast<int>(call)];
    // A count of 0 means nothing is pending; a positive count is used up one call at a time, and a
    // negative one never runs out.
    if (i.times == 0)
        return DI_OK;
    if (i.times > 0)
        --i.times;
    return i.result;
}

HResult KeyboardDevice::SetDataFormat()
{
    HResult hr = Injected(KeyboardCall::SetDataFormat);
    if (hr < 0)
        return hr;
    m_format = true;
    return DI_OK;
}

HResult KeyboardDevice::SetCooperativeLevel(WindowHandle hwnd, uint32_t flags)
{
    HResult hr = Injected(KeyboardCall::SetCooperativeLevel);
    if (hr < 0)
        return hr;
    m_hwnd = hwnd;
    m_flags = flags;
    return DI_OK;
}

HResult KeyboardDevice::Acquire()
{
    HResult hr = Injected(KeyboardCall::Acquire);
    if (hr < 0)
        return hr;
    if ((m_flags & DISCL_FOREGROUND) != 0 && (m_hwnd == nullptr || Window::GetFocus() != m_hwnd))
        return DIERR_OTHERAPPHASPRIO;
    m_acquired = true;
    return DI_OK;
}

HResult KeyboardDevice::Unacquire()
{
    m_acquired = false;
    return DI_OK;
}

HResult KeyboardDevice::GetDeviceState(uint32_t size, void* data)
{
    // The argument checks come before Injected, so a bad call answers E_FAIL without using up an
    // injected failure.
    if (data == nullptr || size != 256 || !m_format)
        return E_FAIL;
    HResult hr = Injected(KeyboardCall::GetDeviceState);
    if (hr < 0)
        return hr;
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if ((m_flags & DISCL_FOREGROUND) != 0 && Window::GetFocus() != m_hwnd) {
        // Dropping the acquisition makes later reads answer DIERR_NOTACQUIRED until Acquire
        // succeeds again with the focus back.
        m_acquired = false;
        return DIERR_INPUTLOST;
    }
    std::memcpy(data, InputTranslator::HeldKeys(), 256);
    return DI_OK;
}

// The constructor is private, so devices are created only by KeyboardInput with new; Release
// destroys them and keeps LiveCount in step.
void KeyboardDevice::Release() { delete this; }

}  // namespace plat
