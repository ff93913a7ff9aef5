#pragma once
// Where a message box goes: centred on the window that owns it and whole on
// the screen.
//
// The SDL backend's boxes are drawn by SDL (on X11 by a process of its
// own), which takes no position: for an owner it puts the box at the
// owner's position plus half (across) and a third (down) of what the owner
// is larger than the box, and then adds the owner's position once more
// when no window manager has framed the owner.  A box of a dialog at x 312
// of a 1024-wide screen so lands at x 603, past the screen's right edge.
// The backend hands SDL a stand-in owner instead, a window never shown
// (never framed), placed so that the rule puts the box where Place says.
// The box's size is SDL's to choose (its font is the X server's), so the
// stand-in is made for an estimate on the large side: any box no larger
// than the estimate lies inside the rectangle Place gives, centred across.
#include <string>

#include "platform/geometry/Rect.h"

namespace plat {

class BoxPlacement {
public:
    // The rectangle of a box of this size: centred on owner, then moved the
    // least it takes to lie whole on screen; a size larger than the
    // screen's is cut to it.
    static Rect Place(const Rect& owner, Size box, const Rect& screen);

    // The size SDL's X11 box takes for this text and this many buttons,
    // reckoned on the large side: a line of text is as wide as its
    // characters at 9 pixels each (18 for a wide one, Korean or Chinese),
    // lines 20 pixels apart, with the box's margins and buttons around.
    static Size EstimateSdlBox(const std::string& text, int buttons);

    // Where SDL's rule puts a box of this size for an owner no window
    // manager has framed.
    static Point SdlBoxPosition(const Rect& owner, Size box);
    // The stand-in owner that makes SDL's rule put any box no larger than
    // target's size inside target, centred across (and a third of what it
    // is shorter down from its top).
    static Rect StandInOwner(const Rect& target);
};

}  // namespace plat
