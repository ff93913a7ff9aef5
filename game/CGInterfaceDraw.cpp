// The interface's pictures: status panels, bars, numbers, the struck-enemy
// panels, hit counters, boss gauges and the pause menu.
#include <algorithm>

#include "display/SSurfaceDesc.h"
#include "game/CGInterface.h"
#include "game/CGMissionCfg.h"
#include "game/CPMission.h"
#include "sprites/CGSprManager.h"

namespace {
// Bar widths in columns, each drawn one unit left of the previous one: the life and gauge bars,
// the struck-enemy bar, the single boss bar and each of the two boss bars.
constexpr int LIFE_COLUMNS = 200;
constexpr int HIT_COLUMNS = 160;
constexpr int BOSS_COLUMNS = 500;
constexpr int TWO_BOSS_COLUMNS = 200;
// Sequences of a bar's column slot: an empty column and a highlighted one.
constexpr uint16_t SEQ_EMPTY = 0;
constexpr uint16_t SEQ_DAMAGE = 2;
// The hit counter: where it rests (its reference x), its digits' spacing and
// its label's place right of the reference.
constexpr int HIT_REST_LEFT = 50;
// Player 0's counter rests at x 50 and player 1's at x 480, which are the values DrawHitCounter
// uses in state 1.
constexpr int HIT_REST_RIGHT = 480;
constexpr int HIT_DIGIT_STEP = 25;
constexpr int HIT_LABEL_OFFSET = 60;
}  // namespace

// The recorder is told first, even when the sprite manager or canvas is missing, so a test sees
// every picture without drawing.
void CGInterface::Put(int slot, float x, float y)
{
    SHudSlot& s = m_Slot[slot];
    if (s_pfnRecorder != nullptr)
        s_pfnRecorder(slot, s.m_Ani.m_nAnim, s.m_Ani.m_nSeq, x, y);
    if (g_pSprManager != nullptr && g_pCanvas != nullptr)
        g_pSprManager->DrawSprite(&s.m_Ani, x, y, SPR_DRAW_NORMAL, 0, 0, 0, true);
}

// The sequence changes only when it differs, and the change stays in the slot for later draws.
void CGInterface::PutSeq(int slot, uint16_t seq, float x, float y)
{
    CSprAni& a = m_Slot[slot].m_Ani;
    if (a.m_nSeq != seq)
        a.SetSequence(seq, 0);
    Put(slot, x, y);
}

// Digits are drawn right to left from x, least significant first. Zero draws a single 0, and 305
// with spacing 12 from x 260 puts 5 at 260, 0 at 248 and 3 at 236. The sign is dropped without
// overflow, even for the most negative value.
void CGInterface::DrawNumber(int slot, int64_t value, float x, float y, float spacing)
{
    // A negative value shows its digits without the sign.
    uint64_t v = value < 0 ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    do {
        PutSeq(slot, static_cast<uint16_t>(v % 10), x, y);
        x -= spacing;
        v /= 10;
    } while (v != 0);
}

// Only the empty columns and the cap are drawn. Example: value 150 of full 200 over 200 columns
// leaves 50 empty columns, from right back to right - 49, and the leftmost one takes the cap. A
// value above full leaves no empty columns.
void CGInterface::DrawBar(int column, int cap, int columns, float right, float y, int value, int full, int highlight)
{
    if (full <= 0)
        return;  // no full value: nothing to measure the bar against
    const int filled = static_cast<int>(static_cast<int64_t>(value) * columns / full);
    const int empty = columns - filled;
    for (int i = 0; i < empty; ++i) {
        const float x = right - static_cast<float>(i);
        if (i == empty - 1 && value != 0)
            Put(cap, x, y);
        else
            PutSeq(column, SEQ_EMPTY, x, y);
    }
    // The highlight lies over the empty part, from its leftmost column
    // rightwards; a blow stronger than the whole life would run past the
    // bar's right end, so it stops there.
    const int room = std::max(empty, 1);
    // A highlight of 20 in that example lights 20 columns, rightwards from right - 49. With no
    // empty columns, at most one column is lit.
    const int lit = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(highlight) * columns / full, room));
    const float left = right - static_cast<float>(room - 1);
    for (int i = 0; i < lit; ++i)
        PutSeq(column, SEQ_DAMAGE, left + static_cast<float>(i), y);
}

void CGInterface::DrawStatus(int p)
{
    const SPlayerInfo* info = Info(p);
    if (info == nullptr)
        return;
    const float dx = p == 0 ? 0.0f : PLAYER2_SHIFT;
    auto at = [&](int slot) { Put(slot, m_Slot[slot].m_fX + dx, m_Slot[slot].m_fY); };
    // An absent player shows only slot 32.
    if (info->m_bAbsent) {
        at(32);
        return;
    }
    at(2);
    PutSeq(3, ByCharacter(p), m_Slot[3].m_fX + dx, m_Slot[3].m_fY);
    // Face 2 shows the boost portrait. Otherwise slot 5 shows the hurt face and slot 4 the normal
    // face, picked by character.
    if (info->m_nFace == 2)
        at(6 + p);
    else {
        const int slot = info->m_nFace == 1 ? 5 : 4;
        PutSeq(slot, ByCharacter(p), m_Slot[slot].m_fX + dx, m_Slot[slot].m_fY);
    }
    PutSeq(10, 10, m_Slot[10].m_fX + dx, m_Slot[10].m_fY);
    // The lives count is one sequence of slot 10, drawn 19 units right of the sequence-10 picture.
    PutSeq(10, info->m_nLives, m_Slot[10].m_fX + dx + 19.0f, m_Slot[10].m_fY);
    at(11);
    // The damage highlight shows only while life is below its maximum.
    const int damage = info->m_nLife < info->m_nMaxLife ? info->m_nDamageShown : 0;
    DrawBar(12, 13, LIFE_COLUMNS, 265.0f + dx, 48.0f, info->m_nLife, info->m_nMaxLife, damage);
    DrawBar(14, 15, LIFE_COLUMNS, 265.0f + dx, 59.0f, info->m_nGauge, 100, 0);
    DrawNumber(22, info->m_nScore, 260.0f + dx, 29.0f, 12.0f);
}

void CGInterface::DrawHitPanel(int p)
{
    const SHitDisplay& hit = m_Hit[p];
    const float dx = p == 0 ? 0.0f : PLAYER2_SHIFT;
    Put(16, m_Slot[16].m_fX + dx, m_Slot[16].m_fY);
    PutSeq(9, hit.m_nPortrait, m_Slot[9].m_fX + dx, m_Slot[9].m_fY);
    // Middle enemies take their name from slot 24, and others from slot 25.
    const int name = hit.m_bMiddle ? 24 : 25;
    PutSeq(name, hit.m_nName, m_Slot[name].m_fX + dx, m_Slot[name].m_fY);
    DrawBar(18, 17, HIT_COLUMNS, 225.0f + dx, 113.0f, hit.m_nLife, hit.m_nMaxLife, hit.m_nDamage);
}

float CGInterface::HitCounterShift(int p, int combo)
{
    if (g_pSprManager == nullptr)
        return 0.0f;
    // The counter at rest, where it slides in to: the digits leftwards from
    // the reference, the label right of it.  Its first digit or its label
    // would be cut by the screen's edge when the count has many digits or
    // the pictures are wide; the whole counter moves in by as much.
    int digits = 1;
    // Example: a combo of 123 gives 3 digits with first digit 1, so the leftmost digit sits at 50
    // - 2 * 25 = 0 plus the frame's left extent.
    int first = std::max(combo, 0);
    while (first >= 10) {
        first /= 10;
        ++digits;
    }
    const int rest = p == 0 ? HIT_REST_LEFT : HIT_REST_RIGHT;
    auto span = [&](uint16_t seq, int* l, int* r) {
        // The span is measured on a copy, so slot 21's own sequence is left unchanged.
        CSprAni ani = m_Slot[21].m_Ani;
        if (ani.m_nSeq != seq)
            ani.SetSequence(seq, 0);
        return g_pSprManager->FrameSpan(&ani, l, r);
    };
    int l = 0, r = 0;
    // If a frame span cannot be measured, that side counts as fitting.
    const int left = span(static_cast<uint16_t>(first), &l, &r) ? rest - (digits - 1) * HIT_DIGIT_STEP + l : 0;
    const int right = span(10, &l, &r) ? rest + HIT_LABEL_OFFSET + r : SCENE_WIDTH;
    if (left < 0)
        return static_cast<float>(-left);
    // The counter moves left to clear the right edge, but no further than its left side would
    // allow.
    if (right > SCENE_WIDTH)
        return static_cast<float>(std::max(SCENE_WIDTH - right, -left));
    return 0.0f;
}

void CGInterface::DrawHitCounter(int p)
{
    const SHitDisplay& hit = m_Hit[p];
    // Player 0 slides from x -50 to 50 at 20 per step and back. Player 1 slides leftwards from 650
    // at 30 per step and rests at 480.
    const int t = hit.m_nComboTimer;
    float x;
    if (p == 0)
        x = hit.m_nComboState == 0 ? -50.0f + (5 - t) * 20.0f : hit.m_nComboState == 1 ? 50.0f : -50.0f + t * 20.0f;
    else
        x = hit.m_nComboState == 0 ? 650.0f - (5 - t) * 30.0f : hit.m_nComboState == 1 ? 480.0f : 650.0f - t * 30.0f;
    x += HitCounterShift(p, hit.m_nCombo);
    DrawNumber(21, hit.m_nCombo, x, 240.0f, static_cast<float>(HIT_DIGIT_STEP));
    PutSeq(21, 10, x + static_cast<float>(HIT_LABEL_OFFSET), 240.0f);
}

void CGInterface::DrawBossGauges()
{
    const int stage = Mission() != nullptr ? Mission()->StageIndex() : 0;
    // Outside stages 19 to 21, gauge 0 draws one long bar with slots 12 and 13. Inside them,
    // gauges 1 and 2 sit side by side, with gauge 2 shifted by PLAYER2_SHIFT.
    if (stage < 19 || stage > 21) {
        const SBossGauge& g = m_BossGauge[0];
        if (!g.m_bShown)
            return;
        Put(19, m_Slot[19].m_fX, m_Slot[19].m_fY);
        Put(20, m_Slot[20].m_fX, m_Slot[20].m_fY);
        PutSeq(8, static_cast<uint16_t>(g.m_nPortrait), m_Slot[8].m_fX, m_Slot[8].m_fY);
        PutSeq(23, static_cast<uint16_t>(g.m_nName), m_Slot[23].m_fX, m_Slot[23].m_fY);
        DrawBar(12, 13, BOSS_COLUMNS, 590.0f, 454.0f, g.m_nLife, g.m_nMaxLife, g.m_nDamage);
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        const SBossGauge& g = m_BossGauge[i];
        if (!g.m_bShown)
            continue;
        const float dx = i == 1 ? 0.0f : PLAYER2_SHIFT;
        Put(44, m_Slot[44].m_fX + dx, m_Slot[44].m_fY);
        Put(47, m_Slot[47].m_fX + dx, m_Slot[47].m_fY);
        PutSeq(48, static_cast<uint16_t>(g.m_nName), m_Slot[48].m_fX + dx, m_Slot[48].m_fY);
        PutSeq(49, static_cast<uint16_t>(g.m_nPortrait), m_Slot[49].m_fX + dx, m_Slot[49].m_fY);
        DrawBar(45, 46, TWO_BOSS_COLUMNS, 265.0f + dx, 455.0f, g.m_nLife, g.m_nMaxLife, g.m_nDamage);
    }
}

void CGInterface::Draw(int)
{
    // Player 1's panels and counter are drawn only in a two-player game, and player 1's status is
    // drawn last, after the boss gauges.
    const bool two = !OnePlayer();
    DrawStatus(0);
    if (m_Hit[0].m_bShown)
        DrawHitPanel(0);
    if (two && m_Hit[1].m_bShown)
        DrawHitPanel(1);
    if (m_Hit[0].m_nCombo != 0)
        DrawHitCounter(0);
    if (two && m_Hit[1].m_nCombo != 0)
        DrawHitCounter(1);
    DrawBossGauges();
    if (two)
        DrawStatus(1);
}

void CGInterface::DrawMenu()
{
    // While closed, only the closing panel in slot 40 is drawn, and only during its closing
    // animation. While open, slot 36's opening gives way to slot 40 once the menu is ready.
    if (!m_bMenu) {
        if (m_bMenuClosing)
            Put(40, m_Slot[40].m_fX, m_Slot[40].m_fY);
        return;
    }
    const int panel = m_bMenuReady ? 40 : 36;
    for (int slot : {panel, 37, 38, 39})
        Put(slot, m_Slot[slot].m_fX, m_Slot[slot].m_fY);
}
