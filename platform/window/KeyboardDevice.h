#pragma once
// The keyboard as one 256-byte state by DirectInput key code (bit 0x80 while
// the key is held), in place of the DirectInput keyboard device.  The held
// keys come from InputTranslator, so the device and the window messages see
// the same keyboard.  With foreground access the device loses its
// acquisition when its window loses the focus: the next read answers
// DIERR_INPUTLOST, and acquiring fails with DIERR_OTHERAPPHASPRIO until the
// window has the focus again.
//
// Tests make any call fail with InjectFailure.
#include <cstdint>

#include "platform/window/HResult.h"
#include "platform/window/WindowMessages.h"

namespace plat {

constexpr HResult DI_OK = 0;
constexpr HResult DIERR_OTHERAPPHASPRIO = static_cast<HResult>(0x80070005u);
constexpr HResult DIERR_NOTACQUIRED = static_cast<HResult>(0x8007000Cu);
constexpr HResult DIERR_INPUTLOST = static_cast<HResult>(0x8007001Eu);

enum : uint32_t {
    DISCL_EXCLUSIVE = 0x01,
    DISCL_NONEXCLUSIVE = 0x02,
    DISCL_FOREGROUND = 0x04,
    DISCL_BACKGROUND = 0x08,
    DISCL_NOWINKEY = 0x10,
};

enum class KeyboardCall : uint8_t {
    CreateInput,   // KeyboardInput::Create
    CreateDevice,  // KeyboardInput::CreateKeyboard
    SetDataFormat,
    SetCooperativeLevel,
    Acquire,
    GetDeviceState,
    Count
};

class KeyboardDevice {
public:
    HResult SetDataFormat();
    HResult SetCooperativeLevel(WindowHandle hwnd, uint32_t flags);
    HResult Acquire();
    HResult Unacquire();
    // size must be 256.
    HResult GetDeviceState(uint32_t size, void* data);
    void Release();

    bool IsAcquired() const { return m_acquired; }
    // Devices that exist now (tests check that nothing leaks).
    static int LiveCount();

    // The next `times` calls of that kind answer `result` (times < 0: every
    // call until cleared).
    static void InjectFailure(KeyboardCall call, HResult result, int times = 1);
    static void ClearFailures();
    // An injected answer for the call, or DI_OK when none is pending.
    static HResult Injected(KeyboardCall call);

private:
    friend class KeyboardInput;
    KeyboardDevice();
    ~KeyboardDevice();

    WindowHandle m_hwnd = nullptr;
    uint32_t m_flags = 0;
    bool m_format = false;
    bool m_acquired = false;
};

}  // namespace plat
