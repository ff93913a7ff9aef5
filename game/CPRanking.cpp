/*
 * Shows the best-score table and lets players who placed enter a name. Init loads the stored
 * records into slots 0..5, puts the new results in slots 6 and 7, and sorts pointers to all eight
 * ascending by score. Row reads the table from the top of that list, so the two lowest never show.
 * Act runs three states off a shared step counter and flag: the table slides in, players who
 * placed edit three codes, then the table is saved and held until a press or a timeout.
 */
#include "game/CPRanking.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "display/CGMessage.h"
#include "display/SSurfaceDesc.h"
#include "entities/EntityTypes.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CRankingFile.h"
#include "game/SceneSprites.h"
#include "sprites/CGSprManager.h"
#include "sprites/SprTypes.h"

IMPLEMENT_RTCLASS(CPRanking, CProcess)

namespace {

constexpr uint16_t ANIM_RANKING_BACKGROUND = 0, ANIM_FACE = 4;
// Digit, letter and symbol animations of old and new results.
constexpr uint16_t kDigitAnim[2] = {6, 2}, kLetterAnim[2] = {5, 1}, kSymbolAnim[2] = {7, 3};
constexpr uint16_t SEQ_SEPARATOR = 15, SEQ_MARKER = 4;

constexpr float ROW_Y = 171, ROW_STEP = 52;
constexpr int X_RANK = 55, X_FACE = 106, X_NAME = 158, NAME_STEP = 30, X_MARKER = 265, X_SCORE = 460, SCORE_STEP = 25,
              SCORE_DIGITS = 7, X_CHAPTER = 525, X_SEPARATOR = 555, X_STAGE = 585;

// New results sit in slots 6 and 7 and stored ones below them, and LoadRanking keeps m_nSlot equal
// to the slot index, so this test tells the two apart.
bool IsNew(const SRankRecord& r) { return r.m_nSlot >= CPRanking::SLOT_PLAYER0; }

// The record's picture at (x, y) at a blend level; a sequence past the
// numbering draws nothing.
void DrawAt(CSprAni& ani, uint16_t anim, uint32_t seq, float x, float y, int level)
{
    if (seq > 0xFFFF)
        return;
    ani.SetAction(anim, static_cast<uint16_t>(seq), 0);
    if (g_pSprManager != nullptr && g_pCanvas != nullptr)
        g_pSprManager->DrawSprite(&ani, x, y, SPR_DRAW_NORMAL, level, 0, 0, true);
}

}  // namespace

bool CPRanking::Init()
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    scene::PlayBgm("Bgm\\B-2.mp3");
    scene::LoadSet("Spr\\EIF\\Ranking.spr");
    scene::SetUp(m_Background, ANIM_RANKING_BACKGROUND);
    for (int k = 0; k < 2; ++k) {
        scene::SetUp(m_Digit[k], kDigitAnim[k]);
        scene::SetUp(m_Letter[k], kLetterAnim[k]);
        scene::SetUp(m_Symbol[k], kSymbolAnim[k]);
    }
    scene::SetUp(m_Face, ANIM_FACE);
    for (SRankRecord& r : m_Record)
        r = SRankRecord{};

    LoadRanking();
    const bool onePlayer = g_pMissionCfg == nullptr || g_pMissionCfg->m_bOnePlayer != 0;
    NewResult(SLOT_PLAYER0, 0);
    if (onePlayer)
        m_Record[SLOT_PLAYER1].m_nScore = -10;  // below every real result
    else
        NewResult(SLOT_PLAYER1, 1);
    if (g_pMissionCfg != nullptr) {
        g_pMissionCfg->ResetPlayerInfo(0);
        if (!onePlayer)
            g_pMissionCfg->ResetPlayerInfo(1);
    }

    for (int i = 0; i < SLOTS; ++i)
        m_List[i] = SEntry{m_Record[i].m_nScore, &m_Record[i]};
    SortByScore(m_List, 0, SLOTS - 1);
    if (onePlayer) {
        // The absent player's placeholder stays below the table: scores are
        // signed, and stored ones below it (a modded parameter file gives
        // negative scores) would let it in.  The others keep their order.
        SEntry* const absent =
            std::find_if(m_List, m_List + SLOTS, [&](const SEntry& e) { return e.pRecord == &m_Record[SLOT_PLAYER1]; });
        // Rotating the one-element range [absent, absent + 1) to the front moves the placeholder
        // to m_List[0] and shifts the entries before it up by one.
        std::rotate(m_List, absent, absent + 1);
    }
    // A player outside the table, and an absent second player, start as done, so the entry state
    // can end at once.
    m_bDone[0] = InTable(SLOT_PLAYER0) ? 0 : 1;
    m_bDone[1] = !onePlayer && InTable(SLOT_PLAYER1) ? 0 : 1;

    m_nState = ST_SHOW;
    m_nCounter = 0;
    m_nFlag = 0;
    m_nCursor[0] = m_nCursor[1] = 0;
    return true;
}

void CPRanking::LoadRanking()
{
    // The file state is recorded for SaveRanking. Slots are renumbered after the load, whatever
    // Load left in them, so IsNew and DrawRow can rely on m_nSlot.
    m_bFileOk = CRankingFile::Load(CRankingFile::ProgramFolderPath(), m_Record) ? 1 : 0;
    for (int i = 0; i < SLOTS; ++i)
        m_Record[i].m_nSlot = static_cast<uint16_t>(i);
}

void CPRanking::SaveRanking()
{
    // Nothing is written when the file could not be opened at the start.
    if (!m_bFileOk)
        return;
    // Writes the six shown rows best first, so a new result that placed takes its rank and the
    // lowest stored one drops out.
    SRankRecord rows[TABLE];
    for (int r = 0; r < TABLE; ++r)
        rows[r] = Row(r);
    CRankingFile::Save(CRankingFile::ProgramFolderPath(), rows);
}

void CPRanking::NewResult(int slot, int player)
{
    SRankRecord& r = m_Record[slot];
    // Without a mission configuration the slot keeps the zero record Init gave it.
    if (g_pMissionCfg == nullptr)
        return;
    const SPlayerInfo& info = g_pMissionCfg->m_Player[player];
    r.m_nScore = info.m_nScore;
    r.m_nStage = static_cast<uint16_t>(g_pMissionCfg->m_nStage);
    r.m_nHero = info.m_nType == ETT_VELMARON ? 1 : 0;
}

void CPRanking::SortByScore(SEntry* list, int first, int last)
{
    // Recurses on the part below the pivot and loops on the part above it. Example: with scores 5,
    // 3, 8, 1 and pivot 5, first 3 and then 1 move behind the pivot, giving 5, 3, 1, 8; swapping
    // the pivot into place gives 1, 3, 5, 8.
    while (first < last) {
        const int32_t pivot = list[first].nScore;
        int moved = first;
        for (int i = first + 1; i <= last; ++i)
            if (list[i].nScore < pivot)
                std::swap(list[++moved], list[i]);
        std::swap(list[first], list[moved]);
        SortByScore(list, first, moved - 1);
        first = moved + 1;
    }
}

uint16_t CPRanking::ChapterDigit(uint16_t stage, uint16_t previous)
{
    // Up to stage 12 there are two stages per chapter: stage 0 or 1 gives 1 and stage 12 gives 7.
    // Stages 19 to 21 give 8, 22 gives 9, and 13 to 18 or above 22 keep the previous digit.
    if (stage <= 12)
        return static_cast<uint16_t>(stage / 2 + 1);
    if (stage >= 19 && stage <= 21)
        return 8;
    return stage == 22 ? 9 : previous;
}

uint32_t CPRanking::ScoreDigit(int32_t score, int d)
{
    // The cast makes a negative score show the digits of its unsigned value. Example: 1234567 with
    // d 2 is divided twice to 12345, giving 5.
    uint32_t v = static_cast<uint32_t>(score);
    for (int i = 0; i < d; ++i)
        v /= 10;
    return v % 10;
}

bool CPRanking::InTable(int slot) const
{
    for (int r = 0; r < TABLE; ++r)
        if (&Row(r) == &m_Record[slot])
            return true;
    return false;
}

void CPRanking::Act()
{
    SInputEvent e;
    while (scene::NextInput(e)) {
        // Only commands of player 0 (code 0) or player 1 (code 2) count; halving the code gives
        // the player index.
        if (e.byKind != IE_COMMAND || (e.wCode != 0 && e.wCode != 2))
            continue;
        if (m_nState == ST_ENTRY)
            OnCommand(e.wCode / 2, static_cast<int>(e.nValue));
        else
            m_nFlag = 1;
    }

    ++m_nCounter;
    switch (m_nState) {
    case ST_SHOW:
        if (m_nFlag != 0 || m_nCounter > SHOW_STEPS) {
            m_nState = ST_ENTRY;
            m_nCounter = m_nFlag = 0;
        }
        break;
    case ST_ENTRY:
        // Every tenth step flips the blink phase that DrawRow uses for the code under each cursor.
        if (m_nCounter % 10 == 0)
            m_nFlag = !m_nFlag;
        if ((m_bDone[0] && m_bDone[1]) || m_nCounter > ENTRY_STEPS) {
            m_nState = ST_FINAL;
            m_nCounter = m_nFlag = 0;
            SaveRanking();
        }
        break;
    case ST_FINAL:
        // The flag was cleared on entering this state, so only a press made here ends it early.
        if (m_nFlag != 0 || m_nCounter > SHOW_STEPS)
            Leave();
        break;
    }
}

void CPRanking::OnCommand(int player, int button)
{
    if (m_bDone[player])
        return;
    SRankRecord& r = m_Record[SLOT_PLAYER0 + player];
    int32_t& cursor = m_nCursor[player];
    // The reference is bound to the code under the cursor before any move; only the up and down
    // cases use it.
    uint16_t& code = r.m_nLetter[cursor];
    switch (button) {
    case BTN_LEFT:
        scene::PlayEffect(46);
        if (cursor > 0)
            --cursor;
        break;
    case BTN_RIGHT:
        scene::PlayEffect(46);
        if (cursor < 2)
            ++cursor;
        break;
    case BTN_UP:
        scene::PlayEffect(46);
        // Up from code 0 wraps to CODE_LAST and skips the blank. Down runs from 62 to the blank 63
        // and then back to 0, and a larger code from a damaged file also goes to 0.
        code = code == 0 ? CODE_LAST : static_cast<uint16_t>(code - 1);
        break;
    case BTN_DOWN:
        scene::PlayEffect(46);
        code = code >= CODE_BLANK ? 0 : static_cast<uint16_t>(code + 1);
        break;
    case BTN_B:
        scene::PlayEffect(47);
        m_bDone[player] = 1;
        break;
    default:
        break;
    }
}

void CPRanking::Leave()
{
    CaptureScene(true);
    FadeOut(100, 16, 0);
    ChangeProcess(scene::SceneRecord("CPMainPage"));
}

void CPRanking::Draw(int)
{
    scene::Draw(m_Background, 320, 240);
    for (int r = 0; r < TABLE; ++r)
        DrawRow(r);
}

void CPRanking::DrawRow(int r)
{
    const SRankRecord& rec = Row(r);
    const int k = IsNew(rec) ? 1 : 0;
    // Lower rows get a higher blend level, and new results half of it: row 5 gives 16 * 5 / 6 =
    // 13, or 6 for a new result.
    const int level = k ? 16 * r / 6 / 2 : 16 * r / 6;
    const float y = ROW_Y + ROW_STEP * static_cast<float>(r);
    // In the first state every part slides in from the right, lower rows
    // and parts further right later.
    auto X = [this, r](int rest) {
        if (m_nState != ST_SHOW)
            return static_cast<float>(rest);
        // v grows by 100 each step and starts later for lower rows and for parts further right;
        // the offset, (25 - v / 100) squared, reaches 0 once v is 2500. Example: the stage digit
        // of row 5 (rest 585) has v = 100 * (c - 25) - 2925 and is in place from step 80, inside
        // SHOW_STEPS.
        const int v = 100 * (m_nCounter - 5 * r) - 5 * rest;
        const double d = 0.01 * (v < 2500 ? 2500 - v : 0);
        return static_cast<float>(rest + d * d);
    };

    DrawAt(m_Digit[k], kDigitAnim[k], static_cast<uint32_t>(r + 1), X(X_RANK), y, level);
    DrawAt(m_Face, ANIM_FACE, rec.m_nHero + 1u, X(X_FACE), y, level);

    // The name; the code under a player's cursor blinks while the entry runs.
    const int player = rec.m_nSlot - SLOT_PLAYER0;
    // Only the row of a new result whose player is still typing shows the blink and the marker;
    // the player index is the slot minus 6.
    const bool entering = m_nState == ST_ENTRY && k == 1 && player >= 0 && player <= 1 && !m_bDone[player];
    for (int c = 0; c < 3; ++c) {
        if (entering && m_nFlag != 0 && m_nCursor[player] == c)
            continue;
        const uint16_t code = rec.m_nLetter[c];
        const float x = X(X_NAME + NAME_STEP * c);
        // Codes 0..25 pick letters, 26..35 digits and 36..62 symbols, each counted from the start
        // of its range.
        if (code < CODE_DIGIT)
            DrawAt(m_Letter[k], kLetterAnim[k], code, x, y, level);
        else if (code < CODE_SYMBOL)
            DrawAt(m_Digit[k], kDigitAnim[k], code - CODE_DIGIT, x, y, level);
        else if (code <= CODE_LAST)
            DrawAt(m_Symbol[k], kSymbolAnim[k], code - CODE_SYMBOL, x, y, level);
        // The blank, and any code past it from a damaged file, draws nothing.
    }
    if (entering)
        DrawAt(m_Face, ANIM_FACE, SEQ_MARKER + static_cast<uint32_t>(player), X(X_MARKER), y, level);

    // Seven digits, last first, leading zeros drawn.
    for (int d = 0; d < SCORE_DIGITS; ++d)
        DrawAt(m_Digit[k], kDigitAnim[k], ScoreDigit(rec.m_nScore, d), X(X_SCORE - SCORE_STEP * d), y, level);

    // Chapter and stage within it.  An unknown stage keeps the digit the
    // picture last showed (the score's first digit).
    const uint16_t stage = rec.m_nStage;
    CSprAni& digit = m_Digit[k];
    DrawAt(digit, kDigitAnim[k], ChapterDigit(stage, digit.m_nSeq), X(X_CHAPTER), y, level);
    DrawAt(m_Symbol[k], kSymbolAnim[k], SEQ_SEPARATOR, X(X_SEPARATOR), y, level);
    // The stage within the chapter alternates between 1 and 2 with the parity of the index.
    DrawAt(digit, kDigitAnim[k], stage % 2 + 1u, X(X_STAGE), y, level);
}
