/*
 * Turns host input events into window messages and keeps the keyboard and mouse-button state that
 * those messages carry. Deliver routes each HostEvent by its kind. Keys are looked up in kKeys by
 * HID usage, update g_held by DirectInput code and are posted with an lParam packed by KeyLParam.
 * Mouse events update g_mouseButtons and are posted with MouseFlags as wParam. Joystick events
 * only store state in Joystick. HeldKeys hands out the same g_held array that the keyboard device
 * reads, so messages and device reads agree, and every message goes through MessageQueue::Post
 * stamped with the Clock time.
 */
#include "platform/window/InputTranslator.h"

#include <cctype>
#include <cstring>

#include "platform/host/Clock.h"
#include "platform/window/FrameCapture.h"
#include "platform/window/Joystick.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

namespace plat {

namespace {

// HID usage, set-1 scan code, extended, DirectInput code, name.
constexpr KeyInfo kKeys[] = {
    {4, 0x1E, false, 0x1E, "A"},
    {5, 0x30, false, 0x30, "B"},
    {6, 0x2E, false, 0x2E, "C"},
    {7, 0x20, false, 0x20, "D"},
    {8, 0x12, false, 0x12, "E"},
    {9, 0x21, false, 0x21, "F"},
    {10, 0x22, false, 0x22, "G"},
    {11, 0x23, false, 0x23, "H"},
    {12, 0x17, false, 0x17, "I"},
    {13, 0x24, false, 0x24, "J"},
    {14, 0x25, false, 0x25, "K"},
    {15, 0x26, false, 0x26, "L"},
    {16, 0x32, false, 0x32, "M"},
    {17, 0x31, false, 0x31, "N"},
    {18, 0x18, false, 0x18, "O"},
    {19, 0x19, false, 0x19, "P"},
    {20, 0x10, false, 0x10, "Q"},
    {21, 0x13, false, 0x13, "R"},
    {22, 0x1F, false, 0x1F, "S"},
    {23, 0x14, false, 0x14, "T"},
    {24, 0x16, false, 0x16, "U"},
    {25, 0x2F, false, 0x2F, "V"},
    {26, 0x11, false, 0x11, "W"},
    {27, 0x2D, false, 0x2D, "X"},
    {28, 0x15, false, 0x15, "Y"},
    {29, 0x2C, false, 0x2C, "Z"},
    {30, 0x02, false, 0x02, "1"},
    {31, 0x03, false, 0x03, "2"},
    {32, 0x04, false, 0x04, "3"},
    {33, 0x05, false, 0x05, "4"},
    {34, 0x06, false, 0x06, "5"},
    {35, 0x07, false, 0x07, "6"},
    {36, 0x08, false, 0x08, "7"},
    {37, 0x09, false, 0x09, "8"},
    {38, 0x0A, false, 0x0A, "9"},
    {39, 0x0B, false, 0x0B, "0"},
    {40, 0x1C, false, 0x1C, "RETURN"},
    {41, 0x01, false, 0x01, "ESCAPE"},
    {42, 0x0E, false, 0x0E, "BACKSPACE"},
    {43, 0x0F, false, 0x0F, "TAB"},
    {44, 0x39, false, 0x39, "SPACE"},
    {45, 0x0C, false, 0x0C, "MINUS"},
    {46, 0x0D, false, 0x0D, "EQUALS"},
    {47, 0x1A, false, 0x1A, "LEFTBRACKET"},
    {48, 0x1B, false, 0x1B, "RIGHTBRACKET"},
    {49, 0x2B, false, 0x2B, "BACKSLASH"},
    {51, 0x27, false, 0x27, "SEMICOLON"},
    {52, 0x28, false, 0x28, "APOSTROPHE"},
    {53, 0x29, false, 0x29, "GRAVE"},
    {54, 0x33, false, 0x33, "COMMA"},
    {55, 0x34, false, 0x34, "PERIOD"},
    {56, 0x35, false, 0x35, "SLASH"},
    {57, 0x3A, false, 0x3A, "CAPSLOCK"},
    {58, 0x3B, false, 0x3B, "F1"},
    {59, 0x3C, false, 0x3C, "F2"},
    {60, 0x3D, false, 0x3D, "F3"},
    {61, 0x3E, false, 0x3E, "F4"},
    {62, 0x3F, false, 0x3F, "F5"},
    {63, 0x40, false, 0x40, "F6"},
    {64, 0x41, false, 0x41, "F7"},
    {65, 0x42, false, 0x42, "F8"},
    {66, 0x43, false, 0x43, "F9"},
    {67, 0x44, false, 0x44, "F10"},
    {68, 0x57, false, 0x57, "F11"},
    {69, 0x58, false, 0x58, "F12"},
    {70, 0x37, true, 0xB7, "PRINTSCREEN"},
    {71, 0x46, false, 0x46, "SCROLLLOCK"},
    {72, 0x45, false, 0xC5, "PAUSE"},
    {73, 0x52, true, 0xD2, "INSERT"},
    {74, 0x47, true, 0xC7, "HOME"},
    {75, 0x49, true, 0xC9, "PAGEUP"},
    {76, 0x53, true, 0xD3, "DELETE"},
    {77, 0x4F, true, 0xCF, "END"},
    {78, 0x51, true, 0xD1, "PAGEDOWN"},
    {79, 0x4D, true, 0xCD, "RIGHT"},
    {80, 0x4B, true, 0xCB, "LEFT"},
    {81, 0x50, true, 0xD0, "DOWN"},
    {82, 0x48, true, 0xC8, "UP"},
    {83, 0x45, true, 0x45, "NUMLOCK"},
    {84, 0x35, true, 0xB5, "KP_DIVIDE"},
    {85, 0x37, false, 0x37, "KP_MULTIPLY"},
    {86, 0x4A, false, 0x4A, "KP_MINUS"},
    {87, 0x4E, false, 0x4E, "KP_PLUS"},
    {88, 0x1C, true, 0x9C, "KP_ENTER"},
    {89, 0x4F, false, 0x4F, "KP_1"},
    {90, 0x50, false, 0x50, "KP_2"},
    {91, 0x51, false, 0x51, "KP_3"},
    {92, 0x4B, false, 0x4B, "KP_4"},
    {93, 0x4C, false, 0x4C, "KP_5"},
    {94, 0x4D, false, 0x4D, "KP_6"},
    {95, 0x47, false, 0x47, "KP_7"},
    {96, 0x48, false, 0x48, "KP_8"},
    {97, 0x49, false, 0x49, "KP_9"},
    {98, 0x52, false, 0x52, "KP_0"},
    {99, 0x53, false, 0x53, "KP_PERIOD"},
    {100, 0x56, false, 0x56, "NONUSBACKSLASH"},
    {101, 0x5D, true, 0xDD, "APPLICATION"},
    {224, 0x1D, false, 0x1D, "LCTRL"},
    {225, 0x2A, false, 0x2A, "LSHIFT"},
    {226, 0x38, false, 0x38, "LALT"},
    {227, 0x5B, true, 0xDB, "LGUI"},
    {228, 0x1D, true, 0x9D, "RCTRL"},
    {229, 0x36, false, 0x36, "RSHIFT"},
    {230, 0x38, true, 0xB8, "RALT"},
    {231, 0x5C, true, 0xDC, "RGUI"},
};

// HID usage of the table's F12 row; a fresh press of it asks FrameCapture for the next frame.
constexpr int kF12 = 69;

// Held state indexed by DirectInput code: 0x80 while held, 0 otherwise; a uint8_t index can never
// go past its 256 entries.
uint8_t g_held[256] = {};
uint32_t g_mouseButtons = 0;  // MK_ bits held

bool Held(uint8_t dik) { return (g_held[dik] & 0x80) != 0; }

// The wParam flags of a mouse message are the held buttons, plus MK_SHIFT or MK_CONTROL when the
// left or right shift or control row of kKeys is held.
uint32_t MouseFlags()
{
    uint32_t f = g_mouseButtons;
    if (Held(0x2A) || Held(0x36))
        f |= MK_SHIFT;
    if (Held(0x1D) || Held(0x9D))
        f |= MK_CONTROL;
    return f;
}

void Post(WindowHandle h, uint32_t msg, WParam wp, LParam lp)
{
    MessageQueue::Post({h, msg, wp, lp, Clock::TimeGetTime()});
}

void DeliverKey(const HostEvent& e, WindowHandle h)
{
    // A HID usage missing from kKeys is dropped: no message is posted and the held state does not
    // change.
    const KeyInfo* k = InputTranslator::FindKey(e.key);
    if (k == nullptr)
        return;
    // Read before the update below, so a down on a key already held counts as a repeat, and F12
    // triggers capture only on its first down.
    const bool wasDown = Held(k->dik);
    g_held[k->dik] = e.down ? 0x80 : 0;
    if (e.down && !wasDown && e.key == kF12)
        FrameCapture::RequestNext();
    // Alt is read after the update, so an Alt down sets the context bit for itself. An Alt up,
    // with the other Alt not held, clears it, so its WM_SYSKEYUP carries no bit 29.
    const bool alt = Held(0x38) || Held(0xB8);
    // Keys pressed with Alt held, Alt itself and F10 are system keys.
    const bool sys = alt || k->dik == 0x38 || k->dik == 0xB8 || k->dik == 0x44;
    const uint32_t msg = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Example: the first press of A (scan 0x1E) gives WM_KEYDOWN with lParam 0x001E0001, and its
    // release gives WM_KEYUP with 0xC01E0001.
    Post(h, msg, 0, InputTranslator::KeyLParam(*k, e.down, wasDown || e.repeat, alt));
}

void DeliverButton(const HostEvent& e, WindowHandle h)
{
    uint32_t bit = 0, downMsg = 0, upMsg = 0;
    switch (e.button) {
    case 1:
        bit = MK_LBUTTON;
        downMsg = WM_LBUTTONDOWN;
        upMsg = WM_LBUTTONUP;
        break;
    case 2:
        bit = MK_MBUTTON;
        downMsg = WM_MBUTTONDOWN;
        upMsg = WM_MBUTTONUP;
        break;
    case 3:
        bit = MK_RBUTTON;
        downMsg = WM_RBUTTONDOWN;
        upMsg = WM_RBUTTONUP;
        break;
    // Buttons other than 1 to 3 are ignored and leave the held mask untouched.
    default:
        return;
    }
    // The bit changes before MouseFlags is read, so a down message's wParam includes its own
    // button and an up message's does not.
    if (e.down)
        g_mouseButtons |= bit;
    else
        g_mouseButtons &= ~bit;
    // The window class asks for no double clicks: a second click is a down.
    Post(h, e.down ? downMsg : upMsg, MouseFlags(), MakeLParam(e.x, e.y));
}

}  // namespace

// Packs a key message's lParam: repeat count 1 in the low word, the scan code in bits 16-23, the
// extended flag in bit 24 and Alt context in bit 29. Bit 30 is the previous state, set on every up
// and on a down of a key already held. Bit 31 is the transition bit, set on up.
LParam InputTranslator::KeyLParam(const KeyInfo& k, bool down, bool wasDown, bool alt)
{
    uint32_t lp = 1u | (static_cast<uint32_t>(k.scan) << 16);
    if (k.extended)
        lp |= 1u << 24;
    if (alt)
        lp |= 1u << 29;
    if (!down || wasDown)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    return static_cast<LParam>(lp);
}

void InputTranslator::Deliver(const HostEvent& e, WindowHandle h)
{
    if (h == nullptr)
        h = Window::Main();
    switch (e.kind) {
    case HostEvent::Key:
        // Keys need a window; with neither a target nor a main window the key is dropped before
        // g_held changes.
        if (h != nullptr)
            DeliverKey(e, h);
        break;
    case HostEvent::MouseMove:
        Window::NotePointer(h, {e.x, e.y});
        // WM_SETCURSOR goes first, with hit-test code 1 (the client area) in lParam, then the move
        // itself in client coordinates.
        Post(h, WM_SETCURSOR, reinterpret_cast<WParam>(h), 1);
        Post(h, WM_MOUSEMOVE, MouseFlags(), MakeLParam(e.x, e.y));
        break;
    case HostEvent::MouseButton:
        Window::NotePointer(h, {e.x, e.y});
        DeliverButton(e, h);
        break;
    case HostEvent::MouseWheel: {
        Window::NotePointer(h, {e.x, e.y});
        // Wheel messages carry screen coordinates, unlike the other mouse messages here.
        Point s = Window::ClientToScreen(h, {e.x, e.y});
        // Notches become multiples of 120 in the high word, cast through int16_t so a negative
        // count keeps its sign. For example, -1 notch is -120, which is 0xFF88 in the high word,
        // with the MouseFlags bits in the low word.
        WParam wp =
            (static_cast<WParam>(static_cast<uint16_t>(static_cast<int16_t>(e.wheel * 120))) << 16) | MouseFlags();
        Post(h, WM_MOUSEWHEEL, wp, MakeLParam(s.x, s.y));
        break;
    }
    case HostEvent::FocusGained:
        // Activation is posted only when the window does not already have the focus, so a repeated
        // gain adds no second WM_ACTIVATE.
        if (Window::GetFocus() != h)
            Post(h, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    // Clearing the held state posts no key-up or button-up messages, and it clears the mouse
    // buttons as well as the keys.
    case HostEvent::FocusLost:
        // The keys held go up with the focus, as the host sees them.
        ReleaseAllKeys();
        Post(h, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case HostEvent::Close:
        Post(h, WM_CLOSE, 0, 0);
        break;
    // Joystick events only store state here; Joystick::Pump decides when messages go out.
    case HostEvent::JoyAxes:
        Joystick::SetAxes(e.joystick, e.x, e.y);
        break;
    case HostEvent::JoyButton:
        Joystick::SetButton(e.joystick, e.button, e.down);
        break;
    default:
        break;
    }
}

// Linear search over the static table. Each HID usage appears in one row, and the returned pointer
// stays valid for the whole run.
const KeyInfo* InputTranslator::FindKey(int hid)
{
    for (const KeyInfo& k : kKeys)
        if (k.hid == hid)
            return &k;
    return nullptr;
}

const KeyInfo* InputTranslator::FindKeyByName(std::string_view name)
{
    static constexpr struct {
        const char* alias;
        const char* name;
    } aliases[] = {{"ENTER", "RETURN"}, {"ESC", "ESCAPE"}, {"CTRL", "LCTRL"}, {"SHIFT", "LSHIFT"}, {"ALT", "LALT"}};
    // Only the given name is upper-cased; the table names and aliases are already upper case,
    // which makes the match case-insensitive. The size check comes first, and an empty name
    // matches nothing.
    auto equal = [](std::string_view a, const char* b) {
        if (a.size() != std::strlen(b))
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(a[i])) != b[i])
                return false;
        return true;
    };
    // An alias is resolved by looking up its target name, which is not itself an alias, so the
    // recursion stops after one level.
    for (const auto& a : aliases)
        if (equal(name, a.alias))
            return FindKeyByName(a.name);
    for (const KeyInfo& k : kKeys)
        if (equal(name, k.name))
            return &k;
    return nullptr;
}

// Several rows share a scan code, told apart by the extended flag, but no two rows share a
// DirectInput code, so the first match is the only one.
const KeyInfo* InputTranslator::FindKeyByDik(int dik)
{
    for (const KeyInfo& k : kKeys)
        if (k.dik == dik)
            return &k;
    return nullptr;
}

// Returns a pointer to the live array, not a copy, so what it shows changes as later events
// arrive.
const uint8_t* InputTranslator::HeldKeys() { return g_held; }

void InputTranslator::ReleaseAllKeys()
{
    std::memset(g_held, 0, sizeof g_held);
    g_mouseButtons = 0;
}

}  // namespace plat
