#pragma once
// A backend's small window with a software renderer, for the dialogs this
// layer draws itself (ToolWindow): fills, outlines, points, lines and lines
// of text, and the window's events one at a time.  The backend draws the
// text itself (ToolText), so the font comes with the backend: a library
// whose dialogs run on the SDL module (the pack library) links no font
// library of its own.
#include <cstdint>
#include <string>

#include "platform/dialog/MessageBox.h"  // WindowHandle
#include "platform/geometry/Rect.h"

namespace plat {

// One event of a tool window, as the dialogs read it.
struct ToolEvent {
    enum Kind : uint8_t {
        Other,       // an event the dialogs do not read
        Close,       // the window's close button, or the program asked to end
        Window,      // another change of the window (shown, exposed, moved, ...)
        KeyDown,     // key
        Text,        // text: typed characters, UTF-8
        Wheel,       // wheel: notches, as the host reports them
        ButtonDown,  // button (1 left, 2 middle, 3 right), clicks, x, y
        ButtonUp,    // button, x, y
    };
    enum Key : uint8_t { OtherKey, Enter, Escape, Backspace };
    Kind kind = Other;
    Key key = OtherKey;
    std::string text;
    int wheel = 0;
    int button = 0;
    int clicks = 0;
    int x = 0, y = 0;
};

class IToolCanvas {
public:
    virtual ~IToolCanvas() = default;
    // The window (null when it could not be made); drawing needs the
    // renderer as well (HasRenderer).
    virtual WindowHandle Handle() const = 0;
    virtual bool HasRenderer() const = 0;
    virtual void Fill(const Rect& rc, uint32_t rgb) = 0;
    virtual void Outline(const Rect& rc, uint32_t rgb) = 0;
    // One black point of coverage alpha, and a black line.
    virtual void Point(int x, int y, uint8_t alpha) = 0;
    virtual void Line(int x0, int y0, int x1, int y1) = 0;
    // One line of text in black in the dialogs' face, vertically centred in
    // box and cut at its edges: align 0 left (ToolWindow::kTextInset in), 1
    // centre, 2 right; the character at index underline (-1: none) is
    // underlined.  Nothing when the face cannot be had.
    virtual void Text(const std::u32string& text, const Rect& box, int align, int underline) = 0;
    // Drawing stays inside rc; null: anywhere.
    virtual void Clip(const Rect* rc) = 0;
    // Shows what was drawn and keeps the window answering the system.
    virtual void Present() = 0;
    // Typed text arrives as Text events while on.
    virtual void TextInput(bool on) = 0;
    // The next event within ms; false when none came.
    virtual bool WaitEvent(ToolEvent& e, uint32_t ms) = 0;
};

}  // namespace plat
