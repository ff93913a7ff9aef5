#pragma once
// The base of the stage-event scripts (one class per stage, created by the
// mission scene by class name: "CGEvent1Stage" .. "CGEvent13Stage" for
// stage indices 0..12, "CGEvent20Stage" .. "CGEvent23Stage" for 19..22).
// The base does nothing: the banners, titles and dialogue join with the
// scripts; a stage whose script class is missing runs without one.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Draw, Act, OnMessage.
#include <cstdint>

#include "core/CGObj.h"
#include "entities/SMessage.h"

class CGEvent : public CGObj {
    DECLARE_RTCLASS(CGEvent)

public:
    bool Init() override { return true; }
    void Draw(int) override {}
    void Act() override {}
    // The dialogue-skip request and the messages of the stage.
    virtual void OnMessage(SMessage*) {}

    // Boss mode: off only for the final stage's duel of two players.
    void SetBossMode(bool on) { m_bBossMode = on ? 1 : 0; }
    bool BossMode() const { return m_bBossMode != 0; }

    uint8_t m_bBossMode = 0;
    uint8_t m_bDuelEnd = 0;  // the first hero of the final duel is down
};
