/*
 * Runs the stage's interface once per call of Act: queued events go through OnKey, the keyboard
 * device is polled, and ReadInput hands the players' buttons to m_Input, which calls back
 * OnPlayerKey to message each hero. Act then advances the animated slots and steps each player's
 * panels, and finally runs either the pause menu or the continue countdown. Start fills m_Slot
 * from kSlots and creates the players, and OnMessage reacts to removed heroes, landed blows and
 * power-ups. The globals g_pMission, g_pMissionCfg, g_pMessage and g_pEntityManager are shared
 * with the rest of the game, and each is tested for null before use.
 */
#include "game/CGInterface.h"

#include "display/CGMessage.h"
#include "display/SInputState.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/units/CIUnit.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CGameProc.h"
#include "game/CPGameOver.h"
#include "game/CPMainPage.h"
#include "game/CPMission.h"
#include "game/IShellDevices.h"
#include "game/SceneSprites.h"
#include "platform/window/ScanCodes.h"

IMPLEMENT_RTCLASS(CGInterface, CGObj)

CGInterface* g_pInterface = nullptr;
// Null means no picture is reported, and SetDrawRecorder replaces it.
CGInterface::DrawRecorder CGInterface::s_pfnRecorder = nullptr;

namespace {

// Counted in calls of Act: the hit counter slides in for 5 steps, rests for 25 and slides out for
// 5. DrawHitCounter's own offsets are written for a five-step slide.
constexpr int COMBO_IN_STEPS = 5;
constexpr int COMBO_SHOWN_STEPS = 25;
constexpr int COMBO_OUT_STEPS = 5;
// The struck-enemy panel stays for 75 steps after the last blow.
constexpr int PANEL_STEPS = 75;
// While boosted, the gauge falls from 100 to 0 over 250 steps.
constexpr int BOOST_STEPS = 250;
// Steps between m_bGameOver being set and the move to the game-over scene.
constexpr int GAME_OVER_DELAY = 26;

// Stages 19 to 21 use boss gauges 1 and 2 instead of gauge 0, and DrawBossGauges repeats the same
// range test.
bool TwoBossStage(int stage) { return stage >= 19 && stage <= 21; }

// Keeps a value within the display fields, so -12 becomes 0 and 70000 becomes 65535.
uint16_t Clamp16(int32_t v) { return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// Slots set by Start: animation, start sequence, position.
struct SSlotSetUp {
    int slot;
    uint16_t anim, seq;
    float x, y;
};
// Start applies every row in order through SetSlot. Slots 0, 1, 26 to 31, 33 to 35 and 41 to 43
// are never set here. The positions are screen coordinates, and player 2's pictures add
// PLAYER2_SHIFT to x when drawn.
constexpr SSlotSetUp kSlots[] = {
    {2, 0, 0, 143, 40},    {3, 10, 0, 103, 28},   {4, 2, 0, 42, 41},     {5, 5, 0, 42, 41},     {6, 21, 0, 42, 41},
    {7, 21, 1, 42, 41},    {8, 16, 0, 67, 440},   {9, 19, 0, 42, 99},    {10, 8, 10, 154, 29},  {11, 1, 0, 143, 40},
    {12, 3, 0, 265, 48},   {13, 4, 0, 265, 48},   {14, 6, 0, 265, 59},   {15, 7, 0, 224, 59},   {16, 17, 0, 123, 99},
    {17, 4, 0, 187, 118},  {18, 3, 0, 225, 113},  {19, 14, 0, 318, 440}, {20, 15, 0, 318, 440}, {21, 18, 0, 320, 240},
    {22, 9, 0, 260, 29},   {23, 11, 0, 129, 434}, {24, 12, 0, 103, 93},  {25, 13, 0, 103, 93},  {32, 20, 0, 143, 40},
    {36, 22, 0, 320, 240}, {37, 22, 1, 320, 193}, {38, 22, 2, 320, 251}, {39, 22, 5, 320, 305}, {40, 22, 8, 320, 240},
    {44, 23, 0, 143, 447}, {45, 3, 0, 265, 455},  {46, 4, 1, 265, 455},  {47, 24, 0, 143, 440}, {48, 11, 0, 103, 435},
    {49, 16, 0, 42, 441},
};

}  // namespace

// Registers itself as g_pInterface and makes every slot use the interface sprite set. m_bKeyDevice
// records whether the keyboard device was created, so the destructor releases only a device that
// exists.
CGInterface::CGInterface()
{
    g_pInterface = this;
    for (SHudSlot& s : m_Slot)
        s.m_Ani.m_nSet = s.m_Ani.m_nBaseSet = SET;
    if (g_pMessage != nullptr)
        m_bKeyDevice = g_pMessage->Create(g_GameProc.GetHwnd()) ? 1 : 0;
}

CGInterface::~CGInterface()
{
    if (m_bKeyDevice && g_pMessage != nullptr)
        g_pMessage->Release();
    // Clears the global only if no later interface has replaced it.
    if (g_pInterface == this)
        g_pInterface = nullptr;
}

// Null without a mission configuration, or for any p other than 0 or 1.
SPlayerInfo* CGInterface::Info(int p)
{
    return g_pMissionCfg != nullptr && (p == 0 || p == 1) ? &g_pMissionCfg->m_Player[p] : nullptr;
}

CPMission* CGInterface::Mission() { return g_pMission; }

// A missing configuration counts as a one-player game.
bool CGInterface::OnePlayer() { return g_pMissionCfg == nullptr || g_pMissionCfg->m_bOnePlayer != 0; }

// A sequence index choosing character pictures: 0 for an ETT_BRASK hero, and 1 for any other type
// or a missing player.
uint16_t CGInterface::ByCharacter(int p)
{
    const SPlayerInfo* info = Info(p);
    return info != nullptr && info->m_nType == ETT_BRASK ? 0 : 1;
}

// slot must be below SLOTS; the slot's animation restarts at sequence seq.
void CGInterface::SetSlot(int slot, uint16_t anim, uint16_t seq, float x, float y)
{
    SHudSlot& s = m_Slot[slot];
    s.m_Ani.SetAction(anim, seq, 0);
    s.m_fX = x;
    s.m_fY = y;
}

// Queued events are emptied first, so nothing pressed before the stage is handled by it. The slots
// are set even when there is no mission.
void CGInterface::Start(int)
{
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    for (const SSlotSetUp& s : kSlots)
        SetSlot(s.slot, s.anim, s.seq, s.x, s.y);
    if (g_pMission == nullptr || g_pMissionCfg == nullptr)
        return;
    g_pMission->m_nPlayerCount = 0;
    for (int i = 0; i < 2; ++i) {
        // Player 1 exists only in a two-player game; absent players are neither created nor
        // counted.
        if (i == 1 && g_pMissionCfg->m_bOnePlayer)
            break;
        if (g_pMissionCfg->m_Player[i].m_bAbsent)
            continue;
        g_pMission->CreatePlayer(i);
        ++g_pMission->m_nPlayerCount;
    }
}

void CGInterface::InitPortrait()
{
    // Slots 6 and 7 are the boost portraits of players 0 and 1.
    m_Slot[6].m_Ani.SetAction(21, ByCharacter(0), 0);
    m_Slot[7].m_Ani.SetAction(21, ByCharacter(1), 0);
}

void CGInterface::Act()
{
    // 1. Queued keys and commands.
    SInputEvent e;
    // Events come before ReadInput, so an Escape that pauses the mission this step already stops
    // ReadInput from sending buttons to the heroes.
    while (scene::NextInput(e))
        OnKey(e);
    // 2. The players' buttons.
    if (m_bKeyDevice && g_pMessage != nullptr)
        g_pMessage->Poll();
    ReadInput();
    // 3. The animated pictures.
    for (int slot : {11, 20, 6, 7})
        m_Slot[slot].m_Ani.Advance();
    // 4. Per player, in play or not.
    for (int p = 0; p < 2; ++p)
        StepPlayer(p);
    // 5, 6. The pause menu; the rest waits while it is open.
    if (m_bMenu) {
        // The player timers above keep running while the menu is open; only the closing animation
        // and the continue countdown wait.
        StepMenu();
        return;
    }
    // StepMenu sets m_bMenuClosing when the menu has finished opening. After the menu closes, slot
    // 40 advances each step until Advance returns true, and only then does the mission resume.
    if (m_bMenuClosing && m_Slot[40].m_Ani.Advance()) {
        m_bMenuReady = 0;
        m_bMenuClosing = 0;
        if (CPMission* m = Mission())
            m->m_bPause = 0;
    }
    // 7. The continue countdown and the game over.
    StepGameOver();
}

void CGInterface::StepPlayer(int p)
{
    SPlayerInfo* info = Info(p);
    if (info != nullptr) {
        // Face 1 (hurt) lasts while the damage highlight counts down; a boost below overrides it
        // with face 2.
        if (info->m_nDamageShown > 0) {
            info->m_nFace = 1;
            --info->m_nDamageShown;
        } else {
            info->m_nFace = 0;
        }
    }
    SHitDisplay& hit = m_Hit[p];
    if (hit.m_nDamage > 0)
        --hit.m_nDamage;
    const bool twoBosses = TwoBossStage(Mission() != nullptr ? Mission()->StageIndex() : 0);
    // StepPlayer runs once per player, so each shown boss gauge's highlight shrinks by up to 2 per
    // Act.
    for (int g = twoBosses ? 1 : 0; g <= (twoBosses ? 2 : 0); ++g)
        if (m_BossGauge[g].m_nDamage > 0)
            --m_BossGauge[g].m_nDamage;
    // Trace of a first hit: OnMessage sets state 0 with timer 5. After five steps of counting down
    // the state becomes 1 with timer 25, then 2 with timer 5, which also resets the player's
    // portrait. The next step clears the counter.
    if (hit.m_nCombo != 0) {
        if (hit.m_nComboTimer > 0) {
            --hit.m_nComboTimer;
        } else if (hit.m_nComboState == 0) {
            hit.m_nComboState = 1;
            hit.m_nComboTimer = COMBO_SHOWN_STEPS;
        } else if (hit.m_nComboState == 1) {
            hit.m_nComboState = 2;
            hit.m_nComboTimer = COMBO_OUT_STEPS;
            m_Slot[6 + p].m_Ani.SetAction(21, ByCharacter(p), 0);
        } else {
            hit.m_nComboState = 0;
            hit.m_nComboTimer = 0;
            hit.m_nCombo = 0;
        }
    }
    // The timer is decremented before the test, so a panel set to 75 steps is hidden on the 75th
    // step.
    if (hit.m_bShown && --hit.m_nTimer == 0)
        hit.m_bShown = 0;
    if (info == nullptr)
        return;
    if (info->m_bBoost) {
        info->m_nFace = 2;
        if (info->m_nBoostTick < BOOST_STEPS)
            ++info->m_nBoostTick;
        // Example: tick 125 gives 100 - 50 = 50, and tick 250 gives 0, which ends the boost.
        info->m_nGauge = static_cast<int16_t>(100 - info->m_nBoostTick * 100 / BOOST_STEPS);
        if (info->m_nGauge <= 0)
            info->m_bBoost = 0;
    } else if (info->m_nGauge == 100) {
        info->m_bBoost = 1;
        info->m_nBoostTick = 0;
    }
}

void CGInterface::StepMenu()
{
    // Slot 36 plays the opening. Once it reports done, the menu takes input and a closing
    // animation is owed.
    if (!m_bMenuReady && m_Slot[36].m_Ani.Advance()) {
        m_bMenuReady = 1;
        m_bMenuClosing = 1;
    }
    if (!m_bMenuReady)
        return;
    // Item 0 shows slot 38 in sequence 3 and slot 39 in sequence 5, and item 1 shows sequences 2
    // and 6. SetAction runs only on a change, so the items do not restart every step.
    const uint16_t item0 = m_nMenuItem == 0 ? 3 : 2;
    const uint16_t item1 = m_nMenuItem == 0 ? 5 : 6;
    if (m_Slot[38].m_Ani.m_nSeq != item0)
        m_Slot[38].m_Ani.SetAction(22, item0, 0);
    if (m_Slot[39].m_Ani.m_nSeq != item1)
        m_Slot[39].m_Ani.SetAction(22, item1, 0);
}

void CGInterface::StepGameOver()
{
    if (m_bGameOver) {
        const uint16_t before = m_nGameOverTick;
        if (m_nGameOverTick < 65535)
            ++m_nGameOverTick;
        // The tick saturates at 65535, so it equals 26 only once and the scene changes exactly
        // once, on the 27th step.
        if (before == GAME_OVER_DELAY)
            Leave(&CPGameOver::classCPGameOver);
        return;
    }
    const bool one = OnePlayer();
    for (int p = 0; p < (one ? 1 : 2); ++p) {
        SPlayerInfo* info = Info(p);
        if (info == nullptr || !info->m_bAbsent)
            continue;
        // Per absent player, one period is 26 steps in a one-player game and 11 in a two-player
        // game. Starting from 8 continues, the player is marked out at the ninth period, which is
        // 234 or 99 steps. The count keeps falling afterwards, down to -32768.
        const uint16_t before = m_nContinueTick[p]++;
        if (before < (one ? 25 : 10))
            continue;
        m_nContinueTick[p] = 0;
        if (m_nContinue[p] == 0)
            info->m_bOut = 1;
        if (m_nContinue[p] > -32768)
            --m_nContinue[p];
    }
    const SPlayerInfo* p0 = Info(0);
    const SPlayerInfo* p1 = Info(1);
    // With two players, both must be out. A missing player 1 info then prevents the game over.
    if (p0 != nullptr && p0->m_bOut && (one || (p1 != nullptr && p1->m_bOut)))
        m_bGameOver = 1;
}

void CGInterface::Leave(SClassRecord* next)
{
    if (CPMission* m = Mission()) {
        m->CaptureScene(true);
        // The current picture is kept and faded out before the process changes to next.
        m->FadeOut(100, 16, 0);
    }
    CProcess::ChangeProcess(next);
}

void CGInterface::CloseMenu()
{
    m_bMenu = 0;
    m_nMenuItem = 0;
    // If the opening had finished, m_bMenuReady stays set, and Act plays slot 40's closing
    // animation before it unpauses.
    if (!m_bMenuReady) {
        // Closed while still opening: no closing animation to wait for, so
        // the stage goes on at once and the next opening starts afresh.
        if (CPMission* m = Mission())
            m->m_bPause = 0;
        m_Slot[36].m_Ani.SetAction(22, 0, 0);
    }
}

bool CGInterface::OnKey(SInputEvent e)
{
    CPMission* mission = Mission();
    if (e.byKind == IE_KEYBOARD && e.wCode == 1) {
        // Space or Enter during a freeze plays effect 48 and sends the mission a MSG_KEY_DOWN
        // message. Every event returns true, handled or not.
        if ((e.nValue == SCAN_SPACE || e.nValue == SCAN_ENTER) && mission != nullptr && mission->m_bFreeze) {
            scene::PlayEffect(48);
            SMessage m{};
            m.m_nMsg = MSG_KEY_DOWN;
            m.m_bFlag = 0;
            mission->OnMessage(&m);
        } else if (e.nValue == SCAN_ESCAPE) {
            if (m_bMenu) {
                CloseMenu();
            } else {
                scene::PlayEffect(2);
                // Opening the menu keeps the stage picture, dims it to 16 and pauses the mission,
                // which also stops ReadInput.
                if (mission != nullptr) {
                    mission->CaptureScene(true);
                    mission->m_nDim = 16;
                    mission->m_bPause = 1;
                }
                m_bMenu = 1;
            }
        }
        return true;
    }
    // Only command events with code 0 or 2 go on to the menu.
    if (e.byKind != IE_COMMAND || (e.wCode != 0 && e.wCode != 2))
        return true;
    switch (e.nValue) {
    case BTN_UP:
    case BTN_DOWN:
        if (m_bMenu)
            scene::PlayEffect(1);
        // The selection changes even while the menu is closed; the sound plays only while it is
        // open.
        m_nMenuItem = e.nValue == BTN_UP ? 0 : 1;
        break;
    case BTN_A:
    case BTN_B:
        if (!m_bMenu)
            break;
        scene::PlayEffect(2);
        if (m_nMenuItem == 1) {
            // Item 1 leaves for the main page. Item 0 closes the menu and empties both the queued
            // events and g_InputState.
            Leave(&CPMainPage::classCPMainPage);
        } else {
            CloseMenu();
            if (g_pMessage != nullptr)
                g_pMessage->ClearEvents();
            g_InputState.Reset();
        }
        break;
    default:
        break;
    }
    return true;
}

void CGInterface::ReadInput()
{
    CPMission* m = Mission();
    // No buttons reach the heroes while the mission is paused or frozen.
    if (m != nullptr && (m->m_bPause || m->m_bFreeze))
        return;
    if (g_pGameManager == nullptr)
        return;
    // Without a keyboard device, m_Input gets null key states. *this is the sink that m_Input
    // calls through OnPlayerKey.
    const uint8_t* keys = m_bKeyDevice && g_pMessage != nullptr ? g_pMessage->GetKeyState() : nullptr;
    m_Input.ReadInput(OnePlayer(), g_pGameManager->m_KeyConfig, keys, g_InputState, *this);
}

void CGInterface::OnPlayerKey(int player, uint32_t button, uint32_t msg, uint8_t pressed, bool withheld)
{
    if (player < 0 || player > 1 || g_pEntityManager == nullptr)
        return;
    CIEntity* hero = g_pEntityManager->GetEntity(m_hPlayer[player]);
    if (hero == nullptr)
        return;
    // A withheld key sends no message, but the unit's key state below is still recorded.
    if (!withheld) {
        SMessage m{};
        m.m_nMsg = static_cast<int32_t>(msg);
        m.m_bFlag = 0;
        m.m_wArg = pressed ? 1 : 0;
        hero->OnMessage(&m);
    }
    // The message may have removed the hero.
    hero = g_pEntityManager->GetEntity(m_hPlayer[player]);
    if (hero != nullptr && button < UNIT_KEYS && hero->GetClass()->IsKindOf(&CIUnit::classCIUnit))
        static_cast<CIUnit*>(hero)->m_bKeyDown[button] = pressed;
}

void CGInterface::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    switch (msg->m_nMsg) {
    case MSG_REMOVE:
        for (int p = 0; p < 2; ++p) {
            // A player counts as removed when the handle no longer resolves. Without an entity
            // manager, every nonzero handle counts as removed.
            if (m_hPlayer[p] == 0 ||
                (g_pEntityManager != nullptr && g_pEntityManager->GetEntity(m_hPlayer[p]) != nullptr))
                continue;
            m_hPlayer[p] = 0;
            SPlayerInfo* info = Info(p);
            if (info == nullptr)
                continue;
            // With no lives left the player becomes absent, which starts that player's continue
            // countdown in StepGameOver. Otherwise the player loses a life, a new hero is created,
            // enemies are knocked down and the boost ends.
            if (info->m_nLives == 0) {
                info->m_bAbsent = 1;
                continue;
            }
            --info->m_nLives;
            if (CPMission* m = Mission()) {
                m->CreatePlayer(p);
                m->KnockDownEnemies();
            }
            info->m_bBoost = 0;
        }
        break;
    case MSG_HIT_CONFIRM: {
        // m_wArg names the player whose blow landed, and m_pSender is the unit struck.
        const unsigned p = msg->m_wArg;
        if (p > 1)
            break;  // a hero outside the two player slots
        // The struck entity passes its own pointer within the step (so it
        // is alive, if perhaps already asked to delete itself).
        CIEntity* struck = msg->m_pSender;
        if (struck == nullptr || !(struck->m_dwFlags & EF_ACTOR) || !struck->GetClass()->IsKindOf(&CIUnit::classCIUnit))
            break;
        auto* unit = static_cast<CIUnit*>(struck);
        SHitDisplay& hit = m_Hit[p];
        if (struck->m_dwFlags & EF_MIDDLE)
            hit.m_bMiddle = 1;
        else if (struck->m_dwFlags & EF_COMMON)
            hit.m_bMiddle = 0;
        // A new count, or a hit while the counter is shown or sliding out, restarts the slide-in.
        // A hit during the slide-in keeps its timer.
        if (hit.m_nCombo == 0 || hit.m_nComboState != 0) {
            hit.m_nComboState = 0;
            hit.m_nComboTimer = COMBO_IN_STEPS;
        }
        // Blows on a boss restart the counter's timing but are not counted. Blows on a hero are
        // counted but open no panel.
        if (struck->m_dwFlags & EF_BOSS)
            break;
        if (hit.m_nCombo < 65535)
            ++hit.m_nCombo;
        if (struck->m_dwFlags & EF_PLAYER)
            break;
        hit.m_bShown = 1;
        hit.m_nDamage = Clamp16(msg->m_nValue);
        // A killing blow can leave the life below 0: shown as 0.
        hit.m_nLife = Clamp16(unit->m_Param.m_nHP);
        hit.m_nMaxLife = Clamp16(unit->m_nMaxHP);
        hit.m_nTimer = PANEL_STEPS;
        // A struck common or middle enemy shows its portrait and name, its
        // row's of the entity type table.
        const SEntityTypeRow* row = EntityTypeRow(static_cast<int>(struck->Type()));
        if (row != nullptr && (row->kind == EK_COMMON || row->kind == EK_MIDDLE)) {
            hit.m_nPortrait = static_cast<uint16_t>(row->portrait);
            hit.m_nName = static_cast<uint16_t>(row->name);
        }
        break;
    }
    case 37: {
        // Power rises by one per message, up to 5, for player 0 or 1 only.
        SPlayerInfo* info = msg->m_wArg <= 1 ? Info(msg->m_wArg) : nullptr;
        if (info != nullptr && info->m_nPower < 5)
            ++info->m_nPower;
        break;
    }
    default:
        break;
    }
}
