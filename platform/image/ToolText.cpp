/*
 * Draws one line of dialog text by plotting each glyph's coverage pixels on a tool canvas, aligned
 * in a box and centred vertically, with an optional underline under one character.
 */
#include "platform/image/ToolText.h"

#include <algorithm>

#include "platform/dialog/ToolWindow.h"
#include "platform/image/Font.h"

namespace plat {

// -13 asks for a 13-pixel character height at regular weight.
Font* ToolText::MakeFont() { return Font::Create(-13, 400, "굴림"); }

void ToolText::Draw(IToolCanvas& canvas, Font& font, const std::u32string& text, const Rect& box, int align,
                    int underline)
{
    if (text.empty())
        return;
    Size size = font.Measure(text);
    int x = box.left + ToolWindow::kTextInset;
    // Align 1 centres, so a box from 10 to 110 with text 40 wide starts at 40; 2 right-aligns
    // inside the inset; any other value is left-aligned.
    if (align == 1)
        x = (box.left + box.right - size.cx) / 2;
    else if (align == 2)
        x = box.right - ToolWindow::kTextInset - size.cx;
    // The cell is centred: a box from 0 to 20 with a 16-pixel cell puts its top at 2, and the
    // baseline at y + Ascent.
    const int y = (box.top + box.bottom - font.CellHeight()) / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Font::Glyph& g = font.GetGlyph(text[i]);
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                uint8_t a = g.alpha[static_cast<size_t>(row * g.width + col)];
                int px = x + g.left + col;
                // Only columns are clipped to the box; pixels of zero coverage are skipped.
                if (a == 0 || px < box.left || px >= box.right)
                    continue;
                canvas.Point(px, y + font.Ascent() - g.top + row, a);
            }
        // underline is an index into text; a negative or too-large index draws no line.
        if (static_cast<int>(i) == underline) {
            // One pixel below the baseline, under the whole advance.
            const int right = std::min(x + g.advance - 1, static_cast<int>(box.right) - 1);
            if (right >= x)
                canvas.Line(std::max(x, static_cast<int>(box.left)), y + font.Ascent() + 1, right,
                            y + font.Ascent() + 1);
        }
        x += g.advance;
    }
}

}  // namespace plat
