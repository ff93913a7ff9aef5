/*
 * Runs the title menu as a state machine: the title plays in, up and down move over four items, A
 * or B makes one figure react, a flash marks the item at the reaction's given frame, and the scene
 * leaves once both figures are idle again. Init clears both players' info and the stage in the
 * mission configuration. Leave turns the item into the next scene: quit, options, or a start that
 * leads to the hero choice or, with TAVU_STAGE set, straight into a stage.
 */
#include "game/CPMainPage.h"

#include <cstdio>

#include "display/CGMessage.h"
#include "entities/EntityTypes.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/SceneSprites.h"
#include "platform/host/Settings.h"

IMPLEMENT_RTCLASS(CPMainPage, CProcess)

namespace {
// Action numbers in Main.spr: items take 2 to 5, reactions 6 to 9 (by item), and the idles 10 and
// 11 belong to figures 0 and 1.
constexpr uint16_t ANIM_TITLE_BACKGROUND = 0, ANIM_TITLE = 1, ANIM_ITEM = 2, ANIM_REACTION = 6, ANIM_IDLE = 10,
                   ANIM_FLASH = 12;
// The frame of each item's reaction on which the flash starts.
constexpr uint16_t kReactionFrame[CPMainPage::ITEMS] = {6, 4, 3, 5};
}  // namespace

bool CPMainPage::Init()
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    if (g_pMissionCfg != nullptr) {
        g_pMissionCfg->ResetPlayerInfo(0);
        g_pMissionCfg->ResetPlayerInfo(1);
        g_pMissionCfg->m_nStage = 0;
    }
    scene::PlayBgm("Bgm\\b-1.mp3");
    scene::LoadSet("SPR\\EIF\\Main.spr");
    scene::SetUp(m_Background, ANIM_TITLE_BACKGROUND);
    scene::SetUp(m_Title, ANIM_TITLE);
    for (int i = 0; i < ITEMS; ++i)
        scene::SetUp(m_Item[i], static_cast<uint16_t>(ANIM_ITEM + i));
    scene::SetUp(m_Figure[0], ANIM_IDLE);
    scene::SetUp(m_Figure[1], ANIM_IDLE + 1);
    scene::SetUp(m_Flash, ANIM_FLASH);
    m_nState = ST_INTRO;
    return true;
}

void CPMainPage::Act()
{
    // From the menu on, a figure whose other action reports its end goes back to its own idle,
    // which ST_LEAVE waits for.
    if (m_nState > ST_INTRO) {
        for (int f = 0; f < 2; ++f) {
            const uint16_t idle = static_cast<uint16_t>(ANIM_IDLE + f);
            if (m_Figure[f].Advance() && m_Figure[f].m_nAnim != idle)
                m_Figure[f].SetAction(idle, 0, 0);
        }
    }
    switch (m_nState) {
    case ST_INTRO:
        if (m_Title.Advance()) {
            // The title stays on its last frame.
            m_Title.SetFrame(static_cast<uint16_t>(m_Title.m_nFrameCount > 0 ? m_Title.m_nFrameCount - 1 : 0));
            m_nState = ST_CHOOSING;
        }
        break;
    case ST_CHOOSING:
        Choose();
        break;
    case ST_REACTION: {
        const CSprAni& fig = m_Figure[ReactingFigure()];
        // A reaction that ended without showing its frame (short data) counts
        // as reached, so the title cannot hang here.
        if (fig.m_nFrame == kReactionFrame[m_nItem] || fig.m_nAnim != ANIM_REACTION + m_nItem)
            m_nState = ST_FLASH_START;
        break;
    }
    case ST_FLASH_START:
        scene::PlayEffect(47);
        m_fFlashX = 320;
        // The flash sits on the chosen item where Draw places it: item 2 gives 270 + 112 = 382.
        m_fFlashY = static_cast<float>(270 + 56 * m_nItem);
        m_Flash.SetAction(ANIM_FLASH, 0, 0);
        m_nState = ST_FLASH;
        break;
    case ST_FLASH:
        if (m_Flash.Advance())
            m_nState = ST_LEAVE;
        break;
    case ST_LEAVE:
        if (m_Figure[0].m_nAnim == ANIM_IDLE && m_Figure[1].m_nAnim == ANIM_IDLE + 1)
            Leave();
        break;
    }
}

void CPMainPage::Choose()
{
    SInputEvent e;
    while (scene::NextInput(e)) {
        if (e.byKind != IE_COMMAND)
            continue;
        switch (e.nValue) {
        case BTN_UP:
            scene::PlayEffect(46);
            // Moves stop at the ends without wrapping, and the sound plays even then.
            if (m_nItem > 0)
                --m_nItem;
            break;
        case BTN_DOWN:
            scene::PlayEffect(46);
            if (m_nItem < ITEMS - 1)
                ++m_nItem;
            break;
        case BTN_A:
        case BTN_B:
            scene::PlayEffect(3);
            // Items 0 and 2 make figure 0 react, items 1 and 3 figure 1; the return leaves any
            // later events in the queue.
            m_Figure[ReactingFigure()].SetAction(static_cast<uint16_t>(ANIM_REACTION + m_nItem), 0, 0);
            m_nState = ST_REACTION;
            return;
        default:
            break;
        }
    }
}

const char* CPMainPage::StartScene() { return "CPCharacter"; }

bool CPMainPage::EnterStageAtOnce()
{
    // Test setting: the start items enter stage N directly, the first
    // player with the first hero and the second with the second.
    const std::optional<long long> n = plat::Settings::GetInt("TAVU_STAGE");
    if (!n.has_value()) {
        if (plat::Settings::IsSet("TAVU_STAGE"))
            std::fprintf(stderr, "Tavu: TAVU_STAGE is not a number; the select scenes follow\n");
        return false;
    }
    // These are the same indices that have an event script name in CPMission::EventClassName.
    if (!((*n >= 0 && *n <= 12) || (*n >= 19 && *n <= 22))) {
        std::fprintf(stderr, "Tavu: TAVU_STAGE=%lld is no stage (0..12, 19..22); the select scenes follow\n", *n);
        return false;
    }
    // Leave calls this only with a configuration present.
    CGMissionCfg& cfg = *g_pMissionCfg;
    for (int i = 0; i < 2; ++i) {
        cfg.m_Player[i].m_nType = i == 0 ? ETT_BRASK : ETT_VELMARON;
        cfg.ResetPlayerInfo(i);
    }
    cfg.m_nStage = static_cast<int16_t>(*n);
    cfg.m_nArea = 0;
    cfg.MakeMapName();
    return true;
}

void CPMainPage::Leave()
{
    scene::PlayEffect(2);
    // Items: 0 one-player start, 1 two-player start, 2 options, 3 quit.
    if (m_nItem == 3) {
        // Quit leaves at once, without a fade.
        ChangeProcess(scene::SceneRecord("CPQuit"));
        return;
    }
    const char* next = m_nItem == 2 ? "CPOption" : StartScene();
    // Item 0 sets a one-player game and item 1 a two-player one before the stage test, which may
    // replace the hero choice with the mission.
    if (m_nItem <= 1 && g_pMissionCfg != nullptr) {
        g_pMissionCfg->m_bOnePlayer = m_nItem == 0 ? 1 : 0;
        if (EnterStageAtOnce())
            next = "CPMission";
    }
    SClassRecord* r = scene::SceneRecord(next);
    if (r == nullptr) {
        // A scene the program does not have yet: the menu stays.
        m_nState = ST_CHOOSING;
        return;
    }
    CaptureScene(true);
    FadeOut(100, 16, 0);
    ChangeProcess(r);
}

void CPMainPage::Draw(int)
{
    scene::Draw(m_Background, 320, 240);
    scene::Draw(m_Title, 320, 240);
    if (m_nState < ST_CHOOSING)
        return;
    for (int i = 0; i < ITEMS; ++i) {
        uint16_t frame = 0;
        // The chosen item shows frame 1 while choosing and reacting and frame 2 from the flash on;
        // the others show frame 0.
        if (i == m_nItem)
            frame = m_nState < ST_FLASH_START ? 1 : 2;
        m_Item[i].SetFrame(frame);
        scene::Draw(m_Item[i], 320, static_cast<float>(270 + 56 * i));
    }
    for (int f = 0; f < 2; ++f)
        scene::Draw(m_Figure[f], m_fFigureX[f], m_fFigureY[f]);
    if (m_nState == ST_FLASH)
        scene::Draw(m_Flash, m_fFlashX, m_fFlashY);
}
