/*
 * Shared drawing helpers for the scene sprite files: one-frame sequences of images, gradients,
 * rounded panels, greedy word wrap, small colour-keyed marks, and the faces of story speakers.
 * Face maps a speaker to a fighter type and passes it to CPortraitPainter, drawing a book for any
 * speaker without a type. The helpers draw into the caller's CRlePicture and keep no state between
 * calls.
 */
#include "tools/lib/sprites/CSceneArt.h"

#include "entities/EntityTypes.h"
#include "tools/lib/art/CEventStory.h"
#include "tools/lib/art/CGlyphPainter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/sprites/CPortraitPainter.h"

namespace {

uint16_t C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

// The fighter type of a speaker of the story.
uint32_t TypeOfSpeaker(int speaker)
{
    switch (speaker) {
    case CEventStory::BRASK:
        return ETT_BRASK;
    case CEventStory::VELMARON:
        return ETT_VELMARON;
    case CEventStory::PELVADRUN:
        return ETT_PELVADRUN;
    case CEventStory::ORDAVENK:
        return ETT_ORDAVENK;
    case CEventStory::DRAVIK:
        return ETT_DRAVIK;
    case CEventStory::TESSALO:
        return ETT_TESSALO;
    case CEventStory::TOSKAREL:
        return ETT_TOSKAREL;
    case CEventStory::KORRIN:
        return ETT_KORRIN;
    case CEventStory::QUEN:
        return ETT_QUEN;
    // Any speaker not listed maps to 0, which Face turns into the book.
    default:
        return 0;
    }
}

void Book(CRlePicture& p, int s)
{
    const int c = s / 2;
    const uint16_t paper = C(245, 235, 205), ink = C(90, 70, 50), cover = C(120, 50, 30);
    // The cover rectangle, then two paper pages on either side of the centre column c.
    p.FillRect(s / 8, s / 4, s - s / 4, s / 2 + 4, cover);
    p.FillRect(s / 8 + 3, s / 4 + 2, c - s / 8 - 4, s / 2 - 2, paper);
    p.FillRect(c + 1, s / 4 + 2, c - s / 8 - 4, s / 2 - 2, paper);
    // Ruled lines every 5 rows, one on each page.
    for (int y = s / 4 + 8; y < 3 * s / 4 - 4; y += 5) {
        p.Line(s / 8 + 6, y, c - 4, y, ink);
        p.Line(c + 4, y, s - s / 8 - 6, y, ink);
    }
    p.Outline(C(10, 10, 10));
}

}  // namespace

CSprBuilder::Seq CSceneArt::SeqOf(const std::vector<int>& images, int16_t delay)
{
    CSprBuilder::Seq s;
    s.delay = delay;
    for (int i : images) {
        CSprBuilder::Frame f;
        // Each frame holds a single piece naming image i, with 0 as its second field.
        f.pieces.push_back({static_cast<int16_t>(i), 0});
        s.frames.push_back(f);
    }
    return s;
}

void CSceneArt::Gradient(CRlePicture& p, uint16_t top, uint16_t bottom)
{
    const int h = p.Height();
    for (int y = 0; y < h; ++y)
        p.FillRect(0, y, p.Width(), 1, CGlyphPainter::Mix(top, bottom, h > 1 ? y * 255 / (h - 1) : 0));
}

void CSceneArt::Panel(CRlePicture& p, int x, int y, int w, int h, uint16_t fill, uint16_t edge)
{
    for (int j = 0; j < h; ++j) {
        // Rows 0-2 are inset 3, 2, 1 and the last three rows 1, 2, 3: for h = 30, row 27 gets
        // 27-26 = 1 and row 29 gets 3.
        const int inset = j < 3 ? 3 - j : j >= h - 3 ? j - (h - 4) : 0;
        const uint16_t c = CRlePicture::Shade(fill, 2 * h - j / 2, 2 * h);
        p.FillRect(x + inset, y + j, w - 2 * inset, 1, c);
    }
    p.FrameRect(x + 1, y + 1, w - 2, h - 2, edge);
}

std::vector<std::string> CSceneArt::Wrap(CGlyphPainter& font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line, word;
    // A word joins the line unless the joined text is wider than width; then the line is emitted
    // and the word starts the next one. A lone word wider than width still becomes its own line
    // and is never split, and runs of blanks give empty words, which are skipped.
    auto flushWord = [&] {
        if (word.empty())
            return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && font.Width(joined) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ')
            flushWord();
        else
            word += ch;
    }
    flushWord();
    // The last line is kept; empty or all-blank text gives no lines.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void CSceneArt::Mark(CRlePicture& p, int right, int top, const std::string& text, uint16_t colour)
{
    // The letters alone, without the shadow the 5x7 text draws.
    const int w = CRlePicture::TextWidth(text, 1) + 1;
    CRlePicture t(w, 8);
    // The letters are drawn in white as a key, and only pixels equal to the key are copied, so the
    // shadow is left behind.
    const uint16_t key = C(255, 255, 255);
    t.Text(0, 0, text, key, 1);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < w; ++x)
            if (t.Opaque(x, y) && t.At(x, y) == key)
                p.Set(right - w + 1 + x, top + y, colour);
}

CRlePicture CSceneArt::Face(int speaker, int size)
{
    const uint32_t type = TypeOfSpeaker(speaker);
    if (type == 0) {
        CRlePicture p(size, size);
        Book(p, size);
        return p;
    }
    return CPortraitPainter::HeadAndShoulders(type, size);
}
