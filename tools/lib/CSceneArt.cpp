/*
 * Draws the pictures of story scenes into CRlePicture images: speaker portraits, gradient
 * backdrops, panels with cut corners, wrapped and right-aligned text, and sprite sequences built
 * from lists of image numbers. Face takes a speaker's colours and styles from LookOf and paints
 * shapes back to front, so each later shape covers the ones before it. The narrator gets an open
 * book from Book instead of a face, and both pictures end with an outline pass over everything
 * drawn.
 */
#include "tools/lib/CSceneArt.h"

#include "tools/lib/CEventStory.h"
#include "tools/lib/CGlyphPainter.h"
#include "tools/lib/CRlePicture.h"

namespace {

uint16_t C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

struct SLook {
    uint16_t skin, hair, clothes;
    int hairStyle;  // 0 short, 1 long, 2 bald, 3 spiky, 4 slicked
    int extra;      // 0 none, 1 headband, 2 sunglasses, 3 beard, 4 scar, 5 mask
};

// Any speaker not listed gets the default look: short hair and no extra.
SLook LookOf(int speaker)
{
    switch (speaker) {
    case CEventStory::BRASK: return {C(236, 190, 150), C(40, 30, 25), C(200, 40, 40), 0, 1};
    case CEventStory::VELMARON: return {C(240, 205, 170), C(225, 185, 95), C(40, 80, 170), 1, 0};
    case CEventStory::PELVADRUN: return {C(200, 150, 110), C(60, 60, 60), C(90, 110, 60), 2, 3};
    case CEventStory::ORDAVENK: return {C(230, 190, 160), C(120, 20, 90), C(120, 30, 120), 4, 0};
    case CEventStory::DRAVIK: return {C(190, 140, 100), C(30, 30, 30), C(110, 90, 70), 3, 4};
    case CEventStory::TESSALO: return {C(235, 200, 175), C(200, 200, 210), C(30, 30, 40), 4, 2};
    case CEventStory::TOSKAREL: return {C(210, 170, 130), C(90, 50, 20), C(60, 60, 70), 3, 2};
    case CEventStory::KORRIN: return {C(225, 195, 170), C(20, 20, 20), C(20, 20, 20), 1, 5};
    case CEventStory::QUEN: return {C(240, 215, 190), C(250, 250, 250), C(170, 140, 40), 4, 3};
    default: return {C(230, 200, 170), C(80, 60, 40), C(90, 90, 90), 0, 0};
    }
}

// Draws an open book: a cover, two pages either side of the centre c, and ruled lines every 5
// pixels. With s = 64 the cover starts at (8, 16) and is 48 wide and 36 high, and the lines fall
// at y 24, 29, 34 and 39.
void Book(CRlePicture& p, int s)
{
    const int c = s / 2;
    const uint16_t paper = C(245, 235, 205), ink = C(90, 70, 50), cover = C(120, 50, 30);
    p.FillRect(s / 8, s / 4, s - s / 4, s / 2 + 4, cover);
    p.FillRect(s / 8 + 3, s / 4 + 2, c - s / 8 - 4, s / 2 - 2, paper);
    p.FillRect(c + 1, s / 4 + 2, c - s / 8 - 4, s / 2 - 2, paper);
    for (int y = s / 4 + 8; y < 3 * s / 4 - 4; y += 5) {
        p.Line(s / 8 + 6, y, c - 4, y, ink);
        p.Line(c + 4, y, s - s / 8 - 6, y, ink);
    }
    p.Outline(C(10, 10, 10));
}

}  // namespace

// Each image becomes its own frame holding one piece, the image's index with 0 as its second
// field, and all frames share the one delay.
CSprBuilder::Seq CSceneArt::SeqOf(const std::vector<int>& images, int16_t delay)
{
    CSprBuilder::Seq s;
    s.delay = delay;
    for (int i : images) {
        CSprBuilder::Frame f;
        f.pieces.push_back({static_cast<int16_t>(i), 0});
        s.frames.push_back(f);
    }
    return s;
}

// Row y gets the blend weight y * 255 / (h - 1); with h = 5 the rows get 0, 63, 127, 191 and 255.
// A one-row picture takes weight 0, so there is no division by zero.
void CSceneArt::Gradient(CRlePicture& p, uint16_t top, uint16_t bottom)
{
    const int h = p.Height();
    for (int y = 0; y < h; ++y)
        p.FillRect(0, y, p.Width(), 1, CGlyphPainter::Mix(top, bottom, h > 1 ? y * 255 / (h - 1) : 0));
}

// The inset cuts the corners: the first three rows are inset 3, 2 and 1 pixels, and the last three
// 1, 2 and 3. The shade ratio falls from 2h/2h on the top row to about 3/4 on the bottom row, and
// the frame sits one pixel inside the box.
void CSceneArt::Panel(CRlePicture& p, int x, int y, int w, int h, uint16_t fill, uint16_t edge)
{
    for (int j = 0; j < h; ++j) {
        const int inset = j < 3 ? 3 - j : j >= h - 3 ? j - (h - 4) : 0;
        const uint16_t c = CRlePicture::Shade(fill, 2 * h - j / 2, 2 * h);
        p.FillRect(x + inset, y + j, w - 2 * inset, 1, c);
    }
    p.FrameRect(x + 1, y + 1, w - 2, h - 2, edge);
}

// Greedy wrapping on single spaces: a word joins the current line unless the joined line would be
// wider than width, in which case the line is closed and the word starts the next one. A word too
// wide on its own still gets a line, unsplit. Runs of spaces add no empty words, and empty text
// gives no lines.
std::vector<std::string> CSceneArt::Wrap(CGlyphPainter& font, const std::string& text, int width)
{
    std::vector<std::string> lines;
    std::string line, word;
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
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Right-aligns the text at scale 1 so that it ends at x = right.
void CSceneArt::Mark(CRlePicture& p, int right, int top, const std::string& text)
{
    p.Text(right - CRlePicture::TextWidth(text, 1), top, text, C(235, 235, 235), 1);
}

CRlePicture CSceneArt::Face(int speaker, int size)
{
    const int s = size, c = s / 2;
    CRlePicture p(s, s);
    if (speaker == CEventStory::NARRATOR) {
        Book(p, s);
        return p;
    }
    const SLook k = LookOf(speaker);
    // Sizes scale with s; with s = 90 the head radius is 20 and its centre sits at (45, 36).
    const int hr = s * 2 / 9;          // head radius
    const int hy = s * 4 / 10;         // head centre
    // Shoulders and collar.
    p.FillEllipse(c, s - 2, s * 4 / 10, s / 4, k.clothes);
    p.FillRect(c - s / 14, hy + hr, s / 7, s / 8, CRlePicture::Shade(k.skin, 7, 8));
    p.FillEllipse(c, s - s / 6, s / 10, s / 12, CRlePicture::Shade(k.clothes, 3, 4));
    if (k.hairStyle == 1) {  // long hair behind the head, falling to the shoulders
        p.FillEllipse(c, hy - 1, hr + 4, hr + 4, k.hair);
        p.FillRect(c - hr - 4, hy, 7, hr + 6, k.hair);
        p.FillRect(c + hr - 2, hy, 7, hr + 6, k.hair);
    }
    p.FillEllipse(c, hy, hr, hr + 3, k.skin);
    // Styles 0 and 1 share a fringe over the top of the head. Spiky hair is strokes every 5 pixels
    // over a band, slicked hair is a flat ellipse, and style 2 draws nothing.
    switch (k.hairStyle) {
    case 0:
    case 1: p.FillRect(c - hr, hy - hr - 3, 2 * hr + 1, hr / 2 + 3, k.hair); break;
    case 3:
        for (int i = -hr; i <= hr; i += 5)
            p.Line(c + i, hy - hr + 2, c + i + 2, hy - hr - 7, k.hair);
        p.FillRect(c - hr + 1, hy - hr - 1, 2 * hr - 1, hr / 3 + 1, k.hair);
        break;
    case 4: p.FillEllipse(c, hy - hr + 1, hr, hr / 3 + 1, k.hair); break;
    default: break;  // bald
    }
    const uint16_t eye = C(20, 20, 30);
    p.FillRect(c - hr / 2 - 1, hy - 1, 3, 3, eye);
    p.FillRect(c + hr / 2 - 1, hy - 1, 3, 3, eye);
    p.Line(c - hr / 3, hy + hr / 2 + 1, c + hr / 3, hy + hr / 2 + 1, C(140, 60, 60));
    // Extras come after the eyes and mouth, so the sunglasses cover the eyes and the mask covers
    // the mouth.
    switch (k.extra) {
    case 1: p.FillRect(c - hr, hy - hr / 2, 2 * hr + 1, 3, C(230, 30, 30)); break;
    case 2: p.FillRect(c - hr + 2, hy - 3, 2 * hr - 3, 5, C(15, 15, 15)); break;
    case 3: p.FillEllipse(c, hy + hr - 1, hr - 2, hr / 2, k.hair); break;
    case 4: p.Line(c + 2, hy - hr / 2, c + hr - 2, hy + hr / 3, C(170, 60, 60)); break;
    case 5: p.FillRect(c - hr + 1, hy + 2, 2 * hr - 1, hr - 1, C(40, 40, 50)); break;
    default: break;
    }
    p.Outline(C(10, 10, 10));
    return p;
}
