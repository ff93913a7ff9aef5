// What the interface draws during play: the players' status panels, bars
// and scores, the struck enemy's panel and the hit counter, the boss gauges,
// the name plates and the boost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "entities/EntityTypes.h"
#include "sprites/CGSprManager.h"
#include "tools/lib/sprites/CInterfaceSetMaker.h"

namespace {

TEST_F(Interface, StatusPanelShowsPortraitLivesBarsAndScore)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p0 = g_pMissionCfg->m_Player[0];
    p0.m_nLife = 150;
    p0.m_nMaxLife = 300;
    p0.m_nDamageShown = 30;
    p0.m_nGauge = 50;
    p0.m_nScore = 1234;
    p0.m_nLives = 3;
    p0.m_nFace = 1;
    g_pMissionCfg->m_Player[1].m_bAbsent = 1;
    hud->Draw(0);
    auto at = [](int slot) {
        std::vector<SDrawn> v = Drawn(slot);
        return v.empty() ? std::vector<float>{} : std::vector<float>{v[0].x, v[0].y, static_cast<float>(v[0].seq)};
    };
    EXPECT_EQ(at(2), (std::vector<float>{143, 40, 0}));
    EXPECT_EQ(at(3), (std::vector<float>{103, 28, 0}));
    EXPECT_EQ(at(5), (std::vector<float>{42, 41, 0}));  // hurt face of ETT_BRASK
    EXPECT_TRUE(Drawn(4).empty());
    EXPECT_EQ(at(11), (std::vector<float>{143, 40, 0}));
    // Lives: the label, then the count 19 pixels to the right.
    ASSERT_EQ(Drawn(10).size(), 2u);
    EXPECT_EQ(Drawn(10)[0].seq, 10);
    EXPECT_EQ(Drawn(10)[1].seq, 3);
    EXPECT_EQ(Drawn(10)[1].x, 173.0f);
    // Life 150 of 300: 100 empty columns from 265 leftwards, the cap at 166,
    // then 30 * 200 / 300 = 20 highlight columns from 166 rightwards.
    EXPECT_EQ(Drawn(12, 0, 48).size(), 99u);
    EXPECT_EQ(Span(Drawn(12, 0, 48)), (std::pair<float, float>{265, 167}));
    ASSERT_EQ(Drawn(13).size(), 1u);
    EXPECT_EQ(Drawn(13)[0].x, 166.0f);
    EXPECT_EQ(Span(Drawn(12, 2, 48)), (std::pair<float, float>{166, 185}));
    EXPECT_EQ(Drawn(12, 2, 48).size(), 20u);
    // Gauge 50 of 100.
    EXPECT_EQ(Drawn(14).size(), 99u);
    EXPECT_EQ(Drawn(15)[0].x, 166.0f);
    // Score, last digit first, 12 pixels apart.
    std::vector<float> digits;
    for (const SDrawn& d : Drawn(22))
        digits.insert(digits.end(), {static_cast<float>(d.seq), d.x});
    EXPECT_EQ(digits, (std::vector<float>{4, 260, 3, 248, 2, 236, 1, 224}));
    // Player 1 is out of lives: its panel alone, 343 pixels to the right.
    ASSERT_EQ(Drawn(32).size(), 1u);
    EXPECT_EQ(Drawn(32)[0].x, 486.0f);

    // The same pictures reach the canvas at their points.
    std::vector<uint16_t> canvas(640 * 480, 0);
    g_pCanvas = canvas.data();
    g_nCanvasPitch = 1280;
    hud->Draw(0);
    g_pCanvas = nullptr;
    auto px = [&](int x, int y) { return canvas[static_cast<size_t>(y) * 640 + x]; };
    EXPECT_EQ(px(265, 48), AnimColour(3));
    EXPECT_EQ(px(186, 48), AnimColour(3));
    EXPECT_EQ(px(166, 48), kHighlight);
    EXPECT_EQ(px(185, 48), kHighlight);
    EXPECT_EQ(px(165, 48), 0);  // filled: the panel's own picture (none here)
    EXPECT_EQ(px(224, 29), AnimColour(9));
}

// Edge values of the player's bar and score.
TEST_F(Interface, BarsAndScoresAtTheirLimits)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    struct Case {
        int life, full, damage, score;
        size_t empty;  // slot 12 sequence 0 columns
        size_t caps, lit;
        std::vector<uint16_t> digits;
    } cases[] = {
        {0, 300, 50, 0, 200, 0, 33, {0}},       // no life: all empty, no cap
        {300, 300, 50, 7, 0, 0, 0, {7}},        // full: no highlight
        {120, 0, 10, 100, 0, 0, 0, {0, 0, 1}},  // no full life: no bar at all
        {400, 300, 0, -56, 0, 0, 0, {6, 5}},    // above full; a negative score shows its digits
        {1, 300, 0, INT32_MIN, 199, 1, 0, {8, 4, 6, 3, 8, 4, 7, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life * 1000 + c.full);
        SPlayerInfo& p = g_pMissionCfg->m_Player[0];
        p.m_nLife = static_cast<uint16_t>(c.life);
        p.m_nMaxLife = static_cast<uint16_t>(c.full);
        p.m_nDamageShown = static_cast<int16_t>(c.damage);
        p.m_nScore = c.score;
        g_drawn.clear();
        hud->Draw(0);
        EXPECT_EQ(Drawn(12, 0, 48).size(), c.empty);
        EXPECT_EQ(Drawn(13).size(), c.caps);
        EXPECT_EQ(Drawn(12, 2, 48).size(), c.lit);
        std::vector<uint16_t> digits;
        for (const SDrawn& d : Drawn(22))
            digits.push_back(d.seq);
        EXPECT_EQ(digits, c.digits);
        EXPECT_TRUE(Drawn(32).empty());
        for (const SDrawn& d : g_drawn)
            EXPECT_LT(d.x, 343.0f);  // one player: nothing of player 1
    }
}

TEST_F(Interface, StruckEnemyPanelAndHitCounter)
{
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    CTarget* thug = Target(ETT_JUDO_B, EF_ENEMY | EF_COMMON, 70, 100);
    Confirm(hud, 0, thug, 30);
    const SHitDisplay& h = hud->m_Hit[0];
    EXPECT_TRUE(h.m_bShown);
    EXPECT_EQ(h.m_nLife, 70);
    EXPECT_EQ(h.m_nMaxLife, 100);
    EXPECT_EQ(h.m_nTimer, 75);
    EXPECT_EQ(h.m_nCombo, 1);
    EXPECT_EQ(h.m_nComboTimer, 5);
    hud->Draw(0);
    EXPECT_EQ(Drawn(16).size(), 1u);
    ASSERT_EQ(Drawn(9).size(), 1u);
    EXPECT_EQ(Drawn(9)[0].seq, 7);
    ASSERT_EQ(Drawn(25).size(), 1u);
    EXPECT_EQ(Drawn(25)[0].seq, 7);
    // 70 of 100 over 160 columns: 48 empty from 225, the cap at 178, then
    // 30 * 160 / 100 highlight columns from 178.
    EXPECT_EQ(Span(Drawn(18, 0, 113)), (std::pair<float, float>{225, 179}));
    ASSERT_EQ(Drawn(17).size(), 1u);
    EXPECT_EQ(Drawn(17)[0].x, 178.0f);
    EXPECT_EQ(Span(Drawn(18, 2, 113)), (std::pair<float, float>{178, 225}));
    // The counter slides in from x -50: "1", then its label 60 further.
    std::vector<SDrawn> counter = Drawn(21);
    ASSERT_EQ(counter.size(), 2u);
    EXPECT_EQ(counter[0].seq, 1);
    EXPECT_EQ(counter[0].x, -50.0f);
    EXPECT_EQ(counter[1].seq, 10);
    EXPECT_EQ(counter[1].x, 10.0f);

    // Player 1's blows on a middle enemy: its own panel, 343 to the right.
    CTarget* middle = Target(ETT_FIGHTER, EF_ENEMY | EF_MIDDLE, 10, 0);
    Confirm(hud, 1, middle, 5);
    EXPECT_TRUE(hud->m_Hit[1].m_bMiddle);
    EXPECT_EQ(hud->m_Hit[1].m_nPortrait, 8);
    g_drawn.clear();
    hud->Draw(0);
    ASSERT_EQ(Drawn(24).size(), 1u);
    EXPECT_EQ(Drawn(24)[0].x, 446.0f);
    EXPECT_TRUE(Drawn(18, 0, 113).size() == 47u);  // player 0's bar only: no full life, no bar for player 1
    EXPECT_EQ(Drawn(17).size(), 1u);

    // A boss or a hero raises no panel; a boss not even the counter; an
    // unlisted type keeps the pictures; a player index past 1 is ignored.
    CTarget* boss = Target(ETT_POSTBOX, EF_ENEMY | EF_BOSS, 500, 500);
    CTarget* hero = Target(ETT_VELMARON, EF_PLAYER, 500, 500);
    CTarget* other = Target(ETT_TESSALO, EF_ENEMY | EF_COMMON, 5, 50);
    const SHitDisplay before = hud->m_Hit[0];
    Confirm(hud, 0, boss, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nCombo, 1);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 70);
    Confirm(hud, 0, hero, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nCombo, 2);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 70);
    Confirm(hud, 0, other, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 5);
    EXPECT_EQ(hud->m_Hit[0].m_nPortrait, before.m_nPortrait);
    EXPECT_EQ(hud->m_Hit[0].m_nName, before.m_nName);
    // A killing blow leaves the life below 0: an empty bar, no cap.
    CTarget* dead = Target(ETT_KNIFE_B, EF_ENEMY | EF_COMMON, -5, 50);
    Confirm(hud, 0, dead, 9);
    EXPECT_EQ(hud->m_Hit[0].m_nLife, 0);
    g_drawn.clear();
    hud->Draw(0);
    EXPECT_EQ(Drawn(18, 0, 113).size(), 160u);
    EXPECT_TRUE(Drawn(17).empty());
    const SHitDisplay kept[2] = {hud->m_Hit[0], hud->m_Hit[1]};
    // Nothing of the interface changes: the slot one past the last would lie
    // on the boss gauges.
    std::vector<unsigned char> whole(sizeof(CGInterface));
    std::memcpy(whole.data(), static_cast<const void*>(hud), whole.size());
    Confirm(hud, 2, thug, 9);
    Confirm(hud, 0xFFFF, thug, 9);
    Confirm(hud, 0, nullptr, 9);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(std::memcmp(&hud->m_Hit[p], &kept[p], sizeof(SHitDisplay)), 0);
    EXPECT_EQ(std::memcmp(whole.data(), static_cast<const void*>(hud), whole.size()), 0);
}

// The counter's phases: 5 steps sliding in, 25 shown, 5 sliding out; the
// panel stays 75 steps.
TEST_F(Interface, HitCounterPhasesAndPanelTimeOnTheLogicSteps)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    Confirm(hud, 0, Target(ETT_KNIFE_A, EF_ENEMY | EF_COMMON, 10, 20), 1);
    const SHitDisplay& h = hud->m_Hit[0];
    int phase1 = -1, phase2 = -1, gone = -1, hidden = -1;
    for (int step = 1; step <= 80; ++step) {
        hud->Act();
        if (phase1 < 0 && h.m_nComboState == 1)
            phase1 = step;
        if (phase2 < 0 && h.m_nComboState == 2)
            phase2 = step;
        if (gone < 0 && h.m_nCombo == 0)
            gone = step;
        if (hidden < 0 && !h.m_bShown)
            hidden = step;
    }
    EXPECT_EQ(phase1, 6);
    EXPECT_EQ(phase2, 32);
    EXPECT_EQ(gone, 38);
    EXPECT_EQ(hidden, 75);
}

TEST_F(Interface, BossGaugesOnOneAndTwoBossStages)
{
    struct Case {
        int stage;
        int gauge;
        int16_t life, full, damage;
        size_t empty, lit;
        float right;
    } cases[] = {
        {5, 0, 250, 500, 100, 249, 100, 590},  // one boss: 500 columns
        {5, 0, 250, 0, 100, 0, 0, 590},        // no full life: no bar
        {20, 1, 50, 200, 20, 149, 20, 265},    // two bosses: 200 columns, left
        {20, 2, 50, 200, 20, 149, 20, 608},    // right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage * 10 + c.gauge);
        CPMission* m = Start(c.stage, true);
        CGInterface* hud = m->Interface();
        SBossGauge& g = hud->m_BossGauge[c.gauge];
        g = SBossGauge{1, 2, 3, c.life, c.full, c.damage};
        g_drawn.clear();
        hud->Draw(0);
        const bool two = c.gauge != 0;
        const int column = two ? 45 : 12;
        const float y = two ? 455.0f : 454.0f;
        EXPECT_EQ(Drawn(column, 0, y).size(), c.empty);
        EXPECT_EQ(Drawn(column, 2, y).size(), c.lit);
        if (c.empty > 0) {
            EXPECT_EQ(Drawn(column, 0, y).front().x, c.right);
        }
        ASSERT_EQ(Drawn(two ? 44 : 19).size(), 1u);
        ASSERT_EQ(Drawn(two ? 49 : 8).size(), 1u);
        EXPECT_EQ(Drawn(two ? 49 : 8)[0].seq, 2);
        // Two per step while above 0.
        hud->Act();
        EXPECT_EQ(g.m_nDamage, c.damage - 2);
        g_GameProc.ReleaseProcess();
    }
}

// A blow stronger than the whole life (attack power 500 on a thug of 100,
// or a power read as 32,767) lights the bar's empty part and no more: every
// column of every bar stays between the bar's two ends.
TEST_F(Interface, AHighlightStaysWithinItsBar)
{
    struct Case {
        int stage;
        int16_t life, full, damage;
        int column;  // the bar's column slot, at its height
        float y;
        std::vector<float> rights;  // the bars' right ends at that height
        int columns;
        size_t lit;  // highlight columns of each
    } cases[] = {
        {3, 0, 100, 500, 18, 113, {225, 568}, 160, 160},     // struck: the killing blow of power 500
        {3, 0, 100, 32767, 18, 113, {225, 568}, 160, 160},   // the largest power
        {3, 40, 100, 500, 18, 113, {225, 568}, 160, 96},     // a survivor: its lost part alone
        {3, 100, 100, 50, 18, 113, {225, 568}, 160, 1},      // no life lost: the right end
        {3, 0, 100, 32767, 12, 48, {265, 608}, 200, 200},    // the players' own bars
        {5, 0, 100, 32767, 12, 454, {590}, 500, 500},        // the single boss gauge
        {20, 0, 100, 32767, 45, 455, {265, 608}, 200, 200},  // the gauges of a two-boss stage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.life) + " " + std::to_string(c.damage) + " y " +
                     std::to_string(c.y));
        CPMission* m = Start(c.stage, false);
        CGInterface* hud = m->Interface();
        for (SPlayerInfo& p : g_pMissionCfg->m_Player) {
            p.m_nLife = static_cast<uint16_t>(c.life);
            p.m_nMaxLife = static_cast<uint16_t>(c.full);
            p.m_nDamageShown = c.damage;
        }
        for (uint16_t p = 0; p < 2; ++p)
            Confirm(hud, p, Target(ETT_JUDO_B, EF_ENEMY | EF_COMMON, c.life, c.full), c.damage);
        for (SBossGauge& g : hud->m_BossGauge)
            g = SBossGauge{1, 2, 3, c.life, c.full, c.damage};
        g_drawn.clear();
        hud->Draw(0);
        const std::vector<SDrawn> lit = Drawn(c.column, 2, c.y);
        std::vector<SDrawn> all = Drawn(c.column, 0, c.y);
        all.insert(all.end(), lit.begin(), lit.end());
        for (const SDrawn& d : all) {
            const bool within = std::any_of(c.rights.begin(), c.rights.end(), [&](float right) {
                return d.x <= right && d.x > right - static_cast<float>(c.columns);
            });
            EXPECT_TRUE(within) << "a column at x " << d.x;
        }
        EXPECT_EQ(lit.size(), c.lit * c.rights.size());
        g_GameProc.ReleaseProcess();
    }
}

namespace {

// What a drawing leaves in rows top to bottom of the screen (nothing is
// drawn outside them): each pixel's colour, or -1 where it drew nothing
// (two canvases of different ground agree only where it drew).
struct SPainted {
    int top = 0;
    std::vector<int> px;
    int At(int x, int y) const
    {
        return y < top || y >= top + static_cast<int>(px.size() / 640) ? -1 : px[(y - top) * 640 + x];
    }
};
SPainted Painted(const std::function<void()>& draw, int top = 0, int bottom = 479)
{
    top = std::clamp(top, 0, 479);
    bottom = std::clamp(bottom, top, 479);
    const size_t n = static_cast<size_t>(bottom + 1) * 640;
    std::vector<uint16_t> grounds[2] = {std::vector<uint16_t>(n, 0), std::vector<uint16_t>(n, 0xFFFF)};
    const plat::Rect clip = g_rcClip;
    g_rcClip = {0, top, 639, bottom};
    for (std::vector<uint16_t>& c : grounds) {
        g_pCanvas = c.data();
        g_nCanvasPitch = 1280;
        draw();
    }
    g_pCanvas = nullptr;
    g_rcClip = clip;
    SPainted out{top, std::vector<int>(n - static_cast<size_t>(top) * 640)};
    for (size_t i = 0; i < out.px.size(); ++i) {
        const size_t at = static_cast<size_t>(top) * 640 + i;
        out.px[i] = grounds[0][at] == grounds[1][at] ? grounds[0][at] : -1;
    }
    return out;
}

}  // namespace

// With the generated interface set, every name shows whole: nothing drawn
// after it covers any of its pixels (not the portrait, not the lives), it
// touches no portrait, and it lies on its own panel.  The player's plate of
// "VELMARON" once ran under the portrait and lost its first letter.
TEST_F(Interface, EveryNameShowsWholeOnItsPanelBesideItsPortrait)
{
    // The resident sets read afresh, the generated interface set among them.
    pack.Put("Spr\\IIF\\Iif.spr", CInterfaceSetMaker::Make());
    delete g_pSprManager;
    ASSERT_NE(new CGSprManager, nullptr);
    g_pSprManager->ResetSprList();
    g_pSprManager->Init();
    // Name slot: the panels and the portraits of its display.
    struct SPlate {
        int name;
        std::vector<int> panels, portraits;
    };
    const SPlate plates[] = {
        {3, {2}, {4, 5, 6, 7}}, {23, {19}, {8}}, {48, {44}, {49}}, {24, {16}, {9}}, {25, {16}, {9}}};
    std::set<std::pair<int, int>> names;  // slot and sequence
    auto check = [&](CGInterface* hud, const std::string& what) {
        SCOPED_TRACE(what);
        g_drawn.clear();
        hud->Draw(0);  // no canvas yet: the pictures and their places only
        const std::vector<SDrawn> drawn = g_drawn;
        CGInterface::SetDrawRecorder(nullptr);
        const SPainted whole = Painted([&] { hud->Draw(0); });
        // One picture alone, in the rows about a name.
        auto alone = [&](const SDrawn& d, int y) {
            CSprAni ani = hud->m_Slot[d.slot].m_Ani;
            if (ani.m_nSeq != d.seq)
                ani.SetSequence(d.seq, 0);
            return Painted([&] { g_pSprManager->DrawSprite(&ani, d.x, d.y, SPR_DRAW_NORMAL, 0, 0, 0, true); }, y - 40,
                           y + 40);
        };
        for (const SPlate& plate : plates)
            for (const SDrawn& d : drawn) {
                if (d.slot != plate.name)
                    continue;
                SCOPED_TRACE("slot " + std::to_string(d.slot) + " sequence " + std::to_string(d.seq) + " at " +
                             std::to_string(static_cast<int>(d.x)));
                const int y = static_cast<int>(d.y);
                const SPainted name = alone(d, y);
                std::vector<SPainted> panels, portraits;
                for (const SDrawn& o : drawn) {
                    if (std::find(plate.panels.begin(), plate.panels.end(), o.slot) != plate.panels.end())
                        panels.push_back(alone(o, y));
                    if (std::find(plate.portraits.begin(), plate.portraits.end(), o.slot) != plate.portraits.end())
                        portraits.push_back(alone(o, y));
                }
                auto on = [](const std::vector<SPainted>& pictures, int x, int y) {
                    return std::any_of(pictures.begin(), pictures.end(),
                                       [&](const SPainted& p) { return p.At(x, y) >= 0; });
                };
                int shown = 0, covered = 0, off = 0, under = 0;
                for (int py = name.top; py < name.top + static_cast<int>(name.px.size() / 640); ++py)
                    for (int px = 0; px < 640; ++px) {
                        const int c = name.At(px, py);
                        if (c < 0)
                            continue;
                        ++shown;
                        covered += whole.At(px, py) != c;
                        off += !on(panels, px, py);
                        under += on(portraits, px, py);
                    }
                EXPECT_GT(shown, 100);
                EXPECT_EQ(covered, 0);
                EXPECT_EQ(under, 0);
                EXPECT_EQ(off, 0);
                names.insert({d.slot, d.seq});
            }
        CGInterface::SetDrawRecorder(&Record);
    };
    // The players' plates, each hero on either side, with every face (the
    // boost's portrait is the widest).
    {
        CPMission* m = Start(3, false);
        CGInterface* hud = m->Interface();
        for (int first : {ETT_BRASK, ETT_VELMARON})
            for (uint16_t face : {0, 1, 2}) {
                const int other = first == ETT_BRASK ? ETT_VELMARON : ETT_BRASK;
                for (int p = 0; p < 2; ++p) {
                    g_pMissionCfg->m_Player[p].m_nType = p == 0 ? first : other;
                    g_pMissionCfg->m_Player[p].m_nFace = face;
                }
                check(hud, "heroes " + std::to_string(first) + " face " + std::to_string(face));
            }
        // The struck enemies' names, every middle and common one: player
        // 0's panel shows one, player 1's the next.
        for (uint8_t middle : {1, 0})
            for (uint16_t seq = 0; seq < (middle ? 4 : 19); seq += 2) {
                for (uint16_t p = 0; p < 2; ++p) {
                    SHitDisplay& h = hud->m_Hit[p];
                    h.m_bShown = 1;
                    h.m_bMiddle = middle;
                    h.m_nName = static_cast<uint16_t>(std::min(seq + p, middle ? 3 : 18));
                    h.m_nPortrait = static_cast<uint16_t>(h.m_nName % 9);
                    h.m_nLife = h.m_nMaxLife = 100;
                }
                check(hud, (middle ? "middle " : "common ") + std::to_string(seq));
            }
        g_GameProc.ReleaseProcess();
    }
    // The bosses' names under one gauge and under two (there the left one
    // shows a name, the right one the next).
    for (int stage : {5, 20}) {
        CPMission* m = Start(stage, true);
        CGInterface* hud = m->Interface();
        for (int seq = 0; seq < 9; seq += stage == 5 ? 1 : 2) {
            for (int g = stage == 5 ? 0 : 1; g <= (stage == 5 ? 0 : 2); ++g) {
                const auto s = static_cast<int16_t>(std::min(seq + std::max(g - 1, 0), 8));
                hud->m_BossGauge[g] = SBossGauge{1, s, s, 100, 100, 0};
            }
            check(hud, "stage " + std::to_string(stage) + " boss " + std::to_string(seq));
        }
        g_GameProc.ReleaseProcess();
    }
    // Every name of every list: 2 plates, 9 bosses twice, 4 middle, 19 common.
    EXPECT_EQ(names.size(), 2u + 9 + 9 + 4 + 19);
}

// With the generated interface set each player's hit counter shows whole at
// rest however many digits it counts: every digit and the label paint as
// many pixels where they are drawn as in the middle of the screen.  "777
// HITS" once lost half its first digit at the left edge.  A count that fits
// keeps its place (50, and 480 for player 1).
TEST_F(Interface, EveryHitCounterShowsWholeAtRest)
{
    pack.Put("Spr\\IIF\\Iif.spr", CInterfaceSetMaker::Make());
    delete g_pSprManager;
    ASSERT_NE(new CGSprManager, nullptr);
    g_pSprManager->ResetSprList();
    g_pSprManager->Init();
    CPMission* m = Start(3, false);
    CGInterface* hud = m->Interface();
    struct SCount {
        uint16_t combo;
        int digits;
    } counts[] = {{7, 1}, {77, 2}, {777, 3}, {7777, 4}, {65535, 5}};
    for (const SCount& c : counts) {
        SCOPED_TRACE(c.combo);
        for (SHitDisplay& h : hud->m_Hit) {
            h = SHitDisplay{};
            h.m_nComboState = 1;
            h.m_nComboTimer = 10;
            h.m_nCombo = c.combo;
        }
        g_drawn.clear();
        hud->Draw(0);  // no canvas: the pictures and their places only
        const std::vector<SDrawn> drawn = Drawn(21);
        ASSERT_EQ(drawn.size(), 2u * static_cast<size_t>(c.digits + 1));
        if (c.digits == 1) {
            EXPECT_EQ(drawn[0].x, 50.0f);
            EXPECT_EQ(drawn[2].x, 480.0f);
        }
        for (const SDrawn& d : drawn) {
            CSprAni ani = hud->m_Slot[21].m_Ani;
            if (ani.m_nSeq != d.seq)
                ani.SetSequence(d.seq, 0);
            auto lit = [&](float x) {
                const int y = static_cast<int>(d.y);
                const SPainted shown = Painted(
                    [&] { g_pSprManager->DrawSprite(&ani, x, d.y, SPR_DRAW_NORMAL, 0, 0, 0, true); }, y - 60, y + 60);
                return std::count_if(shown.px.begin(), shown.px.end(), [](int v) { return v >= 0; });
            };
            EXPECT_GT(lit(320.0f), 50);
            EXPECT_EQ(lit(d.x), lit(320.0f)) << "sequence " << d.seq << " at " << d.x;
        }
    }
    g_GameProc.ReleaseProcess();
}

TEST_F(Interface, FullGaugeStartsABoostOf250StepsShownByTheBoostPortrait)
{
    CPMission* m = Start(3, true);
    CGInterface* hud = m->Interface();
    SPlayerInfo& p = g_pMissionCfg->m_Player[0];
    p.m_nGauge = 100;
    p.m_nDamageShown = 1000;
    int steps = 0;
    hud->Act();
    ASSERT_TRUE(p.m_bBoost);
    while (p.m_bBoost && steps < 1000) {
        hud->Act();
        ++steps;
        if (steps == 125) {
            EXPECT_EQ(p.m_nGauge, 50);
            EXPECT_EQ(p.m_nFace, 2);
            g_drawn.clear();
            hud->Draw(0);
            EXPECT_EQ(Drawn(6).size(), 1u);
            EXPECT_TRUE(Drawn(5).empty());
        }
    }
    EXPECT_EQ(steps, 250);
    EXPECT_EQ(p.m_nGauge, 0);
}

}  // namespace
