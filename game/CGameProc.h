#pragma once
// The game object: start-up of the engine objects and packs, one idle step
// of the frame loop, and scene changes.
#include <cstdint>
#include <string>

#include "core/CObjChild.h"
#include "display/CFrameTimer.h"
#include "platform/dialog/MessageBox.h"

class CProcess;

// Scene type numbers 75 to 274 are bound afresh at every scene change.
constexpr int SCENE_TYPE_FIRST = 75;
constexpr int SCENE_TYPE_LAST = 274;

class CGameProc : public CObjChild {
    DECLARE_RTCLASS(CGameProc)

public:
    CGameProc();
    ~CGameProc() override = default;

    // Start-up: seed, arenas, settings and run state, pack library and
    // packs, sound.
    void Init();
    // Joysticks, display mode, entity and sprite managers, first scene.
    void Start();
    // Sets 640x480x16 and detects 565 against 555.
    void SetScreenMode(bool forceFullScreen);
    // The sprite manager becomes the variant of a pixel format, keeping
    // its sets.
    static void SetSpriteManagerFormat(bool is565);
    // Loads the pack library and opens both packs; every failure is
    // checked (a pack that cannot be used reads nothing).  Each pack is
    // walked whole; the first that cannot be used is named by PackFailure.
    void LoadPacks();
    // "res/Tavu.pk2 is damaged (...)", or "" when both packs can be used
    // (or the pack library itself is missing: LibraryFailure).
    const std::string& PackFailure() const { return m_strPackFailure; }
    // "cannot use the pack library PATH: reason" when the library beside the
    // program cannot be loaded (both packs then read nothing), or "".
    const std::string& LibraryFailure() const { return m_strLibraryFailure; }
    // The first scene requested by Start (the loading scene).
    static void SetFirstProcess(SClassRecord* record) { s_pFirstProcess = record; }

    // Accepts a scene record (derived from CProcess) as the next scene; a
    // later accepted request replaces an earlier one.
    bool ChangeProcess(SClassRecord* record);
    // Carries out a pending scene change now.
    void SwitchProcess();
    // Exit and deletion of the current scene; no switch stays pending.
    void ReleaseProcess();
    void OnIdle();

    CProcess* GetProcess() const { return m_pProcess; }
    SClassRecord* GetNextProcess() const { return m_pNextProcess; }
    plat::WindowHandle GetHwnd() const { return m_hWnd; }
    void SetHwnd(plat::WindowHandle hwnd) { m_hWnd = hwnd; }

    // Logic steps run since the start.
    uint64_t LogicSteps() const { return m_nLogicSteps; }

    // Test setting TAVU_STOP_IN=SCENE[,SCENE...]: in each scene named (by
    // its class), once its STOP_STEP-th logic step has been drawn, the
    // program stops itself until it is continued (plat::SelfStop), so that
    // a screenshot from outside surely shows the scene.
    static constexpr uint64_t STOP_STEP = 25;

private:
    void StopForALook();

    CProcess* m_pProcess = nullptr;
    SClassRecord* m_pNextProcess = nullptr;
    plat::WindowHandle m_hWnd = nullptr;
    CFrameTimer m_Timer;  // kept; the settings' timers pace the loop
    uint64_t m_nLogicSteps = 0;
    uint64_t m_nSceneStart = 0;  // m_nLogicSteps when the scene began
    bool m_bLookedAt = false;    // the scene has had its stop
    std::string m_strPackFailure;
    std::string m_strLibraryFailure;
    static SClassRecord* s_pFirstProcess;
};

extern CGameProc g_GameProc;
