/*
 * Runs the chapter select as a state machine. Init reads the progress file to find the highest
 * unlocked chapter, sets up one button per chapter up to it with chapter 0 lit, and lays out the
 * cursor positions. Choose moves the lit button with left and right. A or B starts a sequence in
 * which the cursor plays, turns, and a confirmation picture plays, each phase timed by
 * PlayThenHold on the shared counter. The leave state then sets the chapter's first stage and
 * switches to the mission; Escape goes back to the hero choice instead.
 */
#include "game/CPWorldSelect.h"

#include "display/CGMessage.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CProgressFile.h"
#include "game/SceneSprites.h"
#include "platform/window/ScanCodes.h"

IMPLEMENT_RTCLASS(CPWorldSelect, CProcess)

namespace {
constexpr uint16_t ANIM_WORLD_BACKGROUND = 0, ANIM_BUTTON = 1, ANIM_CURSOR = 10, ANIM_CONFIRM = 11;
// Chapters 0..6 start two stages apart, and chapters 7 and 8 start at 19 and 22.
constexpr int16_t kFirstStage[CPWorldSelect::CHAPTERS] = {0, 2, 4, 6, 8, 10, 12, 19, 22};
}  // namespace

int16_t CPWorldSelect::FirstStage(int chapter) { return chapter >= 0 && chapter < CHAPTERS ? kFirstStage[chapter] : 0; }

bool CPWorldSelect::Init()
{
    scene::PlayBgm("Bgm\\b-3.mp3");
    if (g_pMissionCfg != nullptr) {
        CProgressFile::Load(CProgressFile::ProgramFolderPath(), g_pMissionCfg->m_dwProgress);
        const int difficulty = g_pGameManager != nullptr ? g_pGameManager->m_nDifficulty : 1;
        // A damaged file may hold any byte: it is taken as the last chapter
        // here, and the stored value stays as it is until a stage saves.
        g_pMissionCfg->m_nChapter = CProgressFile::Chapter(g_pMissionCfg->m_dwProgress, difficulty);
    }
    scene::LoadSet("SPR\\EIF\\savemenu.spr");
    scene::SetUp(m_Background, ANIM_WORLD_BACKGROUND);
    for (int c = 0; c <= LastChapter(); ++c) {
        scene::SetUp(m_Button[c], static_cast<uint16_t>(ANIM_BUTTON + c));
        m_Button[c].SetFrame(c == 0 ? 1 : 0);
    }
    scene::SetUp(m_Cursor, ANIM_CURSOR);
    scene::SetUp(m_Confirm, ANIM_CONFIRM);
    for (int c = 0; c < CURSOR_POSITIONS; ++c) {
        // The positions form two rows of five: position c lies at x 124 + 102 * (c % 5) and y 191
        // + 170 * (c / 5), so position 7 is at (328, 361).
        m_fCursorX[c] = static_cast<float>(124 + 102 * (c % 5));
        m_fCursorY[c] = static_cast<float>(191 + 170 * (c / 5));
    }
    m_nState = ST_CHOOSING;
    m_nSelect = 0;
    m_nCounter = 0;
    return true;
}

int CPWorldSelect::LastChapter() const
{
    const int n = g_pMissionCfg != nullptr ? g_pMissionCfg->m_nChapter : 0;
    return n < 0 ? 0 : n >= CHAPTERS ? CHAPTERS - 1 : n;
}

bool CPWorldSelect::PlayThenHold(CSprAni& ani, int32_t hold)
{
    // The picture advances only while the counter is 0. Once Advance reports the end, the picture
    // is pinned to its last frame and counting starts.
    if (m_nCounter == 0) {
        if (!ani.Advance())
            return false;
        ani.SetFrame(static_cast<uint16_t>(ani.m_nFrameCount > 0 ? ani.m_nFrameCount - 1 : 0));
    }
    // With hold 8, the step that passes the end leaves the counter at 1, and the eighth step after
    // it returns true. That step resets the counter for the next phase.
    if (m_nCounter++ < hold)
        return false;
    m_nCounter = 0;
    return true;
}

void CPWorldSelect::Act()
{
    switch (m_nState) {
    case ST_CHOOSING:
        Choose();
        break;
    case ST_CURSOR:
        // The cursor plays to its end; CURSOR_HOLD steps later it turns.
        if (PlayThenHold(m_Cursor, CURSOR_HOLD)) {
            scene::PlayEffect(22);
            m_Cursor.SetAction(ANIM_CURSOR, 1, 0);
            m_nState = ST_CURSOR_CONFIRM;
        }
        break;
    case ST_CURSOR_CONFIRM:
        if (PlayThenHold(m_Cursor, CONFIRM_HOLD))
            m_nState = ST_CONFIRM;
        break;
    case ST_CONFIRM:
        if (PlayThenHold(m_Confirm, CONFIRM_HOLD))
            m_nState = ST_LEAVE;
        break;
    case ST_LEAVE:
        CaptureScene(true);
        scene::PlayEffect(26);
        FadeOut(100, 16, 0);
        if (g_pMissionCfg != nullptr)
            g_pMissionCfg->m_nStage = FirstStage(m_nSelect);
        m_nState = ST_LEFT;
        ChangeProcess(scene::SceneRecord("CPMission"));
        break;
    default:
        break;
    }
}

void CPWorldSelect::Choose()
{
    SInputEvent e;
    while (scene::NextInput(e)) {
        if (e.byKind == IE_KEYBOARD && e.wCode == 1 && e.nValue == SCAN_ESCAPE) {
            Leave("CPCharacter");  // back to the hero choice
            return;
        }
        if (e.byKind != IE_COMMAND || (e.wCode != 0 && e.wCode != 2))
            continue;
        switch (e.nValue) {
        case BTN_RIGHT:
            Move(+1);
            break;
        case BTN_LEFT:
            Move(-1);
            break;
        case BTN_A:
        case BTN_B:
            scene::PlayEffect(22);
            m_Cursor.SetAction(ANIM_CURSOR, 0, 0);
            m_nState = ST_CURSOR;
            // The counter restarts so that PlayThenHold advances the cursor from its first step;
            // returning leaves any later events queued.
            m_nCounter = 0;
            return;
        default:
            break;
        }
    }
}

void CPWorldSelect::Move(int by)
{
    const int to = m_nSelect + by;
    // A refused move plays a different sound: if chapter 3 is the last unlocked, moving right from
    // 3 stays there.
    if (to < 0 || to > LastChapter()) {
        scene::PlayEffect(51);
        return;
    }
    scene::PlayEffect(48);
    m_Button[m_nSelect].SetFrame(0);
    m_nSelect = to;
    m_Button[m_nSelect].SetFrame(1);
}

void CPWorldSelect::Leave(const char* next)
{
    CaptureScene(true);
    FadeOut(100, 16, 0);
    m_nState = ST_LEFT;
    ChangeProcess(scene::SceneRecord(next));
}

void CPWorldSelect::Draw(int)
{
    scene::Draw(m_Background, 320, 240);
    for (int c = 0; c <= LastChapter(); ++c)
        scene::Draw(m_Button[c], 320, 240);
    // The order of the states lets these tests show the cursor from the cursor phase on, and add
    // the confirmation picture from ST_CONFIRM on, through leaving.
    if (m_nState >= ST_CURSOR)
        scene::Draw(m_Cursor, m_fCursorX[m_nSelect], m_fCursorY[m_nSelect]);
    if (m_nState >= ST_CONFIRM)
        scene::Draw(m_Confirm, 320, 240);
}
