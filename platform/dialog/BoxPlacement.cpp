#include "platform/dialog/BoxPlacement.h"

#include <algorithm>

#include "platform/host/TextCodec.h"

namespace plat {

namespace {

// Division rounding down, also below 0 (the screen may start left of 0).
int32_t FloorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The start of a span of this length centred on [low, high), moved the
// least it takes to lie inside [lowest, highest).
int32_t Centre(int32_t low, int32_t high, int32_t length, int32_t lowest, int32_t highest)
{
    const int32_t start = low + FloorDiv(high - low - length, 2);
    return std::clamp(start, lowest, std::max(lowest, highest - length));
}

}  // namespace

Rect BoxPlacement::Place(const Rect& owner, Size box, const Rect& screen)
{
    const int32_t w = std::clamp(box.cx, 0, screen.right - screen.left);
    const int32_t h = std::clamp(box.cy, 0, screen.bottom - screen.top);
    const int32_t x = Centre(owner.left, owner.right, w, screen.left, screen.right);
    const int32_t y = Centre(owner.top, owner.bottom, h, screen.top, screen.bottom);
    return {x, y, x + w, y + h};
}

Size BoxPlacement::EstimateSdlBox(const std::string& text, int buttons)
{
    constexpr int32_t kNarrow = 9, kWide = 18, kLine = 20, kButtonText = 16, kButtonWidth = 64;
    int32_t lines = 0, widest = 0;
    for (std::size_t at = 0; at <= text.size() && !text.empty();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        int32_t width = 0;
        for (char32_t c : TextCodec::Decode(std::string_view(text).substr(at, end - at)))
            width += c >= 0x1100 ? kWide : kNarrow;
        widest = std::max(widest, width);
        ++lines;
        at = end + 1;
    }
    // Margins of a line's height around the text, the buttons a line's
    // height apart below it and as far from the edges.
    const int32_t buttonsWide = buttons * (kButtonWidth + kButtonText) + (buttons + 1) * kButtonText;
    const int32_t w = std::max({200, 2 * kLine + widest, buttonsWide});
    const int32_t h = std::max(100, (lines + 2) * kLine + 4 * kButtonText);
    return {w, h};
}

Point BoxPlacement::SdlBoxPosition(const Rect& owner, Size box)
{
    const int32_t x = owner.left + (owner.right - owner.left - box.cx) / 2;
    const int32_t y = owner.top + (owner.bottom - owner.top - box.cy) / 3;
    return {owner.left + x, owner.top + y};
}

Rect BoxPlacement::StandInOwner(const Rect& target)
{
    // Across, SDL's rule gives 2 sx + (sw - w) / 2 for a box w wide: with
    // sw = W + 2 p (W the target's width) that is target.left + (W - w) / 2
    // when 2 sx = target.left - p.  Down it gives 2 sy + (sh - h) / 3: with
    // sh = H + 3 q, target.top + (H - h) / 3 when 2 sy = target.top - q.
    // p and q are the least that leave the stand-in at least a pixel each
    // way, with target.left - p and target.top - q even.
    const int32_t W = target.right - target.left, H = target.bottom - target.top;
    int32_t p = -FloorDiv(W - 1, 2), q = -FloorDiv(H - 1, 3);
    if (((target.left - p) & 1) != 0)
        ++p;
    if (((target.top - q) & 1) != 0)
        ++q;
    const int32_t sx = FloorDiv(target.left - p, 2), sy = FloorDiv(target.top - q, 2);
    return {sx, sy, sx + W + 2 * p, sy + H + 3 * q};
}

}  // namespace plat
