/*
 * Paints the loading, title and options sprite files in code and packs each one with a
 * CSprBuilder. Images are added first; the returned indices are grouped into sequences and
 * animations, and Build turns the builder into file bytes. Backgrounds come from StreetScene, the
 * title logo from Logo, text rows from Label, and the two heroes from Figure, which enlarges their
 * looks and can mirror them. The order of the push_back calls on b.anims fixes each animation's
 * number in the file, so reordering them renumbers what the scenes play.
 */
#include "tools/lib/sprites/CFrontEndSprites.h"

#include <algorithm>

#include "entities/EntityTypes.h"
#include "sprites/ActionName.h"
#include "tools/lib/art/CFigurePainter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/CStreetPainter.h"
#include "tools/lib/art/CTextPainter.h"
#include "tools/lib/sprites/CFigurePoser.h"
#include "tools/lib/sprites/CFigureStyles.h"

namespace {

using P = CRlePicture;
using Rgb = uint16_t;
Rgb C(int r, int g, int b) { return P::Rgb(r, g, b); }
const Rgb kInk = P::Rgb(20, 14, 18);

// Wraps one image into a frame with an optional level and vertical offset, for sequences that vary
// those per frame.
CSprBuilder::Frame FrameOf(int image, uint8_t level = 0, int16_t y = 0)
{
    CSprBuilder::Frame f;
    f.pieces.push_back({static_cast<int16_t>(image), level});
    f.y = y;
    return f;
}

CSprBuilder::Seq SeqOf(const std::vector<int>& images, int16_t delay = 0)
{
    return CSprBuilder::ImageSeq(images, delay);
}

void Over(P& dst, const P& src, int ox, int oy) { dst.Paste(src, ox, oy); }

// A street at night seen from the road, darkened towards the edges.
P StreetScene(int chapter, int cameraX, int darken)
{
    const SStreetTheme t = CStreetPainter::ThemeOf(chapter);
    P p(640, 480);
    Over(p, CStreetPainter::Sky(t, 640, 3), 0, 0);
    Over(p, CStreetPainter::Clouds(t, 640, 3), 0, 0);
    Over(p, CStreetPainter::Skyline(t, 640, 3), 0, 0);
    const P street = CStreetPainter::Street(t, 1280, 3);
    // The street is painted twice the screen's width, so cameraX chooses which 640-pixel slice
    // shows. It is also shifted up by 32 rows.
    Over(p, street, -cameraX, -32);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int dx = x - 320, dy = y - 260;
            // The distance is measured from (320, 260), with vertical distance counted double, so
            // the dark rim grows faster up and down. At the corner (0, 0) it is (102400 + 2 ×
            // 67600) / 700 = 339, capped to 256; with darken 110 the weight 281 is then capped to
            // 230, while the point (320, 260) itself gets 0.
            const int v = std::min(256, (dx * dx + dy * dy * 2) / 700);
            p.Set(x, y, P::Mix(p.At(x, y), C(0, 0, 10), std::min(230, v * darken / 100)));
        }
    return p;
}

// One of the heroes, big, in a pose; facing right when mirrored.
int Figure(CSprBuilder& b, uint32_t hero, const SFigurePose& pose, bool mirrored)
{
    SFigureStyle s = CFigureStyles::For(hero);
    // Every hero is drawn at height 150, whatever its own style gives.
    s.height = 150;
    CFigurePainter::SFrame f = CFigurePainter::Paint(s, pose);
    if (!mirrored)
        return b.AddImage(f.picture, static_cast<int16_t>(f.hotX), static_cast<int16_t>(f.hotY));
    // Mirroring copies only opaque pixels, to column width − 1 − x, and mirrors the hot spot the
    // same way. A 60-wide frame with hotX 20 gets hotX 39.
    P m(f.picture.Width(), f.picture.Height());
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x)
            if (f.picture.Opaque(x, y))
                m.Set(m.Width() - 1 - x, y, f.picture.At(x, y));
    return b.AddImage(m, static_cast<int16_t>(m.Width() - 1 - f.hotX), static_cast<int16_t>(f.hotY));
}

// A line of text centred on its drawing point.
int Label(CSprBuilder& b, CTextPainter& font, const std::string& text, Rgb top, Rgb bottom, Rgb outline, Rgb bar = 0,
          bool framed = false, int padding = 12)
{
    P t = font.Picture(text, top, bottom, outline, 4, 2);
    // A bar colour of 0 means no plate. Otherwise the text sits on a gradient plate that is
    // padding pixels wider on each side and 4 rows taller, at offset (padding, 2).
    if (bar != 0) {
        P p(t.Width() + 2 * padding, t.Height() + 4);
        p.FillGradient(0, 0, p.Width(), p.Height(), P::Mix(bar, C(255, 255, 255), 50), P::Shade(bar, 6, 10));
        if (framed)
            p.FrameRect(0, 0, p.Width(), p.Height(), C(255, 240, 200));
        Over(p, t, padding, 2);
        t = p;
    }
    return b.AddImage(t, static_cast<int16_t>(t.Width() / 2), static_cast<int16_t>(t.Height() / 2));
}

P Logo(CTextPainter& big, CTextPainter& sub)
{
    P word = big.Picture("TAVU", C(255, 240, 150), C(230, 120, 30), C(120, 20, 20), 6, 4);
    P p(word.Width() + 40, word.Height() + sub.Height() + 20);
    // A slash of red behind the letters.
    for (int k = 0; k < 18; ++k)
        p.FillRect(10 + k * 2, word.Height() / 2 - 10 + k, p.Width() - 30, 3,
                   P::Mix(C(160, 20, 30), C(90, 0, 10), k * 14));
    Over(p, word, 20, 0);
    const P s = sub.Picture("거리의 전설", C(255, 255, 255), C(200, 200, 220), kInk, 3, 2);
    Over(p, s, (p.Width() - s.Width()) / 2, word.Height() + 2);
    return p;
}

}  // namespace

std::vector<uint8_t> CFrontEndSprites::Loading()
{
    CSprBuilder b;
    P p = StreetScene(3, 200, 110);
    CTextPainter big(96), small(26);
    const P logo = Logo(big, small);
    Over(p, logo, 320 - logo.Width() / 2, 70);
    const P text = small.Picture("LOADING...  불러오는 중", C(255, 230, 140), C(240, 170, 60), kInk, 3, 2);
    Over(p, text, 320 - text.Width() / 2, 400);
    const int img = b.AddImage(p, 320, 240);
    b.anims.push_back({"Loading", {SeqOf({img})}});
    return b.Build();
}

std::vector<uint8_t> CFrontEndSprites::Main()
{
    CSprBuilder b;
    const int back = b.AddImage(StreetScene(7, 100, 90), 320, 240);
    b.anims.push_back({"Back", {SeqOf({back})}});

    // The title drops in and settles on its last frame.
    CTextPainter big(104), sub(28);
    const P logo = Logo(big, sub);
    const int logoImg = b.AddImage(logo, static_cast<int16_t>(logo.Width() / 2), 220);
    CSprBuilder::Seq title;
    title.delay = 1;
    // left counts down from TITLE_FRAMES − 1 to 0, so the level falls from 28 to 0. The logo moves
    // from −294 rows (7² × 6) to rest at 0 on the last frame, each step shorter than the one
    // before (78 rows first, 6 last).
    for (int f = 0; f < TITLE_FRAMES; ++f) {
        const int left = TITLE_FRAMES - 1 - f;
        title.frames.push_back(
            FrameOf(logoImg, static_cast<uint8_t>(left * 4), static_cast<int16_t>(-left * left * 6)));
    }
    b.anims.push_back({"Title", {title}});

    CTextPainter menu(30);
    const char* items[4] = {"1 PLAYER", "2 PLAYERS", "OPTIONS", "QUIT"};
    // Each item is one sequence of three images, so the scene shows normal, selected or confirmed
    // by frame. Only the confirmed image gets a frame line.
    for (const char* item : items) {
        const int normal = Label(b, menu, item, C(200, 205, 225), C(140, 150, 180), kInk);
        const int selected = Label(b, menu, item, C(255, 250, 170), C(250, 190, 60), kInk, C(70, 60, 130));
        const int confirmed = Label(b, menu, item, C(255, 255, 255), C(255, 230, 200), kInk, C(200, 50, 40), true);
        b.anims.push_back({item, {SeqOf({normal, selected, confirmed})}});
    }

    // The figures: Brask on the left facing right, Velmaron on the right.
    using FP = CFigurePoser;
    auto pose = [](int action, int seq, int f, int frames, int style) {
        return FP::Pose(action, seq, f, frames, style, false);
    };
    // The four reactions alternate between the heroes, Brask for even r. Only Brask is mirrored,
    // so it faces right.
    for (int r = 0; r < 4; ++r) {
        const uint32_t hero = r % 2 == 0 ? ETT_BRASK : ETT_VELMARON;
        std::vector<int> frames;
        for (int f = 0; f < REACTION_FRAMES; ++f) {
            SFigurePose p;
            switch (r) {
            case 0:  // a one-two and an uppercut
                // Frames 0–2 play sequence 0 frames 0–2, frames 3–4 play sequence 1 frames 1–2,
                // and frames 5–7 play sequence 5 frames 0–2.
                p = pose(ACT_AttackN1,
                         f < 3   ? 0
                         : f < 5 ? 1
                                 : 5,
                         f < 3   ? f
                         : f < 5 ? f - 3 + 1
                                 : f - 5,
                         3, FP::STYLE_BRAWLER);
                break;
            case 1:  // a high kick
                // Gives pose frame 0 for f 0–1, frame 1 for f 2–5 and frame 2 for f 6–7.
                p = pose(ACT_AttackN1, 4, std::min(f, 2) == 2 && f > 5 ? 2 : std::min(f / 2, 1), 3, FP::STYLE_KICKER);
                break;
            case 2:  // a victory fist
                p = pose(ACT_Victory, 0, f, 4, FP::STYLE_BRAWLER);
                break;
            default:  // guard, then a nod
                // The first four frames hold the guard pose; the rest pass f from 4 to 7 into the
                // standing pose.
                p = f < 4 ? pose(ACT_Guard, 0, 0, 2, FP::STYLE_KICKER) : pose(ACT_Stand, 0, f, 4, FP::STYLE_KICKER);
                break;
            }
            frames.push_back(Figure(b, hero, p, hero == ETT_BRASK));
        }
        b.anims.push_back({"Reaction", {SeqOf(frames, 1)}});
    }
    for (uint32_t hero = ETT_FIRST_HERO; hero <= ETT_LAST_HERO; ++hero) {
        std::vector<int> frames;
        for (int f = 0; f < 4; ++f)
            frames.push_back(Figure(b, hero, pose(ACT_Stand, 0, f, 4, FP::STYLE_BRAWLER), hero == ETT_BRASK));
        b.anims.push_back({"Idle", {SeqOf(frames, 2)}});
    }

    // The flash: a bright bar that widens and fades over the chosen item.
    CSprBuilder::Seq flash;
    flash.delay = 1;
    for (int f = 0; f < FLASH_FRAMES; ++f) {
        // Each frame grows by 24 × 4 pixels from 240 × 44. The first is filled solid; later ones
        // keep only a 6-pixel border.
        const int w = 240 + f * 24, h = 44 + f * 4;
        P p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
                if (edge < 6 || f == 0)
                    p.Set(x, y, P::Mix(C(255, 255, 255), C(255, 200, 80), edge * 40));
            }
        const int img = b.AddImage(p, static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2));
        // The level rises 4, 9, 14, 19, 24, 29 and is capped at 30.
        flash.frames.push_back(FrameOf(img, static_cast<uint8_t>(std::min(30, 4 + f * 5))));
    }
    b.anims.push_back({"Flash", {flash}});
    return b.Build();
}

std::vector<uint8_t> CFrontEndSprites::Option()
{
    CSprBuilder b;
    P back = StreetScene(4, 400, 100);
    // A panel behind the rows.
    for (int y = 100; y < 450; ++y)
        for (int x = 40; x < 600; ++x)
            back.Set(x, y, P::Mix(back.At(x, y), C(10, 20, 30), 170));
    // Outlines the area just darkened: 560 by 350 from (40, 100).
    back.FrameRect(40, 100, 560, 350, C(200, 190, 150));
    CTextPainter head(40);
    const P title = head.Picture("OPTIONS  설정", C(255, 240, 170), C(240, 170, 60), kInk, 3, 2);
    Over(back, title, 320 - title.Width() / 2, 40);
    const int bi = b.AddImage(back, 320, 240);
    b.anims.push_back({"Back", {SeqOf({bi})}});

    // Each picture is a pair of sequences: normal, then current.  The
    // first text of a row is its label; the difficulty choices sit close
    // together and are written smaller.
    CTextPainter label(24), choice(22), tight(14);
    // Each text yields two sequences, normal then current, so text i sits at sequences 2i and 2i +
    // 1. The Music row, for example, puts MUSIC at 0–1, ON at 2–3 and OFF at 4–5; repeated texts
    // such as KEYS get their own images.
    auto pairs = [&](std::vector<const char*> texts, CTextPainter& choices) {
        std::vector<CSprBuilder::Seq> seqs;
        for (size_t i = 0; i < texts.size(); ++i) {
            CTextPainter& f = i == 0 ? label : choices;
            // The tight padding is chosen by which font object is in use, not by its size. The
            // normal label has no bar, so the padding only shapes the current one.
            const int pad = &f == &tight ? 2 : 12;
            seqs.push_back(SeqOf({Label(b, f, texts[i], C(175, 200, 180), C(120, 150, 130), kInk)}));
            seqs.push_back(
                SeqOf({Label(b, f, texts[i], C(255, 250, 160), C(250, 190, 60), kInk, C(60, 110, 70), false, pad)}));
        }
        return seqs;
    };
    b.anims.push_back({"Difficulty", pairs({"DIFFICULTY", "EASY", "NORMAL", "HARD"}, tight)});
    b.anims.push_back({"Music", pairs({"MUSIC", "ON", "OFF"}, choice)});
    b.anims.push_back({"Effects", pairs({"EFFECTS", "ON", "OFF"}, choice)});
    b.anims.push_back({"Input", pairs({"CONTROLS", "1P", "KEYS", "PAD", "2P", "KEYS", "PAD"}, choice)});
    b.anims.push_back({"Exit", pairs({"EXIT"}, choice)});
    return b.Build();
}
