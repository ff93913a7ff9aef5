#include "game/CGameProc.h"

#include <cstdio>
#include <string>

#include "core/CClassRegistry.h"
#include "core/CMemory.h"
#include "core/Random.h"
#include "core/Verify.h"
#include "display/CGMessage.h"
#include "display/SurfaceOps.h"
#include "entities/CGEntityManager.h"
#include "entities/CIOrnament.h"
#include "game/CGGameManager.h"
#include "game/CGMissionCfg.h"
#include "game/CPackCheck.h"
#include "game/CProcess.h"
#include "game/CShellGameLinks.h"
#include "game/GamePacks.h"
#include "game/IShellDevices.h"
#include "packfile/CNullFileManager.h"
#include "platform/host/Clock.h"
#include "platform/host/HostPath.h"
#include "platform/host/SelfStop.h"
#include "platform/host/Settings.h"
#include "platform/window/MessageQueue.h"
#include "sprites/CGSprManager.h"
#include "sprites/CGSprManager555.h"
#include "sprites/CGWorld.h"

IMPLEMENT_RTCLASS(CGameProc, CObjChild)

CGameProc g_GameProc;
SClassRecord* CGameProc::s_pFirstProcess = nullptr;

CGameProc::CGameProc() { g_pMessage = &g_Message; }

void CGameProc::Init()
{
    const plat::LocalTime now = plat::Clock::Now();
    g_nRandSeed = static_cast<uint32_t>(now.second * 1000 + now.millisecond);
    if (auto seed = plat::Settings::GetInt("TAVU_SEED"))
        g_nRandSeed = static_cast<uint32_t>(*seed);

    g_Memory.Init();

    if (auto* gm = static_cast<CGGameManager*>(CGGameManager::classCGGameManager.CreateObject())) {
        gm->Init();
        gm->InitPath();
    }
    if (auto* cfg = static_cast<CGMissionCfg*>(CGMissionCfg::classCGMissionCfg.CreateObject())) {
        cfg->Init();
        cfg->m_Voice.Init(m_hWnd);  // its result is not needed: nothing plays narration
    }

    LoadPacks();
    // A data set the game cannot read ends the start here (WinMain says why).
    if (m_strPackFailure.empty() && m_strLibraryFailure.empty())
        ShellDevices()->InitSound(m_hWnd);
}

void CGameProc::LoadPacks()
{
    const std::string folder = g_pGameManager != nullptr ? g_pGameManager->m_szPath : std::string();
    g_pPackFile = nullptr;
    g_pMusicPackFile = nullptr;
    m_strPackFailure.clear();
    m_strLibraryFailure.clear();

    // The library sits beside the program.
    const std::string library = plat::HostPath::ProgramFolder() + plat::Module::LibraryFileName("VekFileManager");
    g_hModule = plat::Module::LoadLibrary(library);
    PfnVekDllCreateObject create = nullptr;
    if (g_hModule != nullptr)
        create = reinterpret_cast<PfnVekDllCreateObject>(plat::Module::GetProcAddress(g_hModule, "VekDllCreateObject"));
    // Without the library there are no packs: the start ends (WinMain says
    // why), and until then every read fails.
    if (g_hModule == nullptr || create == nullptr) {
        std::string why = g_hModule == nullptr ? plat::Module::LastError() : "no VekDllCreateObject in it";
        if (why.rfind(library + ": ", 0) == 0)
            why.erase(0, library.size() + 2);  // the loader's reason names the file again
        m_strLibraryFailure = "cannot use the pack library " + library + ": " + why;
        g_pPackFile = CNullFileManager::Instance();
        g_pMusicPackFile = CNullFileManager::Instance();
        return;
    }

    struct SPack {
        IFileManager** target;
        const char* name;
        const char* expression;
        const char* shown;
    } packs[] = {{&g_pPackFile, "res\\Tavu.pk2", "g_pPackFile", "res/Tavu.pk2"},
                 {&g_pMusicPackFile, "res\\music.pk2", "g_pMusicPackFile", "res/music.pk2"}};
    for (SPack& p : packs) {
        IFileManager* fm = nullptr;
        create(FM_TYPE_PACK, &fm, FILE_MANAGER_VERSION);
        if (fm == nullptr) {
            // A library of another interface version creates nothing.
            ErrorBox("VERIFY", 93, "GameProc", p.expression);
            *p.target = CNullFileManager::Instance();
            continue;
        }
        // The pack is opened and walked whole: one that cannot be used is
        // said once, at start, instead of by a box at every file read.
        std::string why;
        if (!CPackCheck::OpenAndWalk(fm, plat::HostPath::ToHost(folder + p.name), &why) && m_strPackFailure.empty())
            m_strPackFailure = std::string(p.shown) + " " + why;
        fm->SetCallback(&CPackCheck::OnRunReport);
        fm->SetUserPath((folder + "Tavu_Pak\\").c_str());
        *p.target = fm;
    }
}

void CGameProc::Start()
{
    IShellDevices* dev = ShellDevices();
    CGGameManager* gm = g_pGameManager;
    if (gm != nullptr) {
        for (int i = 0; i < 2; ++i)
            gm->m_bJoystick[i] = dev->CaptureJoystick(m_hWnd, i) ? 1 : 0;
        if (!gm->m_bJoystick[0] && !gm->m_bJoystick[1])
            gm->m_KeyConfig[0].bKeyboard = gm->m_KeyConfig[1].bKeyboard = 1;
    }
    // The sprite code learns the screen format (and later the stage's names,
    // spawns and drawing) from the shell.
    SetGameLinks(&ShellGameLinks());
    SetScreenMode(true);
    CGEntityManager::classCGEntityManager.CreateObject();
    const bool is565 = g_pMissionCfg == nullptr || g_pMissionCfg->m_b565;
    SClassRecord* spr = is565 ? &CGSprManager::classCGSprManager : &CGSprManager555::classCGSprManager555;
    if (auto* m = static_cast<CGSprManager*>(spr->CreateObject()))
        m->ResetSprList();
    if (s_pFirstProcess != nullptr)
        ChangeProcess(s_pFirstProcess);
}

void CGameProc::SetScreenMode(bool forceFullScreen)
{
    IShellDevices* dev = ShellDevices();
    const bool full = forceFullScreen || !dev->IsFullScreen();
    dev->SetDisplayMode(m_hWnd, 640, 480, 16, 2, full);

    // White reads back as 0xFFFF on 565 and 0x7FFF on 555; a canvas that
    // does not lock is taken as 565.
    uint8_t is565 = 1;
    dev->ProbeWhitePixel();
    if (dev->Lock()) {
        if (SSurfaceDesc* d = dev->GetMemoryPtr())
            if (d->pBits != nullptr && (d->Row(0)[0] & 0x8000) == 0)
                is565 = 0;
        dev->Unlock();
    }
    if (g_pMissionCfg != nullptr)
        g_pMissionCfg->m_b565 = is565;

    // Pictures and tiles already in the screen's format stay as they are.
    if (m_pProcess != nullptr && m_pProcess->m_Image.pBits != nullptr)
        ConvertSurfaceTagged(&m_pProcess->m_Image, &m_pProcess->m_bImage565, is565);
    // The stage world converts only tiles not yet in the screen's format;
    // its 555 variant differs only in how it starts.
    if (g_pWorld != nullptr)
        g_pWorld->ConvertTiles(is565 == 0);
    if (g_pSprManager != nullptr) {
        g_CacheMemory.Clear();
        SetSpriteManagerFormat(is565 != 0);
    }
}

void CGameProc::SetSpriteManagerFormat(bool is565)
{
    CGSprManager* old = g_pSprManager;
    const bool is555Now = old->IsKindOf(&CGSprManager555::classCGSprManager555);
    if (is555Now == !is565)
        return;
    SClassRecord* r = is565 ? &CGSprManager::classCGSprManager : &CGSprManager555::classCGSprManager555;
    auto* m = static_cast<CGSprManager*>(r->CreateObject());
    if (m == nullptr)
        return;  // no room: the old variant stays
    // Every set, slot and id stays; only the blitters change.
    static_cast<CGSprManager&>(*m) = *old;
    delete old;
    g_pSprManager = m;
}

bool CGameProc::ChangeProcess(SClassRecord* record)
{
    if (record == nullptr || !record->IsDerivedFrom(&CProcess::classCProcess))
        return false;
    m_pNextProcess = record;
    return true;
}

void CGameProc::ReleaseProcess()
{
    if (m_pProcess != nullptr) {
        m_pProcess->Exit();
        delete m_pProcess;
        m_pProcess = nullptr;
    }
    m_pNextProcess = nullptr;
}

void CGameProc::SwitchProcess()
{
    if (m_pNextProcess == nullptr)
        return;
    if (m_pProcess != nullptr) {
        // Test setting TAVU_END_AFTER=SCENE: the program ends once that scene has.
        const char* endAfter = plat::Settings::Get("TAVU_END_AFTER");
        const bool last = endAfter != nullptr && m_pProcess->GetClass() != nullptr &&
                          std::string(m_pProcess->GetClass()->szClassName) == endAfter;
        m_pProcess->Exit();
        delete m_pProcess;
        m_pProcess = nullptr;
        if (last)
            plat::MessageQueue::PostQuit(0);
    }
    g_SceneMemory.Clear();
    g_NodeMemory.Clear();
    // A stage that ended without its manager's Exit leaves lists whose
    // nodes just went with the node arena.
    if (g_pEntityManager != nullptr)
        g_pEntityManager->Forget();

    for (int n = SCENE_TYPE_FIRST; n <= SCENE_TYPE_LAST; ++n) {
        RegisterType(&CIOrnament::classCIOrnament, n, nullptr, false);
        if (SClassRecord* r = GetClassByType(n))
            r->nTypeId = n;
    }
    // The scene's sprite sets: ids unmapped, files closed, slots emptied.
    if (g_pSprManager != nullptr)
        g_pSprManager->ReleaseSceneSets();

    SClassRecord* next = m_pNextProcess;
    m_pNextProcess = nullptr;
    m_pProcess = static_cast<CProcess*>(next->CreateObject());
    // One line per scene on the diagnostic output: scripted runs check the
    // order of scenes by it.
    std::fprintf(stderr, "Tavu: scene %s\n", next->szClassName);
    m_nSceneStart = m_nLogicSteps;
    m_bLookedAt = false;
    if (m_pProcess != nullptr)
        m_pProcess->Init();
}

void CGameProc::StopForALook()
{
    if (m_bLookedAt || m_pProcess == nullptr || m_pProcess->GetClass() == nullptr ||
        m_nLogicSteps - m_nSceneStart < STOP_STEP)
        return;
    m_bLookedAt = true;
    const char* scenes = plat::Settings::Get("TAVU_STOP_IN");
    if (scenes == nullptr)
        return;
    const std::string name = m_pProcess->GetClass()->szClassName;
    const std::string list = std::string(",") + scenes + ",";
    if (list.find("," + name + ",") == std::string::npos)
        return;
    std::fprintf(stderr, "Tavu: stopped in scene %s at step %llu (TAVU_STOP_IN); SIGCONT goes on\n", name.c_str(),
                 static_cast<unsigned long long>(m_nLogicSteps));
    std::fflush(stderr);
    plat::SelfStop::Now();
}

void CGameProc::OnIdle()
{
    SwitchProcess();
    if (m_pProcess == nullptr)
        return;
    IShellDevices* dev = ShellDevices();
    CGGameManager* gm = g_pGameManager;
    if (gm == nullptr)
        return;

    if (gm->m_LogicTimer.Tick()) {
        m_pProcess->Act();
        m_pProcess->CProcess::Act();
        dev->WaveAct();
        ++m_nLogicSteps;
        dev->OnLogicStep();
    }

    // A scene that asked for a switch in this step is not drawn again.
    if (gm->m_DrawTimer.Tick() && m_pNextProcess == nullptr) {
        if (dev->Lock()) {
            if (SSurfaceDesc* d = dev->GetMemoryPtr()) {
                g_pCanvas = static_cast<uint16_t*>(d->pBits);
                g_nCanvasPitch = d->nPitch;
                m_pProcess->Draw(0);
                g_pCanvas = nullptr;
                g_nCanvasPitch = 0;
            }
            dev->Unlock();
        }
        CProcess::Present();
        // A picture of a resident set found damaged while it was drawn:
        // one box for the file.
        std::string path, why;
        while (g_pSprManager != nullptr && g_pSprManager->TakeAnyFillError(&path, &why))
            CGSprManager::ReportDamage(path, why);
        StopForALook();
    }

    if (!gm->m_bActive)
        plat::Clock::Sleep(50);
}
