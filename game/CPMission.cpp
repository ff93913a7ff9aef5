/*
 * Runs one stage and answers the entities' stage queries. Init reads the difficulty's parameter
 * file, initialises the entity manager, installs its own links, and creates the interface, the
 * world (565 or 555 form) and the event script, from the maker or by class name. Act runs world,
 * entities, event and interface in that order each step. The first MSG_REMOVE clears the stage and
 * kills the enemies; after a delay the players walk out or pose, progress is saved and Leave asks
 * for the next scene. Exit deletes what Init made and restores the previous links.
 */
#include "game/CPMission.h"

#include <algorithm>
#include <cstdio>

#include "core/CUnitParam.h"
#include "core/Random.h"
#include "display/CGMessage.h"
#include "display/SurfaceOps.h"
#include "entities/CGEntityManager.h"
#include "entities/EntityTypes.h"
#include "entities/units/CIUnit.h"
#include "game/CGEvent.h"
#include "game/CGGameManager.h"
#include "game/CGInterface.h"
#include "game/CGMissionCfg.h"
#include "game/CProgressFile.h"
#include "game/IShellDevices.h"
#include "platform/window/FrameCapture.h"
#include "platform/window/StepLimit.h"
#include "sprites/CGWorld.h"
#include "sprites/CGWorld555.h"

IMPLEMENT_RTCLASS(CPMission, CProcess)

CPMission* g_pMission = nullptr;
// Null means the script class is found by name.
CPMission::EventMaker CPMission::s_pfnEventMaker = nullptr;

namespace {
// FINAL_STAGE is the duel stage; a walking player counts as out past WALK_OUT_X; END_DELAY steps
// pass between the clear and its end sequence, and the pose count must pass POSE_STEPS.
constexpr int FINAL_STAGE = 22;
constexpr float WALK_OUT_X = 4050.0f;
constexpr int END_DELAY = 25;
constexpr int POSE_STEPS = 25;

SMessage Message(int32_t id, uint16_t arg = 0)
{
    SMessage m{};
    m.m_nMsg = id;
    m.m_wArg = arg;
    return m;
}

// Bit 16 of the seed after one step of the game's random rule.
uint16_t Coin() { return static_cast<uint16_t>(RandomCoin()); }
}  // namespace

CPMission::CPMission() { g_pMission = this; }

CPMission::~CPMission()
{
    // Cleared only while it still points here, so a mission constructed before this one is
    // destroyed keeps its registration.
    if (g_pMission == this)
        g_pMission = nullptr;
}

template <class F>
void CPMission::ForEach(const CHandleList& list, F f)
{
    if (g_pEntityManager == nullptr)
        return;
    for (CHandleNode* n = list.Head(); n != nullptr;) {
        CHandleNode* next = n->next;  // f may delete the entity (not the node)
        // Handles whose entity no longer exists are skipped.
        if (CIEntity* e = g_pEntityManager->GetEntity(n->value))
            f(e);
        n = next;
    }
}

std::string CPMission::EventClassName(int stage)
{
    // Stage 0 gives CGEvent1Stage and stage 22 gives CGEvent23Stage; stages 13 to 18 and anything
    // out of range get no name.
    if ((stage >= 0 && stage <= 12) || (stage >= 19 && stage <= 22))
        return "CGEvent" + std::to_string(stage + 1) + "Stage";
    return std::string();
}

namespace {
SClassRecord* RecordByName(const std::string& name)
{
    // Scans the registered classes in order until GetClassAt returns null; the first name match
    // wins.
    for (int i = 0; SClassRecord* r = GetClassAt(i); ++i)
        if (name == r->szClassName)
            return r;
    return nullptr;
}
}  // namespace

bool CPMission::Init()
{
    // Set-up of the stage.
    ShellDevices()->StopBgm();
    if (g_pMessage != nullptr)
        g_pMessage->ClearEvents();
    // Param1.txt to Param3.txt; room for any int keeps the format check quiet.
    char param[24];
    // Without a game manager the difficulty is 1, which reads Param2.txt.
    std::snprintf(param, sizeof param, "Param%d.txt", Difficulty() + 1);
    ReadParam(param);
    if (g_pEntityManager != nullptr)
        g_pEntityManager->Init();
    // The links in place before are kept so Exit can restore them.
    m_pPrevLinks = GameLinks();
    SetGameLinks(&m_Links);

    m_pInterface = static_cast<CGInterface*>(CGInterface::classCGInterface.CreateObject());
    if (m_pInterface != nullptr)
        m_pInterface->Start(0);

    // Without a configuration the 565 world is made.
    const bool is565 = g_pMissionCfg == nullptr || g_pMissionCfg->m_b565;
    SClassRecord* world = is565 ? &CGWorld::classCGWorld : &CGWorld555::classCGWorld555;
    m_pWorld = static_cast<CGWorld*>(world->CreateObject());
    if (m_pWorld != nullptr)
        m_pWorld->Init();

    if (s_pfnEventMaker != nullptr) {
        m_pEvent = s_pfnEventMaker(StageIndex());
    } else {
        SClassRecord* ev = RecordByName(EventClassName(StageIndex()));
        // A class of that name that does not derive from CGEvent is not created.
        if (ev != nullptr && ev->IsKindOf(&CGEvent::classCGEvent))
            m_pEvent = static_cast<CGEvent*>(ev->CreateObject());
    }
    // Without a script the start sequence never runs, so the entities are not frozen by it.
    if (m_pEvent == nullptr) {
        if (m_pInterface != nullptr)
            m_pInterface->InitPortrait();
        return true;  // no script: the stage never ends by itself
    }

    m_bStarting = 1;
    if (m_pInterface != nullptr)
        m_pInterface->InitPortrait();
    // Only the final stage can run without boss mode; every other script gets it on before its
    // Init.
    if (StageIndex() == FINAL_STAGE)
        SetUpFinalStage();
    else
        m_pEvent->SetBossMode(true);
    m_pEvent->Init();
    // For whoever follows a run on the terminal (and the play-through test).
    std::fprintf(stderr, "Tavu: stage %d%s at step %llu, %llu frames captured\n", StageIndex(),
                 m_pEvent->BossMode() ? "" : " duel", static_cast<unsigned long long>(plat::StepLimit::Steps()),
                 static_cast<unsigned long long>(plat::FrameCapture::FilesWritten()));
    return true;
}

void CPMission::SetUpFinalStage()
{
    CIEntity* hero[2] = {g_pEntityManager != nullptr ? g_pEntityManager->GetEntity(m_hPlayer[0]) : nullptr,
                         g_pEntityManager != nullptr ? g_pEntityManager->GetEntity(m_hPlayer[1]) : nullptr};
    // Both heroes present: a duel at 500 life each with no spare lives, the first hero moved to
    // (50, 170) and the second turned around.
    if (hero[0] != nullptr && hero[1] != nullptr) {
        // The duel of two heroes.
        for (int i = 0; i < 2; ++i) {
            if (SPlayerInfo* p = PlayerInfo(i)) {
                p->m_nLives = 0;
                p->m_nLife = 500;
                p->m_nMaxLife = 500;
            }
            if (hero[i]->GetClass()->IsKindOf(&CIUnit::classCIUnit))
                static_cast<CIUnit*>(hero[i])->m_Param.m_nHP = 500;
        }
        hero[0]->m_fX = 50;
        hero[0]->m_fY = 170;
        hero[1]->m_Ani.m_bFlip = hero[1]->m_Ani.m_bFlip ? 0 : 1;
        m_pEvent->SetBossMode(false);
        return;
    }
    // One hero (the other never joined or ran out of lives): the other
    // hero comes as a boss, as in a one-player game.
    m_pEvent->SetBossMode(true);
    const int present = hero[0] != nullptr ? 0 : 1;
    const SPlayerInfo* info = PlayerInfo(present);
    // The boss is the other hero: a Brask player meets the Velmaron boss, anything else the Brask
    // boss.
    const int bossType = info != nullptr && info->m_nType == ETT_BRASK ? ETT_BOSS_VELMARON : ETT_BOSS_BRASK;
    if (g_pEntityManager == nullptr)
        return;
    if (CIEntity* boss = g_pEntityManager->CreateEntity(GetClassByType(bossType), 0)) {
        boss->m_fX = 600;
        boss->m_fY = std::min(450.0f, CIEntity::GroundBottom(450.0f));  // on the ground, above the gauge
        boss->Init(0);
    }
}

void CPMission::CreatePlayer(int i)
{
    if (i < 0 || i > 1 || g_pEntityManager == nullptr)
        return;
    SPlayerInfo* info = PlayerInfo(i);
    const int type = info != nullptr ? info->m_nType : 0;
    m_nNewPlayer = static_cast<int16_t>(i);
    // The hero files itself in the interface's slot and the player list.
    CIEntity* e = g_pEntityManager->CreateEntity(GetClassByType(type), 0);
    if (e == nullptr)
        return;
    m_hPlayer[i] = e->m_nId;
    e->Init(0);
    if (StageIndex() == FINAL_STAGE) {
        e->m_fX = i == 0 ? 50.0f : 550.0f;
        e->m_fY = 170.0f;
        if (i == 1)
            e->m_Ani.m_bFlip = 1;
        if (SPlayerInfo* p0 = PlayerInfo(0))
            p0->m_fStartX = 50.0f;
        if (SPlayerInfo* p1 = PlayerInfo(1))
            p1->m_fStartX = 550.0f;
    } else {
        // A start x of 0 counts as unset and becomes 50; the position is cut to whole pixels, so
        // 123.7 gives 123.
        if (info != nullptr && info->m_fStartX == 0.0f)
            info->m_fStartX = 50.0f;
        const float sx = info != nullptr ? info->m_fStartX : 50.0f;
        e->m_fX = static_cast<float>(static_cast<int>(sx));
        // Player 0 starts at y 120 and player 1 at 230, and the floor is set to that height.
        e->m_fY = i == 0 ? 120.0f : 230.0f;
    }
    e->m_fFloorY = e->m_fY;
    SMessage m = Message(MSG_APPEAR);
    e->OnMessage(&m);
}

void CPMission::Act()
{
    // 1. Slow motion while a boss dies: once per stage.
    if (m_bSlowMotion) {
        // The speed drops to 18 only on the first slow step; the counter stops at 32767 so it
        // never wraps back to 0 and sets the speed again.
        if (m_nSlowMotion == 0)
            SetGameSpeed(18);
        if (m_nSlowMotion < 32767)
            ++m_nSlowMotion;
    }
    // 2. The start sequence: the entities freeze on the 17th step.
    if (m_bStarting) {
        // before runs from 0 to 16; when it first exceeds 15 the start ends and the freeze begins.
        const int16_t before = m_nStart++;
        if (before > 15) {
            m_bStarting = 0;
            m_bFreeze = 1;
        }
    }
    // 3. World, entities, stage event.
    if (!m_bPause) {
        if (m_pWorld != nullptr)
            m_pWorld->Act();
        if (!m_bFreeze && g_pEntityManager != nullptr)
            g_pEntityManager->Act();
        if (m_pEvent != nullptr)
            m_pEvent->Act();
    }
    // 4. The interface, always.
    if (m_pInterface != nullptr)
        m_pInterface->Act();
    // 5. The end of the stage.
    if (m_bClear && !m_bFreeze && !m_bLeaving)
        StageEnd();
    // 6. The paused picture dims.
    if (m_bPause && m_nDim > 10)
        --m_nDim;
}

void CPMission::StageEnd()
{
    // The first END_DELAY (25) calls only count.
    if (m_nClearDelay < END_DELAY) {
        ++m_nClearDelay;
        return;
    }
    const int s = StageIndex();
    // Even stages 0 to 10 walk out; odd stages below 12 and stages 12 and up pose, so stage 4
    // walks and stage 5 poses.
    if (s < 12 && s % 2 == 0)
        WalkOut();
    else
        Pose();
}

void CPMission::WalkOut()
{
    bool allOut = true, any = false;
    ForEach(m_PlayerList, [&](CIEntity* e) {
        // Every step each player is pushed right, its held keys are cleared, its input is locked
        // and clipping is switched off.
        SMessage m = Message(MSG_MOVE_RIGHT);
        e->OnMessage(&m);
        if (e->GetClass()->IsKindOf(&CIUnit::classCIUnit)) {
            auto* u = static_cast<CIUnit*>(e);
            for (uint8_t& k : u->m_bKeyDown)
                k = 0;
            u->m_bInputLock = 1;
        }
        e->m_bNoClip = 1;
        any = true;
        if (!(e->m_fX > WALK_OUT_X))
            allOut = false;
    });
    // Walk-out stages neither save nor refill life.
    if (any && allOut)
        GoNextStage();
}

void CPMission::Pose()
{
    ForEach(m_PlayerList, [&](CIEntity* e) {
        SMessage m = Message(MSG_VICTORY);
        e->OnMessage(&m);
    });
    if (!m_bPoseSound) {
        m_bPoseSound = 1;
        PlayEffect(49);
    }
    const int s = StageIndex();
    bool end = false;
    // One count per present player (two a step with two players); the end
    // runs once, however many players see the count pass.
    ForEach(m_PlayerList, [&](CIEntity*) {
        if (end)
            return;
        const int16_t before = m_nPose;
        if (m_nPose < 32767)
            ++m_nPose;
        // With one player the 27th count (before = 26) ends it; with two, two counts a step reach
        // it on the 14th step.
        if (before > POSE_STEPS)
            end = true;
    });
    if (!end)
        return;
    // m_bClear is dropped so StageEnd does not run again.
    m_bClear = 0;
    const int chapter = g_pMissionCfg != nullptr ? g_pMissionCfg->m_nChapter : 0;
    // Saves only when the stage opens a new chapter: stage 5 needs a chapter below 3 (5 / 2 + 1),
    // stage 12 below 7, stage 21 below 8.
    if ((s < 12 && s / 2 + 1 > chapter) || (s == 12 && chapter < 7) || (s == 21 && chapter < 8))
        SaveProgress();
    if (s == FINAL_STAGE) {
        Leave("CPGameClear");
        return;
    }
    // Life is refilled before the next stage, but not for the game clear.
    for (int i = 0; i < 2; ++i)
        if (SPlayerInfo* p = PlayerInfo(i))
            p->m_nLife = p->m_nMaxLife;
    GoNextStage();
}

void CPMission::GoNextStage()
{
    // Both start positions return to 50, and the map name is built after the stage index moves on.
    if (g_pMissionCfg != nullptr) {
        g_pMissionCfg->m_Player[0].m_fStartX = 50.0f;
        g_pMissionCfg->m_Player[1].m_fStartX = 50.0f;
        g_pMissionCfg->NextStage();
        g_pMissionCfg->MakeMapName();
    }
    Leave("CPMission");
}

void CPMission::Leave(const char* sceneClass)
{
    // Set first so Act stops calling StageEnd.
    m_bLeaving = 1;
    SClassRecord* next = RecordByName(sceneClass);
    CaptureScene(true);
    FadeOut(100, 16, 0);
    // The capture and fade happen before the fallback to the title.
    if (next == nullptr)
        next = RecordByName("CPMainPage");  // a scene the program does not have yet
    ChangeProcess(next);
}

void CPMission::Draw(int mode)
{
    // Only mode 0 draws anything.
    if (mode != 0)
        return;
    if (m_pWorld != nullptr)
        m_pWorld->Draw(0);
    if (m_pEvent != nullptr)
        m_pEvent->Draw(0);
    // Paused: the canvas is darkened by m_nDim, in 565 form unless the configuration says 555, and
    // the pause menu is drawn on top.
    if (m_bPause && g_pCanvas != nullptr) {
        SSurfaceDesc canvas;
        canvas.pBits = g_pCanvas;
        canvas.nPitch = g_nCanvasPitch;
        canvas.nWidth = SCENE_WIDTH;
        canvas.nHeight = SCENE_HEIGHT;
        DarkenSurface(&canvas, static_cast<unsigned>(m_nDim),
                      g_pMissionCfg == nullptr || g_pMissionCfg->m_b565 ? 1 : 0);
        if (m_pInterface != nullptr)
            m_pInterface->DrawMenu();
    }
}

bool CPMission::Exit()
{
    // Each owned object is exited and deleted and its pointer cleared, so a second Exit does
    // nothing to it.
    if (m_pWorld != nullptr) {
        m_pWorld->Exit();
        delete m_pWorld;
        m_pWorld = nullptr;
    }
    if (m_pInterface != nullptr) {
        m_pInterface->Exit();
        delete m_pInterface;
        m_pInterface = nullptr;
    }
    if (g_pEntityManager != nullptr)
        g_pEntityManager->Exit();
    delete m_pEvent;
    m_pEvent = nullptr;
    // The previous links come back only if ours are still installed.
    if (GameLinks() == &m_Links)
        SetGameLinks(m_pPrevLinks);
    return true;
}

void CPMission::OnMessage(SMessage* msg)
{
    if (msg == nullptr)
        return;
    if (msg->m_nMsg == MSG_KEY_DOWN) {
        if (m_pEvent != nullptr)
            m_pEvent->OnMessage(msg);
    } else if (msg->m_nMsg == MSG_REMOVE && !m_bClearTaken) {
        m_bClearTaken = 1;
        m_bClear = 1;
        const int s = StageIndex();
        // Stages 19 to 21 never freeze; the others take the message's freeze flag, which holds off
        // the stage end.
        m_bFreeze = (s >= 19 && s <= 21) ? 0 : msg->m_bFreeze;
        KillAll();
    }
}

void CPMission::SetGameSpeed(int fps)
{
    // A missing manager or a rate of zero or less is ignored.
    if (g_pGameManager != nullptr && fps > 0)
        g_pGameManager->m_LogicTimer.SetFps(static_cast<uint32_t>(fps));
}

std::string CPMission::ProgressPath() { return CProgressFile::ProgramFolderPath(); }

bool CPMission::SaveProgress()
{
    if (g_pMissionCfg == nullptr)
        return false;
    CGMissionCfg& cfg = *g_pMissionCfg;
    // Progress holds one byte of chapter per difficulty: with d = 1 and the chapter raised to 6,
    // 0x00030502 becomes 0x00030602.
    cfg.m_nChapter += 1;
    const int d = g_pGameManager != nullptr ? g_pGameManager->m_nDifficulty : 1;
    if (d >= 0 && d <= 2) {
        const uint32_t shift = 8u * static_cast<uint32_t>(d);
        cfg.m_dwProgress =
            (cfg.m_dwProgress & ~(0xFFu << shift)) | ((static_cast<uint32_t>(cfg.m_nChapter) & 0xFFu) << shift);
    }
    // The stored progress as it is now: a file that cannot be read keeps
    // its bytes, one that holds no number holds no progress.
    uint32_t stored = 0;
    if (CProgressFile::Load(ProgressPath(), stored) == CProgressFile::Result::Unusable)
        return false;
    cfg.m_dwProgress = CProgressFile::Merge(stored, cfg.m_dwProgress);
    if (d >= 0 && d <= 2)
        cfg.m_nChapter = std::max<int32_t>(cfg.m_nChapter, CProgressFile::Chapter(stored, d));
    // Replaced as a whole: a failed write keeps the old progress.
    return CProgressFile::Save(ProgressPath(), cfg.m_dwProgress);
}

// Without the globals: stage 0, area 0, difficulty 1 and a one-player game.
int CPMission::StageIndex() const { return g_pMissionCfg != nullptr ? g_pMissionCfg->m_nStage : 0; }
int CPMission::Area() const { return g_pMissionCfg != nullptr ? g_pMissionCfg->m_nArea : 0; }
int CPMission::Difficulty() const { return g_pGameManager != nullptr ? g_pGameManager->m_nDifficulty : 1; }

bool CPMission::OnePlayer() const { return g_pMissionCfg == nullptr || g_pMissionCfg->m_bOnePlayer != 0; }
bool CPMission::Invincible() const { return g_pGameManager != nullptr && g_pGameManager->m_bInvincible != 0; }
SPlayerInfo* CPMission::PlayerInfo(int i)
{
    return g_pMissionCfg != nullptr && (i == 0 || i == 1) ? &g_pMissionCfg->m_Player[i] : nullptr;
}
std::string CPMission::ProgramFolder() const
{
    return g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
}
bool CPMission::BossMode() const { return m_pEvent == nullptr || m_pEvent->BossMode(); }

bool CPMission::IsEnemyAllDead()
{
    bool none = true;
    // Any live entity in the enemy list means not all are dead.
    ForEach(m_EnemyList, [&](CIEntity*) { none = false; });
    return none;
}

bool CPMission::IsBossAllDead() { return GetBoss() == nullptr; }

CIEntity* CPMission::GetBoss()
{
    CIEntity* boss = nullptr;
    // The first boss-flagged enemy in list order is returned.
    ForEach(m_EnemyList, [&](CIEntity* e) {
        if (boss == nullptr && (e->m_dwFlags & EF_BOSS) != 0)
            boss = e;
    });
    return boss;
}

void CPMission::KnockDownEnemies()
{
    ForEach(m_EnemyList, [](CIEntity* e) {
        // Each enemy gets the damage with a random coin as argument.
        SMessage m = Message(MSG_DAMAGE_D, Coin());
        e->OnMessage(&m);
    });
}

void CPMission::KillAll()
{
    ForEach(m_EnemyList, [](CIEntity* e) {
        SMessage m = Message(MSG_DYING, Coin());
        e->OnMessage(&m);
    });
    // Ornaments die with argument 0.
    ForEach(m_OrnamentList, [](CIEntity* e) {
        SMessage m = Message(MSG_DYING);
        e->OnMessage(&m);
    });
}

void CPMission::PlayEffect(int id) { ShellDevices()->PlayEffect(id, 5000); }

void CPMission::SendToInterface(SMessage* msg)
{
    if (m_pInterface != nullptr)
        m_pInterface->OnMessage(msg);
}

void CPMission::SetInterfacePlayer(int i, HENTITY h)
{
    if (m_pInterface != nullptr && (i == 0 || i == 1))
        m_pInterface->m_hPlayer[i] = h;
}

HENTITY CPMission::InterfacePlayer(int i) const
{
    return m_pInterface != nullptr && (i == 0 || i == 1) ? m_pInterface->m_hPlayer[i] : 0;
}

void CPMission::EndDuel()
{
    if (m_pEvent != nullptr)
        m_pEvent->m_bDuelEnd = 1;
}

SBossGauge* CPMission::BossGauge(int i)
{
    // An out-of-range index or no interface gives null.
    return m_pInterface != nullptr && i >= 0 && i < BOSS_GAUGES ? &m_pInterface->m_BossGauge[i] : nullptr;
}
