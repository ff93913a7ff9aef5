#pragma once
// The in-game interface of one stage: the heads-up display (the players'
// status panels, the struck-enemy panels, the hit counters and the boss
// gauges), the players' boost timers, the pause menu, the respawn of a hero
// who lost a life, the continue countdown that ends in the game-over scene,
// and the players' keys, polled once per logic step and sent to the heroes.
//
// Every picture is a slot of m_Slot: a record of the interface sprite set
// (set ETT_INTERFACE) with its screen position.  Drawing goes through Put,
// which a test can watch with SetDrawRecorder.
//
// Virtual operations in slot order: GetClass, the deleting destructor,
// GetBaseClass, Init, Draw, Act, Start, Exit, OnMessage.
#include <cstdint>

#include "core/CGObj.h"
#include "display/SInputEvent.h"
#include "entities/CStage.h"
#include "entities/EntityTypes.h"
#include "game/CGPlayerInput.h"
#include "game/IPlayerKeySink.h"
#include "sprites/CSprAni.h"

class CPMission;

// One picture of the display and where it goes.
struct SHudSlot {
    CSprAni m_Ani;
    float m_fX = 0;
    float m_fY = 0;
};

// What one player's blows show: the enemy last struck and the hit counter.
struct SHitDisplay {
    uint8_t m_bShown = 0;
    uint8_t m_bMiddle = 0;  // a middle enemy: its name comes from animation 12
    uint16_t m_nPortrait = 0;
    uint16_t m_nName = 0;
    uint16_t m_nLife = 0;
    uint16_t m_nMaxLife = 0;
    uint16_t m_nTimer = 0;       // steps the panel stays
    uint16_t m_nDamage = 0;      // highlighted stretch of the bar
    uint16_t m_nComboState = 0;  // 0 sliding in, 1 shown, 2 sliding out
    uint16_t m_nCombo = 0;       // hits counted (shown while not 0)
    uint16_t m_nComboTimer = 0;
};

class CGInterface : public CGObj, public IPlayerKeySink {
    DECLARE_RTCLASS(CGInterface)

public:
    static constexpr int SLOTS = 50;
    static constexpr int SET = ETT_INTERFACE;  // the interface sprite set
    static constexpr float PLAYER2_SHIFT = 343.0f;

    // Creates the keyboard device of the message object.
    CGInterface();
    // Releases the keyboard device.
    ~CGInterface() override;

    void Draw(int) override;
    void Act() override;
    // Empties the input queues, sets up the slots and creates the players
    // through the mission: player 0 unless absent and, in a two-player
    // game, player 1 unless absent; counts them.
    virtual void Start(int);
    virtual bool Exit() { return true; }
    // 52 a hero gone (respawn or absent), 60 a blow landed, 37 power up.
    virtual void OnMessage(SMessage* msg);

    // The boost portraits by character (every stage, after its set-up).
    void InitPortrait();
    // The pause menu over the darkened stage.
    void DrawMenu();
    // One queued key or command: dialogue skip, pause menu.
    bool OnKey(SInputEvent e);
    // The players' buttons of this step, to the heroes.
    void ReadInput();

    // IPlayerKeySink: delivery to the player's hero.
    void OnPlayerKey(int player, uint32_t button, uint32_t msg, uint8_t pressed, bool withheld) override;

    // Every picture drawn is also reported here (tests); null stops it.
    using DrawRecorder = void (*)(int slot, uint16_t anim, uint16_t seq, float x, float y);
    static void SetDrawRecorder(DrawRecorder r) { s_pfnRecorder = r; }

    HENTITY m_hPlayer[2] = {};
    SHudSlot m_Slot[SLOTS];
    SHitDisplay m_Hit[2];
    SBossGauge m_BossGauge[BOSS_GAUGES] = {};
    CGPlayerInput m_Input;  // the recogniser and the previous step's buttons
    uint8_t m_bKeyDevice = 0;
    uint8_t m_bMenu = 0;
    uint8_t m_nMenuItem = 0;
    uint8_t m_bMenuReady = 0;
    uint8_t m_bMenuClosing = 0;
    uint8_t m_bGameOver = 0;
    uint16_t m_nGameOverTick = 0;
    uint16_t m_nContinueTick[2] = {};
    int16_t m_nContinue[2] = {8, 8};

private:
    void StepPlayer(int p);
    void StepMenu();
    void StepGameOver();
    void CloseMenu();
    void Leave(SClassRecord* next);

    // Drawing (CGInterfaceDraw.cpp).
    void Put(int slot, float x, float y);
    void PutSeq(int slot, uint16_t seq, float x, float y);
    void DrawStatus(int p);
    void DrawHitPanel(int p);
    void DrawHitCounter(int p);
    // How far player p's hit counter showing combo moves in from a screen
    // edge it would cross (0 when it fits).
    float HitCounterShift(int p, int combo);
    void DrawBossGauges();
    void DrawNumber(int slot, int64_t value, float x, float y, float spacing);
    // A bar drawn one column at a time, empty part from the right end
    // leftwards, then the highlight from the leftmost empty column.
    void DrawBar(int column, int cap, int columns, float right, float y, int value, int full, int highlight);

    void SetSlot(int slot, uint16_t anim, uint16_t seq, float x, float y);
    static SPlayerInfo* Info(int p);
    static CPMission* Mission();
    static bool OnePlayer();
    static uint16_t ByCharacter(int p);

    static DrawRecorder s_pfnRecorder;
};

extern CGInterface* g_pInterface;
