/*
 * Builds the hero-select and chapter-select sprite files. Panels and buttons are drawn on full
 * 640x480 pictures anchored at (320,240) at their place on screen, so the scene can draw them all
 * at one point over the background. Markers, rings and the confirm band are small images anchored
 * near their own middle. Each hero gets an animation of five panel states, each chapter an
 * animation with an unselected and a selected frame, and the cursor a sequence that closes in on a
 * button and another that flashes.
 */
#include "tools/lib/sprites/CSelectSprites.h"

#include <string>

#include "tools/lib/art/CEventStory.h"
#include "tools/lib/art/CGlyphPainter.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/sprites/CSceneArt.h"

namespace {

uint16_t C(int r, int g, int b) { return CRlePicture::Rgb(r, g, b); }

// Copies only opaque pixels, so the portrait's transparent surround leaves the panel showing.
void Paste(CRlePicture& to, const CRlePicture& from, int left, int top)
{
    for (int y = 0; y < from.Height(); ++y)
        for (int x = 0; x < from.Width(); ++x)
            if (from.Opaque(x, y))
                to.Set(left + x, top + y, from.At(x, y));
}

// --- hero select -----------------------------------------------------------

struct SHero {
    int speaker;
    const char* name;
    const char* line1;
    const char* line2;
    int left;  // the panel's left edge
};

const SHero kHeroes[2] = {
    {CEventStory::BRASK, "브라스크", "주먹 하나로 항구를 지켜 온", "거리의 싸움꾼", 24},
    {CEventStory::VELMARON, "벨마론", "빠른 발차기와 냉정한 머리의", "떠돌이 무술가", 340},
};

// Both panels share this width, top and height; only their left edges differ (24 and 340).
constexpr int PANEL_W = 276, PANEL_TOP = 70, PANEL_H = 300;

// Panel states: 0 chosen, 1 chosen and confirmed, 2 the second player's,
// 3 the second player's confirmed, 4 not chosen.
int HeroPanel(CSprBuilder& b, CGlyphPainter& big, CGlyphPainter& text, const SHero& h, int state)
{
    CRlePicture p(640, 480);
    // Indexed by state, so state must be 0-4.
    static const uint16_t kFill[5] = {C(120, 40, 30), C(200, 90, 30), C(30, 50, 120), C(40, 100, 200), C(50, 50, 56)};
    static const uint16_t kEdge[5] = {C(255, 220, 120), C(255, 255, 200), C(140, 190, 255), C(220, 240, 255),
                                      C(110, 110, 110)};
    CSceneArt::Panel(p, h.left, PANEL_TOP, PANEL_W, PANEL_H, kFill[state], kEdge[state]);
    const CRlePicture face = CSceneArt::Face(h.speaker, 120);
    // A 120-pixel face starting 60 left of the panel's centre column, 16 rows below its top.
    Paste(p, face, h.left + PANEL_W / 2 - 60, PANEL_TOP + 16);
    const int cx = h.left + PANEL_W / 2;
    const uint16_t ink = state == 4 ? C(150, 150, 150) : C(255, 255, 255);
    big.DrawCentred(p, cx, PANEL_TOP + 170, h.name, ink);
    text.DrawCentred(p, cx, PANEL_TOP + 214, h.line1, ink);
    text.DrawCentred(p, cx, PANEL_TOP + 238, h.line2, ink);
    // State 4 has an empty tag, so nothing is drawn for it.
    static const char* const kState[5] = {"1P", "1P  결정!", "2P", "2P  결정!", ""};
    if (kState[state][0] != 0)
        text.DrawCentred(p, cx, PANEL_TOP + PANEL_H - 24, kState[state], C(255, 230, 120));
    return b.AddImage(p, 320, 240);
}

// A marker: a tag pointing down at the panel, red on the left, blue on the
// right, brighter once confirmed.
int Marker(CSprBuilder& b, CGlyphPainter& text, int side, bool confirmed)
{
    CRlePicture p(80, 44);
    const uint16_t fill =
        side == 0 ? (confirmed ? C(255, 90, 60) : C(150, 40, 30)) : (confirmed ? C(80, 150, 255) : C(30, 60, 150));
    CSceneArt::Panel(p, 2, 0, 76, 30, fill, C(255, 255, 255));
    // The pointer under the tag narrows by 2 per row, from 20 pixels at row 30 to 2 at row 39,
    // centred on column 40.
    for (int i = 0; i < 10; ++i)
        p.FillRect(30 + i, 30 + i, 20 - 2 * i, 1, fill);
    text.DrawCentred(p, 40, 15, confirmed ? "결정" : "선택", C(255, 255, 255));
    p.Outline(C(10, 10, 10));
    return b.AddImage(p, 40, 22);
}

// --- chapter select --------------------------------------------------------

const char* const kChapterNames[CSelectSprites::CHAPTERS] = {"항구",   "시장", "공장", "강변", "지하철",
                                                             "구시가", "시청", "복수", "결전"};

// Five buttons per row, 102 apart from x = 124; row 0 is centred at y = 191 and row 1 at 361, so c
// = 6 sits at (226, 361).
int ButtonX(int c) { return 124 + 102 * (c % 5); }
int ButtonY(int c) { return 191 + 170 * (c / 5); }

int Button(CSprBuilder& b, CGlyphPainter& big, CGlyphPainter& text, int c, bool selected)
{
    using CS = CSelectSprites;
    CRlePicture p(640, 480);
    const int left = ButtonX(c) - CS::BUTTON_W / 2, top = ButtonY(c) - CS::BUTTON_H / 2;
    const uint16_t fill = selected ? C(210, 120, 40) : C(60, 50, 90);
    CSceneArt::Panel(p, left, top, CS::BUTTON_W, CS::BUTTON_H, fill, selected ? C(255, 250, 200) : C(150, 140, 190));
    big.DrawCentred(p, ButtonX(c), top + 48, std::to_string(c + 1), C(255, 255, 255));
    text.DrawCentred(p, ButtonX(c), top + 92, "제" + std::to_string(c + 1) + "장", C(255, 230, 160));
    text.DrawCentred(p, ButtonX(c), top + 118, kChapterNames[c], C(255, 255, 255));
    return b.AddImage(p, 320, 240);
}

// A ring around a button, inset by grow pixels beyond its edge.
int Ring(CSprBuilder& b, int grow, uint16_t colour)
{
    using CS = CSelectSprites;
    // Four 1-pixel frames, dark at the outside and inside with colour between, around an area grow
    // pixels wider than the button on each side; the centre anchor puts the ring over the button's
    // centre.
    const int w = CS::BUTTON_W + 2 * grow + 8, h = CS::BUTTON_H + 2 * grow + 8;
    CRlePicture p(w, h);
    for (int k = 0; k < 4; ++k)
        p.FrameRect(k, k, w - 2 * k, h - 2 * k, k == 0 || k == 3 ? C(20, 20, 20) : colour);
    return b.AddImage(p, static_cast<int16_t>(w / 2), static_cast<int16_t>(h / 2));
}

int Confirm(CSprBuilder& b, CGlyphPainter& big, int frame)
{
    // The band grows 20 rows per frame from 30, and only the last frame carries the text.
    const int h = 30 + 20 * frame;
    CRlePicture p(640, h);
    CSceneArt::Gradient(p, C(120, 30, 20), C(60, 10, 10));
    p.FillRect(0, 0, 640, 2, C(255, 220, 120));
    p.FillRect(0, h - 2, 640, 2, C(255, 220, 120));
    if (frame == CSelectSprites::CONFIRM_FRAMES - 1)
        big.DrawCentred(p, 320, h / 2, "출발!", C(255, 250, 230));
    return b.AddImage(p, 320, static_cast<int16_t>(h / 2));
}

}  // namespace

std::vector<uint8_t> CSelectSprites::Select()
{
    CSprBuilder b;
    CGlyphPainter title(40, true), big(30, true), text(18, false), tag(16, true);
    CRlePicture back(640, 480);
    CSceneArt::Gradient(back, C(30, 20, 50), C(90, 30, 30));
    title.DrawCentred(back, 320, 34, "캐릭터 선택", C(255, 230, 150));
    b.anims.push_back({"Back", {CSceneArt::SeqOf({b.AddImage(back, 320, 240)})}});
    // One animation per hero, in kHeroes order, each with five sequences indexed by panel state.
    for (const SHero& h : kHeroes) {
        CSprBuilder::Anim a{"Panel", {}};
        for (int s = 0; s < 5; ++s)
            a.seqs.push_back(CSceneArt::SeqOf({HeroPanel(b, big, text, h, s)}));
        b.anims.push_back(a);
    }
    CSprBuilder::Anim markers{"Marker", {}};
    // Sequence order is side*2 + confirmed: 0 left, 1 left confirmed, 2 right, 3 right confirmed.
    for (int side = 0; side < 2; ++side)
        for (bool confirmed : {false, true})
            markers.seqs.push_back(CSceneArt::SeqOf({Marker(b, tag, side, confirmed)}));
    b.anims.push_back(markers);
    return b.Build();
}

std::vector<uint8_t> CSelectSprites::SaveMenu()
{
    CSprBuilder b;
    CGlyphPainter title(40, true), big(40, true), text(18, true), help(16, false);
    CRlePicture back(640, 480);
    CSceneArt::Gradient(back, C(15, 25, 60), C(20, 60, 70));
    title.DrawCentred(back, 320, 44, "챕터 선택", C(255, 230, 150));
    help.DrawCentred(back, 320, 460, "좌우로 고르고 공격 키로 결정", C(200, 210, 230));
    b.anims.push_back({"Back", {CSceneArt::SeqOf({b.AddImage(back, 320, 240)})}});
    // Animations 1 to CHAPTERS, one per chapter; frame 0 is the plain button and frame 1 the
    // selected one.
    for (int c = 0; c < CHAPTERS; ++c)
        b.anims.push_back({"Chapter" + std::to_string(c + 1),
                           {CSceneArt::SeqOf({Button(b, big, text, c, false), Button(b, big, text, c, true)})}});

    CSprBuilder::Anim cursor{"Cursor", {}};
    std::vector<int> closing, flash;
    for (int f = 0; f < CURSOR_FRAMES; ++f)
        closing.push_back(Ring(b, 4 * (CURSOR_FRAMES - 1 - f), C(255, 220, 90)));
    for (int f = 0; f < FLASH_FRAMES; ++f)
        flash.push_back(Ring(b, f % 2, f % 2 ? C(255, 255, 255) : C(255, 120, 60)));
    cursor.seqs.push_back(CSceneArt::SeqOf(closing));
    cursor.seqs.push_back(CSceneArt::SeqOf(flash, 1));
    b.anims.push_back(cursor);

    std::vector<int> confirm;
    for (int f = 0; f < CONFIRM_FRAMES; ++f)
        confirm.push_back(Confirm(b, big, f));
    b.anims.push_back({"Confirm", {CSceneArt::SeqOf(confirm, 1)}});
    return b.Build();
}
