#include "game/CGameProc.h"

#include "core/CClassRegistry.h"
#include "core/CMemory.h"
#include "entities/CIOrnament.h"
#include "game/CGEntityManager.h"
#include "game/CGGameManager.h"
#include "game/CProcess.h"
#include "platform/Clock.h"

IMPLEMENT_RTCLASS(CGameProc, CObjChild)

CGameProc g_GameProc;

CGameProc::CGameProc() {}

bool CGameProc::ChangeProcess(SClassRecord* record)
{
    if (record == nullptr || !record->IsDerivedFrom(&CProcess::classCProcess))
        return false;
    m_pNextProcess = record;
    return true;
}

void CGameProc::SwitchProcess()
{
    if (m_pNextProcess == nullptr)
        return;
    if (m_pProcess != nullptr) {
        m_pProcess->Exit();
        delete m_pProcess;
        m_pProcess = nullptr;
    }
    g_SceneMemory.Clear();
    g_NodeMemory.Clear();
    if (g_pEntityManager != nullptr)
        g_pEntityManager->Forget();

    for (int n = SCENE_TYPE_FIRST; n <= SCENE_TYPE_LAST; ++n) {
        RegisterType(&CIOrnament::classCIOrnament, n, nullptr, false);
        if (SClassRecord* r = GetClassByType(n))
            r->nTypeId = n;
    }

    SClassRecord* next = m_pNextProcess;
    m_pProcess = static_cast<CProcess*>(next->CreateObject());
    m_pNextProcess = nullptr;
    if (m_pProcess != nullptr)
        m_pProcess->Init();
}

void CGameProc::OnIdle()
{
    SwitchProcess();
    if (m_pProcess == nullptr)
        return;
    if (g_pGameManager != nullptr && g_pGameManager->m_LogicTimer.Tick()) {
        m_pProcess->Act();
        m_pProcess->CProcess::Act();
        ++m_nLogicSteps;
    }
    if (g_pGameManager != nullptr && !g_pGameManager->m_bActive)
        plat::Clock::Sleep(50);
}
