#pragma once
// Window messages as the game's window procedure receives them.  The host's
// events (SDL, or the scripted input of the headless backend) are turned into
// these by InputTranslator; the numbers and the packing of wParam and lParam
// are the ones the game's code was written against.
#include <cstdint>

#include "platform/dialog/MessageBox.h"  // WindowHandle

namespace plat {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

enum : uint32_t {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_COMMAND = 0x0111,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_CAPTURECHANGED = 0x0215,
    WM_QUERYNEWPALETTE = 0x030F,
    WM_PALETTECHANGED = 0x0311,
    MM_JOY1MOVE = 0x03A0,
    MM_JOY2MOVE = 0x03A1,
    MM_JOY1BUTTONDOWN = 0x03B5,
    MM_JOY2BUTTONDOWN = 0x03B6,
    MM_JOY1BUTTONUP = 0x03B7,
    MM_JOY2BUTTONUP = 0x03B8,
};

// WM_ACTIVATE: low word of wParam.
enum : uint32_t { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };

// Mouse messages: key-state bits in the low word of wParam.
enum : uint32_t { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };

// Joystick button messages: wParam holds the buttons held (low bits) and the
// buttons that changed (bits 8-11).
enum : uint32_t {
    JOY_BUTTON1 = 0x1,
    JOY_BUTTON2 = 0x2,
    JOY_BUTTON3 = 0x4,
    JOY_BUTTON4 = 0x8,
    JOY_BUTTON1CHG = 0x100,
    JOY_BUTTON2CHG = 0x200,
    JOY_BUTTON3CHG = 0x400,
    JOY_BUTTON4CHG = 0x800,
};

// Key messages: lParam = repeat count (bits 0-15), scan code (16-23),
// extended key (24), Alt held (29), key was down before (30), released (31).
constexpr LParam KEY_EXTENDED = 1 << 24;

struct Msg {
    WindowHandle hwnd = nullptr;
    uint32_t message = WM_NULL;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t time = 0;
};

constexpr uint16_t LoWord(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HiWord(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
// Signed coordinates packed as the mouse messages carry them.
constexpr LParam MakeLParam(int lo, int hi)
{
    return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
constexpr int GetXLParam(LParam lp) { return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(lp))); }
constexpr int GetYLParam(LParam lp) { return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(lp))); }

}  // namespace plat
