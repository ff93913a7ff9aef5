#pragma once
// The one translation from host input to window messages.
//
// Both sources of input, SDL events and the scripted input of the headless
// backend, describe what happened as a HostEvent; this class turns it into
// the messages the game's window procedure expects (keys with PC set-1 scan
// codes in lParam, mouse, wheel, activation, close) and keeps the keyboard's
// held keys by DirectInput key code for the keyboard device.  Joystick events
// go to the Joystick service, which posts the joystick messages.
//
// Keys are named by their USB HID usage (the numbering SDL's scan codes use).
#include <cstdint>
#include <string_view>

#include "platform/window/WindowMessages.h"

namespace plat {

struct HostEvent {
    enum Kind : uint8_t {
        None,
        Key,          // key: HID usage; down; repeat
        MouseMove,    // x, y in client coordinates
        MouseButton,  // button 1 left, 2 middle, 3 right; down; x, y
        MouseWheel,   // wheel: notches (positive away from the user); x, y
        FocusGained,
        FocusLost,
        Close,      // the user asked to close the window
        JoyAxes,    // joystick 0 or 1; x, y 0..65535
        JoyButton,  // joystick; button 0..3; down
    };
    Kind kind = None;
    int key = 0;
    bool down = false;
    bool repeat = false;
    int button = 0;
    int x = 0;
    int y = 0;
    int wheel = 0;
    int joystick = 0;
};

// One row of the key table.
struct KeyInfo {
    uint16_t hid;      // USB HID usage
    uint8_t scan;      // set-1 scan code (lParam bits 16-23)
    bool extended;     // lParam bit 24
    uint8_t dik;       // DirectInput key code (index of the 256-byte state)
    const char* name;  // name in scripted input files
};

class InputTranslator {
public:
    // Turns one host event into window messages posted to the window (the
    // main window when null) and updates the held-key state.
    static void Deliver(const HostEvent& e, WindowHandle hwnd = nullptr);

    static const KeyInfo* FindKey(int hid);
    static const KeyInfo* FindKeyByName(std::string_view name);  // case-insensitive
    static const KeyInfo* FindKeyByDik(int dik);

    // The keyboard by DirectInput code: 0x80 while held.
    static const uint8_t* HeldKeys();
    // Every key released (focus lost, tests).
    static void ReleaseAllKeys();

    // The packing of a key message's lParam.
    static LParam KeyLParam(const KeyInfo& k, bool down, bool wasDown, bool alt);
};

}  // namespace plat
