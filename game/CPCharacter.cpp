/*
 * Runs the character-select scene. Init loads the select sprite set and music, sets up the
 * background, panels and markers, and makes one hero figure, or two with two players. Each Act
 * steps the figures in play, drains input, then runs the state machine. Choosing picks a side, and
 * A, B or a timeout confirms. Confirming writes hero types into the mission config and starts the
 * jump. Leaving moves the figures for a fixed count and then requests the world select. Draw
 * derives panel and marker sequences from m_nChoice and m_bDecided.
 */
#include "game/CPCharacter.h"

#include "display/CGMessage.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/heroes/CIUShow.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/SceneSprites.h"
#include "platform/window/ScanCodes.h"
#include "sprites/ActionName.h"

IMPLEMENT_RTCLASS(CPCharacter, CProcess)

namespace {
constexpr uint16_t ANIM_CHAR_BACKGROUND = 0, ANIM_PANEL = 1, ANIM_MARKER = 3;
// Panel sequences.
constexpr uint16_t PANEL_CHOSEN = 0, PANEL_CONFIRMED = 1, PANEL_SECOND = 2, PANEL_SECOND_CONFIRMED = 3,
                   PANEL_NOT_CHOSEN = 4;
constexpr float SHOW_X[2] = {95, 548}, SHOW_Y[2] = {457, 456};
constexpr float JUMP_FLOOR = 457;
constexpr int16_t JUMP_ATTACK_STEP = 10, JUMP_ATTACK_SECOND_STEP = 17;
constexpr int SOUND_MOVE = 46, SOUND_LEFT_HERO = 6, SOUND_RIGHT_HERO = 15;
// The hero each side shows.
constexpr int SIDE_HERO[2] = {ETT_BRASK, ETT_VELMARON};
}  // namespace

CPCharacter::~CPCharacter()
{
    DeleteShow(LEFT);
    DeleteShow(RIGHT);
}

bool CPCharacter::Init()
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    scene::PlayBgm("Bgm\\B-4.mp3");
    scene::LoadSet("SPR\\EIF\\Select.spr");
    scene::SetUp(m_Background, ANIM_CHAR_BACKGROUND);
    scene::SetUp(m_Panel[LEFT], ANIM_PANEL);
    scene::SetUp(m_Panel[RIGHT], ANIM_PANEL + 1);
    scene::SetUp(m_Marker[LEFT], ANIM_MARKER, 0);
    scene::SetUp(m_Marker[RIGHT], ANIM_MARKER, 2);
    // Without a mission config the scene acts as one player.
    m_bOnePlayer = g_pMissionCfg == nullptr || g_pMissionCfg->m_bOnePlayer != 0 ? 1 : 0;
    CreateShow(LEFT);
    if (!m_bOnePlayer)
        CreateShow(RIGHT);
    m_nState = ST_CHOOSING;
    m_nChoice = LEFT;
    m_nCounter = 0;
    m_bDecided = 0;
    return true;
}

void CPCharacter::DeleteShow(int side)
{
    // Deleting null does nothing, so a side can be cleared whether or not it has a figure.
    delete m_pShow[side];
    m_pShow[side] = nullptr;
}

void CPCharacter::CreateShow(int side)
{
    // The figure lives in the scene's arena and outside every stage list:
    // only its class, its hero type and a handle of its own are given.
    DeleteShow(side);
    // The handle and type globals are set only for the span of the CreateObject call and are reset
    // right after.
    g_hNewEntity = 1;
    g_nNewEntityType = SIDE_HERO[side];
    auto* s = static_cast<CIUShow*>(CIUShow::classCIUShow.CreateObject());
    g_hNewEntity = 0;
    if (s == nullptr)
        return;
    s->m_fX = SHOW_X[side];
    s->m_fY = SHOW_Y[side];
    s->Init(0);
    s->m_Ani.m_bFlip = side == LEFT ? 1 : 0;  // both face the middle
    m_pShow[side] = s;
}

void CPCharacter::Act()
{
    for (int side = LEFT; side <= RIGHT; ++side)
        if (m_pShow[side] != nullptr && InPlay(side))
            m_pShow[side]->Act();
    HandleInput();
    switch (m_nState) {
    case ST_CHOOSING:
        // The counter is compared before it is incremented. With LAST_CHOOSING_STEP at N, the
        // state turns to confirm on the (N+2)th choosing step.
        if (m_nCounter++ > LAST_CHOOSING_STEP)
            m_nState = ST_CONFIRM;
        break;
    case ST_CONFIRM:
        Confirm();
        break;
    case ST_LEAVING:
        JumpOut();
        break;
    default:
        break;
    }
}

void CPCharacter::HandleInput()
{
    SInputEvent e;
    while (scene::NextInput(e)) {
        // Esc is taken in every state, also during the jump-out.
        if (e.byKind == IE_KEYBOARD && e.wCode == 1 && e.nValue == SCAN_ESCAPE) {
            Leave("CPMainPage");
            continue;
        }
        // Commands count only while choosing, so buttons pressed during the jump-out are ignored.
        if (e.byKind != IE_COMMAND || e.wCode != 0 || m_nState != ST_CHOOSING)
            continue;
        switch (e.nValue) {
        case BTN_LEFT:
            Choose(LEFT);
            break;
        case BTN_RIGHT:
            Choose(RIGHT);
            break;
        case BTN_A:
        case BTN_B:
            m_nState = ST_CONFIRM;
            break;
        default:
            break;
        }
    }
}

void CPCharacter::Choose(int side)
{
    scene::PlayEffect(SOUND_MOVE);
    m_nChoice = static_cast<int16_t>(side);
    // With two players both figures stay, and the choice only decides which panel shows as chosen
    // and which player slot gets which hero.
    if (m_bOnePlayer) {
        // One figure at a time; choosing a side again starts its figure anew.
        DeleteShow(1 - side);
        CreateShow(side);
    }
}

void CPCharacter::Confirm()
{
    if (g_pMissionCfg != nullptr) {
        if (m_bOnePlayer) {
            // One player: slot 0 gets the hero of the chosen side. Two players: the chosen side's
            // slot gets ETT_BRASK and the other ETT_VELMARON, e.g. choosing RIGHT gives slot 1
            // Brask and slot 0 Velmaron.
            g_pMissionCfg->m_Player[0].m_nType = SIDE_HERO[m_nChoice];
        } else {
            g_pMissionCfg->m_Player[m_nChoice].m_nType = ETT_BRASK;
            g_pMissionCfg->m_Player[1 - m_nChoice].m_nType = ETT_VELMARON;
        }
    }
    for (int side = LEFT; side <= RIGHT; ++side) {
        CIUShow* s = m_pShow[side];
        if (s == nullptr || !InPlay(side))
            continue;
        s->m_bChosen = 1;
        s->m_fY = JUMP_FLOOR;
        s->m_Ani.SetActionById(ACT_JumpM, 0, 0);
    }
    // With one player only the chosen side's sound plays; with two, both play.
    if (!m_bOnePlayer || m_nChoice == LEFT)
        scene::PlayEffect(SOUND_LEFT_HERO);
    if (!m_bOnePlayer || m_nChoice == RIGHT)
        scene::PlayEffect(SOUND_RIGHT_HERO);
    m_bDecided = 1;
    m_nState = ST_LEAVING;
    m_nCounter = 0;
}

void CPCharacter::JumpOut()
{
    // The test comes before the increment, and the figures still move on the step that calls
    // Leave.
    if (m_nCounter++ > LAST_JUMP_STEP)
        Leave("CPWorldSelect");
    for (int side = LEFT; side <= RIGHT; ++side) {
        CIUShow* s = m_pShow[side];
        if (s == nullptr || !InPlay(side))
            continue;
        // Each figure moves 7 pixels a step toward the opposite side. Left figures are flipped and
        // go right; right figures go left.
        s->m_fX += s->m_Ani.m_bFlip ? 7.0f : -7.0f;
        // The counter was already incremented, so integer division gives a rise then a fall. Step
        // 1 gives (1-20)/2 = -9, steps 20 and 21 give 0, and step 30 gives +5.
        s->m_fY += static_cast<float>((m_nCounter - 20) / 2);
        if (m_nCounter == JUMP_ATTACK_STEP)
            s->m_Ani.SetActionById(ACT_AttackJA2, 0, 0);
        else if (m_nCounter == JUMP_ATTACK_SECOND_STEP)
            s->m_Ani.SetActionById(ACT_AttackJA2, 1, 0);
    }
}

void CPCharacter::Leave(const char* next)
{
    // The scene is captured and a fade started before the next scene is requested by its class
    // name.
    CaptureScene(true);
    FadeOut(100, 16, 0);
    ChangeProcess(scene::SceneRecord(next));
}

void CPCharacter::Draw(int)
{
    scene::Draw(m_Background, m_fCenterX, m_fCenterY);
    const int chosen = m_nChoice, other = 1 - m_nChoice;
    if (m_bOnePlayer) {
        m_Panel[chosen].SetSequenceKeepFrame(m_bDecided ? PANEL_CONFIRMED : PANEL_CHOSEN);
        m_Panel[other].SetSequenceKeepFrame(PANEL_NOT_CHOSEN);
        // In one-player mode the marker sequence is 2*chosen+1: 1 for the left side, 3 for the
        // right. These are the same sequences the two-player branch sets for its markers, which
        // Init set up at 0 and 2.
        if (m_bDecided)
            m_Marker[chosen].SetSequenceKeepFrame(static_cast<uint16_t>(2 * chosen + 1));
    } else {
        m_Panel[chosen].SetSequenceKeepFrame(m_bDecided ? PANEL_CONFIRMED : PANEL_CHOSEN);
        m_Panel[other].SetSequenceKeepFrame(m_bDecided ? PANEL_SECOND_CONFIRMED : PANEL_SECOND);
        if (m_bDecided) {
            m_Marker[LEFT].SetSequenceKeepFrame(1);
            m_Marker[RIGHT].SetSequenceKeepFrame(3);
        }
    }
    for (CSprAni& panel : m_Panel)
        scene::Draw(panel, m_fCenterX, m_fCenterY);
    for (int side = LEFT; side <= RIGHT; ++side)
        scene::Draw(m_Marker[side], m_fMarkerX[side], m_fMarkerY[side]);
    // Figures are drawn last, over the panels and markers.
    for (CIUShow* s : m_pShow)
        if (s != nullptr)
            s->Draw(0);
}
