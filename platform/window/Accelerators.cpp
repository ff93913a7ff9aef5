/*
 * Matches a key-down message against an accelerator table and sends WM_COMMAND to the window for
 * the first entry whose scan code and modifier set both agree. Alt comes from the message itself;
 * Ctrl and Shift come from InputTranslator's held-key state.
 */
#include "platform/window/Accelerators.h"

#include "platform/window/InputTranslator.h"
#include "platform/window/Window.h"

namespace plat {

namespace {

// DirectInput codes of the modifier keys, left and right.
bool Held(uint8_t left, uint8_t right)
{
    // A key counts as held when the high bit of its entry is set; either the left or the right key
    // is enough.
    const uint8_t* keys = InputTranslator::HeldKeys();
    return (keys[left] & 0x80) != 0 || (keys[right] & 0x80) != 0;
}

}  // namespace

bool Accelerators::Translate(WindowHandle hwnd, const Accel* table, size_t count, const Msg& msg)
{
    if (hwnd == nullptr || table == nullptr || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN))
        return false;
    const uint32_t lp = static_cast<uint32_t>(msg.lParam);
    // The cast keeps bits 16-23 only, so the extended bit 24 is dropped and never compared.
    const uint8_t scan = static_cast<uint8_t>(lp >> 16);
    uint8_t mods = 0;
    if ((lp & (1u << 29)) != 0)  // the context code: Alt is held
        mods |= FALT;
    if (Held(0x1D, 0x9D))
        mods |= FCONTROL;
    if (Held(0x2A, 0x36))
        mods |= FSHIFT;
    for (size_t i = 0; i < count; ++i) {
        const Accel& a = table[i];
        // Only the three modifier bits of fVirt are compared, and all three must match exactly.
        if (a.scan != scan || (a.fVirt & (FSHIFT | FCONTROL | FALT)) != mods)
            continue;
        // For example, cmd 0x0042 gives wParam 0x10042.
        Window::Send(hwnd, WM_COMMAND, static_cast<WParam>(a.cmd) | (WParam{1} << 16), 0);
        return true;
    }
    return false;
}

}  // namespace plat
