#pragma once
// The in-game interface of one stage: the heads-up display, the pause menu,
// the players' keys and respawns.  So far it holds what the stage itself
// needs: the players' handle slots, the boss life gauges and the start,
// which creates the players; drawing, the menu and input join later.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Draw, Act, Start, Exit, OnMessage.
#include <cstdint>

#include "core/CGObj.h"
#include "entities/CStage.h"

class CGInterface : public CGObj {
    DECLARE_RTCLASS(CGInterface)

public:
    CGInterface();
    ~CGInterface() override;

    void Draw(int) override {}
    void Act() override {}
    // Creates the players through the mission: player 0 unless absent and,
    // in a two-player game, player 1 unless absent; counts them.
    virtual void Start(int);
    virtual bool Exit() { return true; }
    virtual void OnMessage(SMessage*) {}

    // The portraits by character (every stage, after its set-up).
    void InitPortrait() {}
    // The pause menu over the darkened stage.
    void DrawMenu() {}

    HENTITY m_hPlayer[2] = {};
    SBossGauge m_BossGauge[BOSS_GAUGES] = {};
};

extern CGInterface* g_pInterface;
