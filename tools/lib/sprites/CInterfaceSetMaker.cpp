#include "tools/lib/sprites/CInterfaceSetMaker.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "entities/EntityTypes.h"
#include "tools/lib/art/CRlePicture.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/CTextPainter.h"
#include "tools/lib/sprites/CPortraitPainter.h"
#include "tools/lib/sprites/CStageMapMaker.h"

namespace {

using P = CRlePicture;
uint16_t C(int r, int g, int b) { return P::Rgb(r, g, b); }
const uint16_t kInk = P::Rgb(16, 12, 20);
const uint16_t kFrame = P::Rgb(210, 190, 130);

CSprBuilder::Seq One(int image) { return CSprBuilder::ImageSeq({image}); }
CSprBuilder::Seq Many(const std::vector<int>& images, int16_t delay) { return CSprBuilder::ImageSeq(images, delay); }

int Centred(CSprBuilder& b, const P& p)
{
    return b.AddImage(p, static_cast<int16_t>(p.Width() / 2), static_cast<int16_t>(p.Height() / 2));
}

// A one-pixel column of a bar, its top at the drawing point.
int Column(CSprBuilder& b, uint16_t c, int rows)
{
    P p(1, rows);
    p.FillRect(0, 0, 1, rows, c);
    return b.AddImage(p, 0, 0);
}

// A dark panel with a gold frame.
void Panel(P& p, int x, int y, int w, int h)
{
    p.FillGradient(x, y, w, h, C(40, 44, 70), C(14, 14, 28));
    p.FrameRect(x, y, w, h, kFrame);
    p.FrameRect(x + 1, y + 1, w - 2, h - 2, P::Shade(kFrame, 5, 10));
}

// A filled bar as the panel shows it before empty columns cover it.
void Bar(P& p, int left, int top, int columns, int rows, uint16_t hi, uint16_t lo)
{
    p.FillRect(left - 1, top - 1, columns + 2, rows + 2, kInk);
    p.FillGradient(left, top, columns, rows, hi, lo);
}

// A fighter's portrait on its coloured ground, facing right, framed.
P Portrait(uint32_t type, int mood)
{
    P out(52, 52);
    const uint16_t back = mood == 2 ? C(250, 200, 60) : mood == 1 ? C(150, 40, 40) : C(60, 90, 150);
    out.FillGradient(0, 0, 52, 52, P::Mix(back, C(255, 255, 255), 60), P::Shade(back, 5, 10));
    out.Paste(CPortraitPainter::HeadAndShoulders(type, 52, mood), 0, 0);
    out.FrameRect(0, 0, 52, 52, kFrame);
    out.FrameRect(1, 1, 50, 50, kInk);
    return out;
}

int Text(CSprBuilder& b, CTextPainter& f, const std::string& s, uint16_t top, uint16_t bottom)
{
    return Centred(b, f.Picture(s, top, bottom, kInk, 2, 2));
}

// Names.  The interface draws each one 61 or 62 pixels right of the centre
// of the portrait beside it (the player's plate at 103 beside 42, a boss's
// at 129 beside 67 or at 103 beside 42, a struck enemy's at 103 beside 42);
// the widest portrait, the boosted hero's, reaches 28 pixels right of its
// centre.  So a name's picture starts 33 pixels left of its drawing point,
// clear of the portrait however long the name, and has this much room:
// the player's plate up to the lives (x 70 to 145), a boss's name in the
// narrower two-boss gauge (to x 275), a struck enemy's within its panel (to
// x 230).
constexpr int16_t kNameLeft = 33;
constexpr int kPlateRoom = 76;
constexpr int kBossNameRoom = 205;
constexpr int kFoeNameRoom = 160;
constexpr int kNameSize = 16, kNameSizeMin = 10, kNamePad = 2;
// The first line of the boss gauges.
constexpr int kGaugeTop = 418;
static_assert(kGaugeTop > CStageMapMaker::WALK_BOTTOM + 1, "a fighter's feet would touch a boss gauge");

// The type each sequence of a portrait or name animation is made for, in
// the sequences' order (type 0: a sequence no type shows), and a name's
// text.  The interface picks a type's sequence by its row's portrait or
// name; where types share a sequence, the one listed draws it.
struct SShown {
    int type;
    const char* text = nullptr;  // a portrait's: none
};

constexpr SShown kBossFaces[] = {{ETT_PELVADRUN}, {ETT_DRAVIK},     {ETT_TESSALO},       {ETT_TOSKAREL}, {ETT_KORRIN},
                                 {ETT_ORDAVENK},  {ETT_BOSS_BRASK}, {ETT_BOSS_VELMARON}, {ETT_QUEN}};
constexpr SShown kFoeFaces[] = {{ETT_PIPE},    {ETT_JAPAN_A}, {ETT_GANGSTER}, {ETT_BALK_A}, {ETT_JUDO},
                                {ETT_SCAMP_A}, {ETT_KNIFE_A}, {ETT_JUDO_A},   {ETT_FIGHTER}};
constexpr SShown kBossNames[] = {{ETT_ORDAVENK, "ORDAVENK"}, {ETT_PELVADRUN, "PELVADRUN"},    {ETT_DRAVIK, "DRAVIK"},
                                 {ETT_TESSALO, "TESSALO"},   {ETT_TOSKAREL, "TOSKAREL"},      {ETT_KORRIN, "KORRIN"},
                                 {ETT_BOSS_BRASK, "BRASK"},  {ETT_BOSS_VELMARON, "VELMARON"}, {ETT_QUEN, "QUEN"}};
constexpr SShown kMiddleNames[] = {
    {ETT_PIPE, "PIPE"}, {ETT_FIGHTER, "FIGHTER"}, {ETT_JUDO, "JUDO MASTER"}, {ETT_GANGSTER, "GANGSTER"}};
// clang-format off
constexpr SShown kCommonNames[] = {
    {ETT_KNIFE_A, "KNIFE"}, {ETT_BALK_A, "BALK"}, {ETT_JUDO_A, "JUDO"}, {ETT_JAPAN_A, "JAPEN"}, {ETT_SCAMP_A, "SCAMP"},
    {ETT_KNIFE_B, "KNIFE"}, {ETT_BALK_B, "BALK"}, {ETT_JUDO_B, "JUDO"}, {ETT_JAPAN_B, "JAPEN"}, {ETT_SCAMP_B, "SCAMP"},
    {ETT_KNIFE_C, "KNIFE"}, {ETT_BALK_C, "BALK"}, {ETT_JUDO_C, "JUDO"}, {0, "THUG"},           {0, "THUG"},
    {0, "THUG"},            {0, "THUG"},          {ETT_JAPAN_C, "JAPEN"}, {ETT_SCAMP_C, "SCAMP"}};
// clang-format on

// Whether a list's sequences are those the type table gives in `column`
// (a row's portrait or name): each type listed stands at its row's
// sequence and is of the kinds the animation shows, and every type of those
// kinds finds its sequence made for a type.
template <std::size_t N>
consteval bool FollowsTable(const SShown (&list)[N], int SEntityTypeRow::*column, EEntityKind kind,
                            EEntityKind other = EK_NONE)
{
    auto shown = [&](EEntityKind k) { return k == kind || (other != EK_NONE && k == other); };
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i].type == 0)
            continue;
        const SEntityTypeRow* row = EntityTypeRow(list[i].type);
        if (row == nullptr || !shown(row->kind) || row->*column != static_cast<int>(i))
            return false;
    }
    for (const SEntityTypeRow& row : kEntityTypeRows)
        if (shown(row.kind) && (row.*column < 0 || row.*column >= static_cast<int>(N) ||
                                list[static_cast<std::size_t>(row.*column)].type == 0))
            return false;
    return true;
}

static_assert(FollowsTable(kBossFaces, &SEntityTypeRow::portrait, EK_BOSS),
              "the boss portraits are not in the order of the type table's portraits");
static_assert(FollowsTable(kFoeFaces, &SEntityTypeRow::portrait, EK_COMMON, EK_MIDDLE),
              "the struck enemies' portraits are not in the order of the type table's portraits");
static_assert(FollowsTable(kBossNames, &SEntityTypeRow::name, EK_BOSS),
              "the boss names are not in the order of the type table's names");
static_assert(FollowsTable(kMiddleNames, &SEntityTypeRow::name, EK_MIDDLE),
              "the middle enemies' names are not in the order of the type table's names");
static_assert(FollowsTable(kCommonNames, &SEntityTypeRow::name, EK_COMMON),
              "the common thugs' names are not in the order of the type table's names");

template <std::size_t N>
std::vector<const char*> Texts(const SShown (&list)[N])
{
    std::vector<const char*> texts;
    for (const SShown& s : list)
        texts.push_back(s.text);
    return texts;
}

}  // namespace

uint16_t CInterfaceSetMaker::BarEmpty() { return C(40, 16, 24); }
uint16_t CInterfaceSetMaker::BarDamage() { return C(255, 120, 40); }
uint16_t CInterfaceSetMaker::PowerEmpty() { return C(16, 24, 48); }

std::vector<uint8_t> CInterfaceSetMaker::Make()
{
    CSprBuilder b;
    b.header2 = ETT_INTERFACE;
    std::vector<CSprBuilder::Anim> anims(ANIMS);
    CTextPainter small(14), name(kNameSize), digits(16), big(40), menu(26);

    // 0: the status panel (drawn centred at 143, 40): portrait frame, name,
    // lives, score, the life bar (x 66..265, y 48) and the power gauge
    // (x 66..265, y 59) full; empty columns cover them.
    P panel(286, 64);  // covers x 0..285, y 8..71
    Panel(panel, 0, 0, 286, 64);
    Bar(panel, 66, 40, 200, BAR_ROWS, C(120, 250, 90), C(30, 150, 40));
    Bar(panel, 66, 51, 200, POWER_ROWS, C(120, 220, 255), C(30, 90, 200));
    const int panelImg = b.AddImage(panel, 143, 32);
    anims[0] = {"Panel", {One(panelImg)}};
    // 20: the panel of a player out of lives.
    P out(286, 64);
    Panel(out, 0, 0, 286, 64);
    out.Paste(name.Picture("GAME OVER", C(200, 200, 210), C(120, 120, 140), kInk, 2, 2), 90, 22);
    anims[20] = {"Out", {One(b.AddImage(out, 143, 32))}};
    // 1: a glint running along the panel's top edge.
    std::vector<int> glint;
    for (int f = 0; f < 8; ++f) {
        P g(286, 64);
        const int x = 10 + f * 34;
        g.FillCapsule(x, 1, x + 10, 1, 1.2f, 1.2f, C(255, 250, 220));
        g.FillCapsule(x + 5, 1, x + 5, 1, 2.2f, 2.2f, C(255, 255, 255));
        glint.push_back(b.AddImage(g, 143, 32));
    }
    anims[1] = {"Glint", {Many(glint, 2)}};
    // 3, 4: bar columns (empty, shaded, damage) and end caps; 6, 7: the
    // power gauge's.
    anims[3] = {"Bar",
                {One(Column(b, BarEmpty(), BAR_ROWS)), One(Column(b, C(90, 40, 40), BAR_ROWS)),
                 One(Column(b, BarDamage(), BAR_ROWS))}};
    anims[4] = {"Cap", {One(Column(b, C(250, 250, 250), BAR_ROWS)), One(Column(b, C(250, 250, 250), BAR_ROWS))}};
    anims[6] = {"Power", {One(Column(b, PowerEmpty(), POWER_ROWS))}};
    anims[7] = {"PowerCap", {One(Column(b, C(250, 250, 250), POWER_ROWS))}};
    // 2, 5, 21: the heroes' portraits: normal, hurt, boosted (glowing).
    for (int mood : {0, 1}) {
        CSprBuilder::Anim a{mood == 0 ? "Face" : "Hurt", {}};
        for (uint32_t hero = ETT_FIRST_HERO; hero <= ETT_LAST_HERO; ++hero)
            a.seqs.push_back(One(Centred(b, Portrait(hero, mood))));
        anims[mood == 0 ? 2 : 5] = a;
    }
    {
        CSprBuilder::Anim a{"Boost", {}};
        for (uint32_t hero = ETT_FIRST_HERO; hero <= ETT_LAST_HERO; ++hero) {
            const P face = Portrait(hero, 2);
            std::vector<int> frames;
            for (int f = 0; f < 4; ++f) {
                P p(56, 56);
                p.FillRect(0, 0, 56, 56, f % 2 ? C(255, 240, 120) : C(255, 140, 40));
                p.Paste(face, 2, 2);
                frames.push_back(Centred(b, p));
            }
            a.seqs.push_back(Many(frames, 2));
        }
        anims[21] = a;
    }
    // 8: lives (digits, and 10 the heart drawn before them); 9: score
    // digits; 18: hit counter digits and 10 its label.
    {
        CSprBuilder::Anim lives{"Lives", {}}, score{"Score", {}}, hits{"Hits", {}};
        for (int d = 0; d < 10; ++d) {
            const std::string s(1, static_cast<char>('0' + d));
            lives.seqs.push_back(One(Text(b, digits, s, C(255, 255, 255), C(200, 200, 220))));
            score.seqs.push_back(One(Text(b, digits, s, C(255, 240, 150), C(240, 170, 50))));
            hits.seqs.push_back(One(Text(b, big, s, C(255, 250, 200), C(255, 120, 40))));
        }
        P heart(16, 14);
        heart.FillBall(4.5f, 4.5f, 4, C(230, 40, 60), C(255, 160, 170));
        heart.FillBall(11.5f, 4.5f, 4, C(230, 40, 60), C(255, 160, 170));
        float tip[6] = {0.5f, 5.5f, 15.5f, 5.5f, 8, 14};
        heart.FillPolygon(tip, 3, C(230, 40, 60));
        heart.Outline(kInk);
        lives.seqs.push_back(One(Centred(b, heart)));
        hits.seqs.push_back(One(Text(b, menu, "HITS", C(255, 255, 255), C(255, 200, 80))));
        anims[8] = lives;
        anims[9] = score;
        anims[18] = hits;
    }
    // 10: name plates; 11: boss names; 12, 13: middle and common names.
    // A name starts just right of the portrait beside it and runs into the
    // room its panel leaves; a list whose longest name does not fit there
    // is written smaller, all of it alike.
    auto names = [&](const char* anim, std::vector<const char*> list, int room) {
        auto fits = [&](int size) {
            CTextPainter f(size);
            return std::all_of(list.begin(), list.end(),
                               [&](const char* n) { return f.Width(n) + 2 * kNamePad <= room; });
        };
        int size = kNameSize;
        while (size > kNameSizeMin && !fits(size))
            --size;
        CTextPainter font(size);
        CSprBuilder::Anim a{anim, {}};
        for (const char* n : list) {
            const P p = font.Picture(n, C(255, 255, 255), C(200, 210, 255), kInk, kNamePad, 2);
            a.seqs.push_back(One(b.AddImage(p, kNameLeft, static_cast<int16_t>(p.Height() / 2))));
        }
        return a;
    };
    anims[10] = names("Name", {"BRASK", "VELMARON"}, kPlateRoom);
    anims[11] = names("BossName", Texts(kBossNames), kBossNameRoom);
    anims[12] = names("MiddleName", Texts(kMiddleNames), kFoeNameRoom);
    anims[13] = names("CommonName", Texts(kCommonNames), kFoeNameRoom);
    // 16: boss portraits; 19: struck enemies' portraits.
    {
        CSprBuilder::Anim bosses{"BossFace", {}}, foes{"EnemyFace", {}};
        // Drawn at 440 and 441 on their gauges: a portrait hangs from
        // 22 rows above its drawing point, inside the gauge.
        for (const SShown& s : kBossFaces)
            bosses.seqs.push_back(One(b.AddImage(Portrait(static_cast<uint32_t>(s.type), 0), 26, 440 - kGaugeTop)));
        for (const SShown& s : kFoeFaces)
            foes.seqs.push_back(One(Centred(b, Portrait(static_cast<uint32_t>(s.type), 0))));
        anims[16] = bosses;
        anims[19] = foes;
    }
    // 17: the struck-enemy panel (at 123, 99), its bar x 66..225, y 113.
    P foe(226, 54);  // x 10..235, y 72..125
    Panel(foe, 0, 0, 226, 54);
    Bar(foe, 56, 41, 160, BAR_ROWS, C(250, 220, 80), C(210, 120, 30));
    anims[17] = {"EnemyPanel", {One(b.AddImage(foe, 113, 27))}};
    // 14: the single boss gauge (at 318, 440), its bar x 91..590, y 454;
    // 15 its animated overlay.  23, 24: the two-boss gauge (at 143, 447),
    // bar x 66..265, y 455.  Both start at line 418, below the lowest line
    // the fighters walk on (CStageMapMaker::WALK_BOTTOM), so no gauge hides
    // a fighter.
    P boss(576, 60);  // x 30..605, y 418..477
    Panel(boss, 0, 0, 576, 60);
    Bar(boss, 61, 454 - kGaugeTop, 500, BAR_ROWS, C(255, 90, 90), C(170, 20, 30));
    anims[14] = {"BossGauge", {One(b.AddImage(boss, 288, 440 - kGaugeTop))}};
    P duo(272, 60);  // x 8..279, y 418..477
    Panel(duo, 0, 0, 272, 60);
    Bar(duo, 58, 455 - kGaugeTop, 200, BAR_ROWS, C(255, 90, 90), C(170, 20, 30));
    anims[23] = {"DuoGauge", {One(b.AddImage(duo, 135, 447 - kGaugeTop))}};
    for (int k : {15, 24}) {
        const int w = k == 15 ? 576 : 272;
        std::vector<int> frames;
        for (int f = 0; f < 6; ++f) {
            P g(w, 60);
            const int x = 8 + f * (w - 16) / 6;
            g.FillCapsule(x, 1, x + 14, 1, 1.2f, 1.2f, C(255, 220, 200));
            frames.push_back(b.AddImage(g, static_cast<int16_t>(w / 2), 440 - kGaugeTop));
        }
        anims[k] = {"Glint", {Many(frames, 2)}};
    }
    // 22: the pause menu: 0 opening, 1 title, 2/3 "continue", 5/6 "to the
    // title" (normal, selected), 8 the panel that also closes it.
    {
        CSprBuilder::Anim m{"Pause", {}};
        auto panelAt = [&](int percent) {
            const int w = 320 * percent / 100, h = 200 * percent / 100;
            P p(std::max(w, 4), std::max(h, 4));
            Panel(p, 0, 0, p.Width(), p.Height());
            return Centred(b, p);
        };
        std::vector<int> opening, closing;
        for (int k = 1; k <= 4; ++k)
            opening.push_back(panelAt(k * 25));
        for (int k = 4; k >= 1; --k)
            closing.push_back(panelAt(k * 25));
        const int normal0 = Text(b, menu, "CONTINUE", C(190, 190, 210), C(130, 130, 160));
        const int sel0 = Text(b, menu, "CONTINUE", C(255, 250, 160), C(250, 180, 50));
        const int normal1 = Text(b, menu, "TITLE", C(190, 190, 210), C(130, 130, 160));
        const int sel1 = Text(b, menu, "TITLE", C(255, 250, 160), C(250, 180, 50));
        m.seqs = {Many(opening, 0), One(Text(b, menu, "PAUSE  일시 정지", C(255, 255, 255), C(200, 220, 255))),
                  One(normal0),     One(sel0),
                  One(sel0),        One(normal1),
                  One(sel1),        One(sel1),
                  Many(closing, 0)};
        anims[22] = m;
    }
    for (int a = 0; a < ANIMS; ++a)
        if (anims[a].seqs.empty())
            anims[a] = {"Unused", {One(Column(b, kInk, 1))}};
    b.anims = anims;
    return b.Build();
}
