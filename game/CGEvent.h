#pragma once
// The base of the stage-event scripts (one class per stage, created by the
// mission scene by class name: "CGEvent1Stage" .. "CGEvent13Stage" for
// stage indices 0..12, "CGEvent20Stage" .. "CGEvent23Stage" for 19..22).
// It holds the state the scripts share and runs the two banners and the
// title phase; the pictures come from "SPR\Event\Iif-2.spr" as the scene's
// own sprite set.  A stage whose script class is missing runs without one.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Draw, Act, OnMessage.
#include <cstdint>

#include "core/CGObj.h"
#include "entities/SMessage.h"
#include "sprites/CSprAni.h"

class CGEvent : public CGObj {
    DECLARE_RTCLASS(CGEvent)

public:
    static constexpr uint16_t ANIM_BANNER_A = 0, ANIM_BANNER_B = 1, ANIM_FRAME = 14;
    static constexpr int16_t TITLE_STEPS = 52;

    // Loads the event pictures, sets up both banners and the dialogue
    // frame, and starts the title phase with banner A.
    bool Init() override;
    // Banner A, then banner B (hiding the dialogue, releasing the frozen
    // mission when it has played), then the title phase.
    void Act() override;
    void Draw(int) override;
    // The dialogue-skip request and the messages of the stage.
    virtual void OnMessage(SMessage*) {}

    // Boss mode: off only for the final stage's duel of two players.
    void SetBossMode(bool on) { m_bBossMode = on ? 1 : 0; }
    bool BossMode() const { return m_bBossMode != 0; }

    CSprAni m_Title;
    CSprAni m_Page;
    CSprAni m_BannerA;
    CSprAni m_BannerB;
    CSprAni m_Frame;
    int16_t m_nDialogue = 0;  // 0 opening, 1 closing, 2 and more afterwards
    int16_t m_nPage = 0;
    int16_t m_nPageTimer = 0;
    int16_t m_nCounter = 0;  // title steps, then the steps before the clear
    uint8_t m_bSkip = 0;
    uint8_t m_bMusic = 0;
    uint8_t m_bTitle = 0;
    uint8_t m_bBannerA = 0;
    uint8_t m_bBannerB = 0;
    uint8_t m_bDialogue = 0;
    int16_t m_nWave = 0;  // areas opened; 4 once the clear was sent
    uint8_t m_bBossMode = 0;
    uint8_t m_bDuelEnd = 0;  // the first hero of the final duel is down

private:
    // True on the step banner B has played to its end.
    bool AdvanceBannerB();
};
