/*
 * Builds a square portrait by painting the fighter's whole figure in a standing pose with both
 * arms set to -10, finding the head in the painted mask, and pasting a size-square window around
 * it. Mood only changes the pose's mouth and head values before painting. The cut-out is mirrored
 * column by column unless facingLeft is set.
 */
#include "tools/lib/sprites/CPortraitPainter.h"

#include <algorithm>

#include "sprites/ActionName.h"
#include "tools/lib/art/CFigurePainter.h"
#include "tools/lib/sprites/CFigurePoser.h"
#include "tools/lib/sprites/CFigureStyles.h"

CRlePicture CPortraitPainter::HeadAndShoulders(uint32_t type, int size, int mood, bool facingLeft)
{
    // A 52-pixel portrait takes a figure 200 pixels tall; larger ones scale.
    SFigureStyle s = CFigureStyles::For(type);
    // The figure height scales with size: 52 gives 200 and 104 gives 400, so the head fills the
    // same share of every portrait.
    s.height = 200.0f * static_cast<float>(size) / 52.0f;
    SFigurePose pose = CFigurePoser::Pose(ACT_Stand, 0, 0, 4, CFigurePoser::STYLE_CIVIL, false);
    pose.armF = pose.armB = -10;
    if (mood == MOOD_HURT) {
        pose.mouth = 2;
        pose.head = -12;
    } else if (mood == MOOD_SHOUT) {
        pose.mouth = 1;
    }
    const CFigurePainter::SFrame f = CFigurePainter::Paint(s, pose);
    const CRlePicture& pic = f.picture;
    // The top of the head, and the middle of the rows below it.
    const int rows = 30 * size / 52;
    int top = pic.Height(), sum = 0, n = 0;
    const uint8_t* m = pic.Mask();
    for (int y = 0; y < pic.Height() && y < top + rows; ++y)
        for (int x = 0; x < pic.Width(); ++x)
            if (m[static_cast<std::size_t>(y) * pic.Width() + x]) {
                top = std::min(top, y);
                sum += x;
                ++n;
            }
    // An empty mask leaves n at 0, and the window is centred on the picture's middle column
    // instead.
    const int cx = n > 0 ? sum / n : pic.Width() / 2;
    CRlePicture head(size, size);
    // Moves column cx to the window's centre and the head's top down to row 5*size/52 (row 5 at
    // size 52), leaving a little room above the head.
    head.Paste(pic, -(cx - size / 2), -(top - 5 * size / 52));
    if (facingLeft)
        return head;
    CRlePicture out(size, size);
    // Reads column size-1-x for column x, so the picture is mirrored; transparent pixels are left
    // unset in out.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (head.Opaque(size - 1 - x, y))
                out.Set(x, y, head.At(size - 1 - x, y));
    return out;
}
