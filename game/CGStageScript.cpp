/*
 * Advances the stage each step in one of two modes. While the mission is frozen and no title phase
 * runs, it steps the dialogue pages and their music; otherwise it steps the waves and then the
 * clear condition. m_nDialogue moves from 0 (opening) to 1 (closing) to 2 (done), and m_nWave
 * counts the spawned areas 0..3, becoming 4 once the clear message is sent.
 */
#include "game/CGStageScript.h"

#include <cstdio>

#include "game/CPMission.h"
#include "game/SceneSprites.h"
#include "platform/window/StepLimit.h"
#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS(CGStageScript, CGEvent)

CGStageScript::CGStageScript(int stage) : m_pScript(StageScriptFor(stage))
{
    // The boss-only stages and the final stage have no waves.
    if (m_pScript != nullptr && (m_pScript->kind == EStageKind::BossOnly || m_pScript->kind == EStageKind::Final))
        m_nWave = 3;
}

bool CGStageScript::Init()
{
    CGEvent::Init();
    const uint16_t anim = m_pScript != nullptr ? m_pScript->anim : 0;
    // Sequence 0 is the title and sequence 1 the first opening page; the later pages are numbered
    // on from there.
    scene::SetUp(m_Title, anim, 0);
    scene::SetUp(m_Page, anim, 1);
    m_Title.m_bFlip = m_Page.m_bFlip = 0;
    return true;
}

void CGStageScript::Draw(int mode)
{
    if (g_pMission != nullptr && g_pMission->m_bFreeze)
        CGEvent::Draw(mode);
}

void CGStageScript::OnMessage(SMessage* msg)
{
    // Any key-down asks for the current page to end; DialogueStep consumes the request.
    if (msg != nullptr && msg->m_nMsg == MSG_KEY_DOWN)
        m_bSkip = 1;
}

void CGStageScript::Act()
{
    CGEvent::Act();
    // Once banner B is set, only the base class acts.
    if (m_bBannerB || m_pScript == nullptr)
        return;
    if (g_pMission != nullptr && g_pMission->m_bFreeze && !m_bTitle)
        DialogueStep();
    else
        WaveStep();
}

void CGStageScript::Report(const char* what, int number) const
{
    char n[16] = "";
    if (number >= 0)
        std::snprintf(n, sizeof n, " %d", number);
    std::fprintf(stderr, "Tavu: event stage %d: %s%s at step %llu\n", m_pScript != nullptr ? m_pScript->stage : -1,
                 what, n, static_cast<unsigned long long>(plat::StepLimit::Steps()));
}

void CGStageScript::ShowPage(uint16_t seq)
{
    scene::SetUp(m_Page, m_pScript->anim, seq);
    m_Page.m_bFlip = 0;
}

void CGStageScript::DialogueStep()
{
    const SStageScript& s = *m_pScript;
    if (m_nDialogue >= 2)
        return;  // both dialogues are over
    if (m_nPage == 0 && !m_bMusic) {
        if (m_nDialogue == 0) {
            scene::PlayBgm(StageMusicName(s.openingMusic));
            m_bMusic = 1;
        } else if (s.closingPages > 0) {
            // The title phase runs again before the closing dialogue.
            m_bMusic = 1;
            m_bBannerA = 1;
            m_bTitle = 1;
            Report("closing title");
            scene::PlayBgm(StageMusicName(s.closingMusic));
            return;
        } else {
            // No closing dialogue: banner B ends the stage at once.
            Report("no closing dialogue");
            ++m_nDialogue;
            m_nPageTimer = 0;
            m_bBannerA = 0;
            m_bBannerB = 1;
            return;
        }
    }
    const bool opening = m_nDialogue == 0;
    const int16_t pages = opening ? s.openingPages : s.closingPages;
    // The page is checked against both the page count and MAX_PAGES before the frame list is
    // indexed.
    if (m_nPage < 0 || m_nPage >= pages || pages > SStageScript::MAX_PAGES)
        return;
    // The key is unique for each page of both dialogues, so each page is reported once even though
    // this runs every step.
    if (m_nReportedPage != m_nDialogue * SStageScript::MAX_PAGES + m_nPage) {
        m_nReportedPage = m_nDialogue * SStageScript::MAX_PAGES + m_nPage;
        Report(opening ? "opening page" : "closing page", m_nPage + 1);
    }
    const uint16_t* frames = opening ? s.openingFrames : s.closingFrames;
    m_Frame.SetAction(ANIM_FRAME, frames[m_nPage], 0);
    // On the final stage the first and third opening pages face the other way.
    m_Frame.m_bFlip = s.kind == EStageKind::Final && opening && (m_nPage == 0 || m_nPage == 2) ? 1 : 0;

    bool skipped = false;
    if (m_bSkip) {
        m_bSkip = 0;
        skipped = true;
    } else if (m_nPageTimer++ < PAGE_STEPS - 1) {
        return;
    }
    // Opening pages are sequences 1..openingPages and the closing pages follow them. With 3
    // opening pages, the second closing page is sequence 5.
    const uint16_t first = opening ? 1 : static_cast<uint16_t>(s.openingPages + 1);
    if (m_nPage + 1 < pages) {
        ShowPage(static_cast<uint16_t>(first + m_nPage + 1));
        m_nPageTimer = 0;
        ++m_nPage;
        return;
    }
    m_nPage = 0;
    m_nPageTimer = 0;
    m_bBannerA = 0;
    m_bBannerB = 1;
    // Cleared so the page-0 branch above runs again for the closing dialogue.
    m_bMusic = 0;
    Report(opening ? "opening ends" : "closing ends");
    if (opening) {
        m_nDialogue = 1;
        ShowPage(static_cast<uint16_t>(s.openingPages + 1));
        m_bSkip = 0;
        // On the final stage, a skipped opening picks FINAL_SKIPPED_FIGHT_MUSIC in place of the
        // row's fight music.
        const int fight = s.kind == EStageKind::Final && skipped ? FINAL_SKIPPED_FIGHT_MUSIC : s.fightMusic;
        scene::PlayBgm(StageMusicName(fight));
    } else {
        ++m_nDialogue;
    }
}

void CGStageScript::WaveStep()
{
    if (g_pMission == nullptr || m_nWave >= 4)
        return;
    const EStageKind kind = m_pScript->kind;
    // Each of waves 1..3 waits until every enemy is dead, then spawns the next area.
    if (m_nWave < 3) {
        if (!g_pMission->IsEnemyAllDead())
            return;
        ++m_nWave;
        Report("wave", m_nWave);
        if (CGWorld* world = g_pMission->World())
            world->SpawnArea(m_nWave);
        if (m_nWave == 3 && kind == EStageKind::WavesBoss)
            scene::PlayBgm(StageMusicName(m_pScript->bossMusic));
        return;
    }
    // After the third wave, the clear condition depends on the stage kind: all enemies dead for
    // Waves, the duel's end on Final before boss mode, and all bosses dead otherwise.
    bool holds;
    if (kind == EStageKind::Waves)
        holds = g_pMission->IsEnemyAllDead();
    else if (kind == EStageKind::Final && !m_bBossMode)
        holds = m_bDuelEnd != 0;
    else
        holds = g_pMission->IsBossAllDead();
    if (holds)
        CountToClear();
}

void CGStageScript::CountToClear()
{
    const int16_t before = m_nCounter++;
    // The old value runs 0..25 over 26 returning steps, and the 27th holding step clears. The
    // counter resets only here, so those steps need not be consecutive.
    if (before <= CLEAR_STEPS - 2)
        return;
    m_nCounter = 0;
    m_nWave = 4;
    Report("clear");
    SendClear();
    // From the first boss on the game runs at 24 steps a second.
    if (m_pScript->stage == 1)
        CPMission::SetGameSpeed(24);
}

void CGStageScript::SendClear()
{
    SMessage msg{};
    msg.m_nMsg = MSG_REMOVE;
    msg.m_bFlag = 0;
    msg.m_bFreeze = 1;
    // This relies on WaveStep having already checked g_pMission.
    g_pMission->OnMessage(&msg);
}
