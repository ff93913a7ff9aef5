/*
 * Builds the ranking and game-over sprite files with a CSprBuilder. Each picture is added as an
 * image with its anchor, wrapped in a one-frame sequence by CSceneArt::SeqOf, and grouped into
 * named animations, so animation and sequence indices follow push order. Ranking tiles are 24x34
 * rounded cards, one per letter, digit or symbol, in warm colours for new results and cool ones
 * for old. Hero faces are cut from CPortraitPainter portraits into round badges and are used by
 * both the ranking and the game-over pictures.
 */
#include "tools/lib/sprites/CRankingSprites.h"

#include <cstring>
#include <string>

#include "entities/EntityTypes.h"
#include "tools/lib/art/CGlyphPainter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/sprites/CPortraitPainter.h"
#include "tools/lib/sprites/CSceneArt.h"

namespace {

using Rgb = uint16_t;
Rgb C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

// A character on a rounded tile, centred on the drawing point.
int Tile(CSprBuilder& b, CGlyphPainter& font, const std::string& text, Rgb ink, Rgb face, Rgb edge)
{
    constexpr int W = 24, H = 34;
    CRlePicture p(W, H);
    // The two overlapping rectangles leave only the four corner pixels transparent, which rounds
    // the tile.
    p.FillRect(1, 0, W - 2, H, face);
    p.FillRect(0, 1, W, H - 2, face);
    for (int y = 0; y < H; ++y)  // lighter top, darker bottom
        for (int x = 0; x < W; ++x)
            if (p.Opaque(x, y))
                p.Set(x, y, CRlePicture::Shade(face, 24 - y / 3, 20));
    p.FrameRect(1, 1, W - 2, H - 2, edge);
    font.DrawCentred(p, W / 2, H / 2 + 1, text, ink);
    // Anchored at the centre (12,17), and the returned image index goes into the caller's
    // sequence.
    return b.AddImage(p, W / 2, H / 2);
}

// One animation of tiles, one sequence per text.
CSprBuilder::Anim Tiles(CSprBuilder& b, CGlyphPainter& font, const char* name, const std::vector<std::string>& texts,
                        Rgb ink, Rgb face, Rgb edge)
{
    CSprBuilder::Anim a{name, {}};
    for (const std::string& t : texts)
        a.seqs.push_back(CSceneArt::SeqOf({Tile(b, font, t, ink, face, edge)}));
    return a;
}

std::vector<std::string> Letters()
{
    std::vector<std::string> v;
    for (char c = 'A'; c <= 'Z'; ++c)
        v.emplace_back(1, c);
    return v;
}
std::vector<std::string> Digits()
{
    std::vector<std::string> v;
    for (char c = '0'; c <= '9'; ++c)
        v.emplace_back(1, c);
    return v;
}
std::vector<std::string> Symbols()
{
    std::vector<std::string> v;
    // One sequence per SYMBOLS character up to its terminating zero: 27 here, so sequences 0-26,
    // with '-' at 15.
    for (const char* s = CRankingSprites::SYMBOLS; *s != 0; ++s)
        v.emplace_back(1, *s);
    return v;
}

// A hero's face in a round badge of radius r centred in a (2r+2)-square
// picture: hero 0 on red, hero 1 on blue, cut from the hero's own figure.
CRlePicture Face(int hero, int r)
{
    // s is the picture side and c its centre: r = 20 gives a 42-pixel picture centred at 21,
    // matching the blank badge and the (21,21) anchor.
    const int s = 2 * r + 2, c = r + 1;
    CRlePicture p(s, s);
    const Rgb badge = hero == 0 ? C(150, 40, 40) : C(40, 70, 160);
    p.FillEllipse(c, c, r, r, badge);
    p.FillEllipse(c, c, r - 2, r - 2, CRlePicture::Shade(badge, 3, 2));
    // The portrait is cut at the full side s, then clipped below to the disc of radius r-2, so a
    // rim of badge colour stays around the face.
    const CRlePicture head = CPortraitPainter::HeadAndShoulders(static_cast<uint32_t>(ETT_FIRST_HERO + hero), s);
    // Squared radius, compared with squared distances so no square root is needed.
    const int inner = (r - 2) * (r - 2);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (head.Opaque(x, y) && (x - c) * (x - c) + (y - c) * (y - c) <= inner)
                p.Set(x, y, head.At(x, y));
    p.Outline(C(10, 10, 10));
    return p;
}

// The name-entry marker of player n: an arrow pointing at the name, short
// enough to stay clear of the score.
int Marker(CSprBuilder& b, CGlyphPainter& font, int n)
{
    CRlePicture p(34, 24);
    const Rgb fill = n == 0 ? C(240, 80, 60) : C(70, 140, 250);
    // Arrow head: column x gets a run of 2x+1 pixels centred on row 12, widening from the tip at
    // x=0 to 19 pixels at x=9; the body then fills columns 10-33, rows 5-19.
    for (int x = 0; x < 10; ++x)
        p.FillRect(x, 12 - x, 1, 2 * x + 1, fill);
    p.FillRect(10, 5, 24, 15, fill);
    font.DrawCentred(p, 22, 12, std::to_string(n + 1) + "P", C(255, 255, 255));
    p.Outline(C(10, 10, 10));
    // The anchor sits on the centre row, near the tip, so the arrow points at the drawing point.
    return b.AddImage(p, 2, 12);
}

}  // namespace

std::vector<uint8_t> CRankingSprites::Ranking()
{
    CSprBuilder b;
    CGlyphPainter title(52, true), small(16, true), tiny(13, true), tile(24, true);

    CRlePicture back(640, 480);
    CSceneArt::Gradient(back, C(14, 18, 60), C(50, 16, 70));
    title.DrawCentred(back, 320, 62, "RANKING", C(255, 214, 90));
    small.DrawCentred(back, 320, 104, "명예의 전당", C(220, 200, 240));
    const Rgb head = C(170, 180, 230);
    small.DrawCentred(back, 55, 138, "RANK", head);
    small.DrawCentred(back, 188, 138, "NAME", head);
    small.DrawCentred(back, 385, 138, "SCORE", head);
    small.DrawCentred(back, 555, 138, "STAGE", head);
    // A soft panel behind each of the six rows.
    for (int r = 0; r < 6; ++r) {
        // Row centres are 52 pixels apart from 171 (171, 223, ... 431); each panel covers 45 rows
        // and columns 24-615.
        const int y = 171 + 52 * r;
        for (int yy = y - 22; yy <= y + 22; ++yy)
            for (int x = 24; x < 616; ++x) {
                // Skips pixels within 3 rows of the top or bottom and within 3 columns of either
                // side, which cuts the panel's corners.
                const bool corner = (yy - y + 22 < 3 || y + 22 - yy < 3) && (x < 27 || x > 612);
                if (!corner)
                    back.Set(x, yy, CGlyphPainter::Mix(back.At(x, yy), C(120, 120, 200), 40));
            }
    }
    // Animation 0; the pushes after it fix indices 1-3 for the new tiles, 4 for faces, and 5-7 for
    // the old tiles.
    b.anims.push_back({"Back", {CSceneArt::SeqOf({b.AddImage(back, 320, 240)})}});

    // New results in warm colours, old ones in cool colours.
    const Rgb newInk = C(60, 30, 0), newFace = C(255, 210, 70), newEdge = C(255, 250, 200);
    const Rgb oldInk = C(255, 255, 255), oldFace = C(60, 80, 150), oldEdge = C(130, 150, 220);
    b.anims.push_back(Tiles(b, tile, "NewLetter", Letters(), newInk, newFace, newEdge));
    b.anims.push_back(Tiles(b, tile, "NewDigit", Digits(), newInk, newFace, newEdge));
    b.anims.push_back(Tiles(b, tile, "NewSymbol", Symbols(), newInk, newFace, newEdge));

    // Faces: sequence 0 and 3 an empty badge, 1 and 2 the heroes, 4 and 5 the markers.
    CSprBuilder::Anim faces{"Face", {}};
    CRlePicture blank(42, 42);
    blank.FillEllipse(21, 21, 20, 20, C(60, 60, 80));
    blank.Outline(C(10, 10, 10));
    // One blank image is shared by sequences 0 and 3 rather than being stored twice.
    const int blankImg = b.AddImage(blank, 21, 21);
    faces.seqs.push_back(CSceneArt::SeqOf({blankImg}));
    faces.seqs.push_back(CSceneArt::SeqOf({b.AddImage(Face(0, 20), 21, 21)}));
    faces.seqs.push_back(CSceneArt::SeqOf({b.AddImage(Face(1, 20), 21, 21)}));
    faces.seqs.push_back(CSceneArt::SeqOf({blankImg}));
    faces.seqs.push_back(CSceneArt::SeqOf({Marker(b, tiny, 0)}));
    faces.seqs.push_back(CSceneArt::SeqOf({Marker(b, tiny, 1)}));
    b.anims.push_back(faces);

    b.anims.push_back(Tiles(b, tile, "OldLetter", Letters(), oldInk, oldFace, oldEdge));
    b.anims.push_back(Tiles(b, tile, "OldDigit", Digits(), oldInk, oldFace, oldEdge));
    b.anims.push_back(Tiles(b, tile, "OldSymbol", Symbols(), oldInk, oldFace, oldEdge));
    return b.Build();
}

std::vector<uint8_t> CRankingSprites::GameOver()
{
    // One full-screen frame each: the scene shows only the first frame.
    CSprBuilder b;
    CGlyphPainter big(84, true), line(24, false);
    const char* names[3] = {"Hero1", "Hero2", "Both"};
    for (int a = 0; a < 3; ++a) {
        CRlePicture p(640, 480);
        CSceneArt::Gradient(p, C(70, 8, 8), C(8, 0, 0));
        // The dark copy, drawn first 2 pixels right and down, shows as a shadow under the bright
        // text.
        big.DrawCentred(p, 322, 182, "GAME OVER", C(20, 0, 0));
        big.DrawCentred(p, 320, 180, "GAME OVER", C(255, 96, 64));
        // The face of the hero, or both faces.
        for (int h = 0; h < 2; ++h) {
            // For a = 0 or 1 only hero a is drawn; a = 2 draws both.
            if (a < 2 && h != a)
                continue;
            const CRlePicture face = Face(h, 40);
            // A Face(h, 40) picture is 82 pixels wide: a single face from 279 spans 279-360, about
            // the screen centre, and the pair from 219 and 339 are centred at 260 and 380.
            const int left = a < 2 ? 279 : 219 + 120 * h;
            for (int y = 0; y < face.Height(); ++y)
                for (int x = 0; x < face.Width(); ++x)
                    if (face.Opaque(x, y))
                        p.Set(left + x, 259 + y, face.At(x, y));
        }
        line.DrawCentred(p, 320, 400, "다시 도전하세요", C(230, 200, 200));
        b.anims.push_back({names[a], {CSceneArt::SeqOf({b.AddImage(p, 320, 240)})}});
    }
    return b.Build();
}
