/*
 * Paints every picture of the event sprite file into one CSprBuilder and returns its built bytes.
 * Each helper paints one CRlePicture, adds it as an image and returns its index, which Build wraps
 * into single-image sequences: the two banners, one frame sequence per speaker, then per stage the
 * title followed by its opening and closing pages.
 */
#include "tools/lib/sprites/CEventSprites.h"

#include <string>

#include "tools/lib/art/CEventStory.h"
#include "tools/lib/art/CGlyphPainter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/sprites/CSceneArt.h"

namespace {

uint16_t C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

constexpr int BAR_H = 80;  // the letterbox bar at the top: it covers the status panels whole
constexpr int BOX_X = 10, BOX_Y = 380, BOX_W = 620, BOX_H = 96;
// The face panel is drawn 4 px larger on every side, 104 px square from (14, 276), so its bottom
// edge meets the top of the dialogue box at y 380.
constexpr int FACE = 96, FACE_X = 18, FACE_Y = 280;

// Animation 15, sequence 2 gives "15-2".
std::string MarkOf(int anim, int seq) { return std::to_string(anim) + "-" + std::to_string(seq); }

// The top bar at height h of a full-screen picture.
int Bar(CSprBuilder& b, int h)
{
    CRlePicture p(640, 480);
    // A height of 0 leaves the picture empty, as in the last frame of banner B; a nonzero bar ends
    // in a 2-row gold edge.
    if (h > 0) {
        p.FillRect(0, 0, 640, h, C(8, 8, 12));
        p.FillRect(0, h - 2, 640, 2, C(170, 140, 60));
    }
    return b.AddImage(p, 320, 240);
}

// The dialogue frame of a speaker: the box across the bottom and the face
// above its left end (the frame drawn mirrored puts the face on the right).
int Frame(CSprBuilder& b, int speaker)
{
    CRlePicture p(640, 480);
    CSceneArt::Panel(p, BOX_X, BOX_Y, BOX_W, BOX_H, C(24, 30, 70), C(200, 190, 140));
    CSceneArt::Panel(p, FACE_X - 4, FACE_Y - 4, FACE + 8, FACE + 8, C(60, 60, 90), C(200, 190, 140));
    const CRlePicture face = CSceneArt::Face(speaker, FACE);
    // Only opaque face pixels are copied, so the panel shows around the face.
    for (int y = 0; y < FACE; ++y)
        for (int x = 0; x < FACE; ++x)
            if (face.Opaque(x, y))
                p.Set(FACE_X + x, FACE_Y + y, face.At(x, y));
    return b.AddImage(p, 320, 240);
}

int Title(CSprBuilder& b, CGlyphPainter& big, CGlyphPainter& small, const CEventStory::Stage& s)
{
    CRlePicture p(560, 160);
    CSceneArt::Panel(p, 0, 20, 560, 120, C(70, 20, 20), C(250, 210, 110));
    small.DrawCentred(p, 280, 48, s.chapter, C(255, 220, 150));
    // The title is drawn twice, first 2 px right and down in a dark colour, so the light copy on
    // top gets a drop shadow.
    big.DrawCentred(p, 282, 97, s.title, C(30, 5, 5));
    big.DrawCentred(p, 280, 95, s.title, C(255, 250, 235));
    CSceneArt::Mark(p, 552, 128, MarkOf(s.anim, 0), C(125, 60, 52));
    return b.AddImage(p, 280, 80);
}

int PageImage(CSprBuilder& b, CGlyphPainter& name, CGlyphPainter& line, const CEventStory::Page& page, int anim,
              int seq)
{
    using CE = CEventSprites;
    CRlePicture p(CE::PAGE_W, CE::PAGE_H);
    name.Draw(p, 8, 2, CEventStory::SpeakerName(page.speaker), C(255, 214, 90));
    // Lines wrap at 560 px: the page width less a 20 px margin on each side.
    const std::vector<std::string> lines = CSceneArt::Wrap(line, page.text, CE::PAGE_W - 40);
    int y = 26;
    for (const std::string& l : lines) {
        line.Draw(p, 20, y, l, C(250, 250, 250));
        y += line.Height() + 4;
    }
    p.Outline(C(5, 5, 10));
    CSceneArt::Mark(p, CE::PAGE_W - 4, CE::PAGE_H - 9, MarkOf(anim, seq), C(62, 70, 118));
    return b.AddImage(p, CE::PAGE_W / 2, CE::PAGE_H / 2);
}

}  // namespace

std::vector<uint8_t> CEventSprites::Build()
{
    CSprBuilder b;
    CGlyphPainter big(44, true), small(20, true), name(18, true), line(22, false);
    b.anims.resize(ANIMS);
    for (uint16_t a = 0; a < ANIMS; ++a)
        b.anims[a].name = "Event" + std::to_string(a);

    std::vector<int> in, out;
    // Banner A grows over its 6 frames; integer division gives heights 13, 26, 40, 53, 66 and 80.
    for (int f = 1; f <= BANNER_A_FRAMES; ++f)
        in.push_back(Bar(b, BAR_H * f / BANNER_A_FRAMES));
    // Banner B shrinks from 70 to 0 in steps of 10 over its 8 frames.
    for (int f = BANNER_B_FRAMES - 1; f >= 0; --f)
        out.push_back(Bar(b, BAR_H * f / BANNER_B_FRAMES));
    b.anims[ANIM_BANNER_A] = {"BannerA", {CSceneArt::SeqOf(in)}};
    b.anims[ANIM_BANNER_B] = {"BannerB", {CSceneArt::SeqOf(out, 1)}};

    b.anims[ANIM_FRAME].name = "Frame";
    for (int s = 0; s < CEventStory::SPEAKERS; ++s)
        b.anims[ANIM_FRAME].seqs.push_back(CSceneArt::SeqOf({Frame(b, s)}));

    for (const CEventStory::Stage& st : CEventStory::Stages()) {
        CSprBuilder::Anim& a = b.anims[st.anim];
        a.seqs.push_back(CSceneArt::SeqOf({Title(b, big, small, st)}));
        // Pages are numbered on from 1 across opening and closing together, which matches their
        // index in a.seqs while the title is the only sequence before them, so each mark names the
        // sequence it sits in.
        int seq = 1;
        for (const auto* pages : {&st.opening, &st.closing})
            for (const CEventStory::Page& page : *pages) {
                a.seqs.push_back(CSceneArt::SeqOf({PageImage(b, name, line, page, st.anim, seq)}));
                ++seq;
            }
    }
    return b.Build();
}
