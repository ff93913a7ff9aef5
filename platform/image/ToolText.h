#pragma once
// The text of the small dialogs as a backend's tool canvas draws it
// (IToolCanvas::Text): the stand-in face for "굴림", and one line of it in
// the canvas's points and lines.
#include <string>

#include "platform/dialog/IToolCanvas.h"
#include "platform/geometry/Rect.h"

namespace plat {

class Font;

class ToolText {
public:
    // The face the dialogs draw with; null when no font file can be read.
    static Font* MakeFont();
    // One line as IToolCanvas::Text says, drawn on canvas in font.
    static void Draw(IToolCanvas& canvas, Font& font, const std::u32string& text, const Rect& box, int align,
                     int underline);
};

}  // namespace plat
