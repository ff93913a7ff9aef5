#pragma once
// The sound-effect object: the effect table's files opened in the main pack,
// the requests of the current logic step, per-effect cooldowns and the
// volume level.  Requests are queued during a step and flushed by Act once
// per step into the effect channels.  Main thread only.
#include <cstdint>

#include "core/CGObj.h"
#include "core/RuntimeClass.h"
#include "sound/EffectTable.h"

class CGWave;
extern CGWave* g_pWave;

class CGWave : public CGObj {
    DECLARE_RTCLASS(CGWave)

public:
    static constexpr int MAX_QUEUE = 20;
    static constexpr int COOLDOWN_STEPS = 5;
    static constexpr int SOUND_COUNT = EFFECT_COUNT + 1;  // 59: ids 1..58

    CGWave();
    ~CGWave() override;

    bool Init() override;
    void Draw(int) override {}
    void Act() override;
    virtual bool Exit();

    void PlayEffect(int id, int volume);
    void PlayOnChannel(int id, int channel, int volume);
    void ClearQueue();
    void SetVolumeLevel(int level);
    void SetMute(bool mute) { m_bMute = mute; }
    bool IsMuted() const { return m_bMute; }

    // The settings' effects switch (true = effects off); the game object
    // installs it.  Without one, effects are on.
    using EffectSwitch = bool (*)();
    static void SetEffectSwitch(EffectSwitch isOff);
    // Forgets which effect files have shown their damage box (tests: each a
    // run of its own).
    static void ForgetReports();

    struct SRequest {
        int32_t nId;
        int32_t nVolume;
    };

    bool m_bMute = false;
    float m_fVolume = 1.0f;
    int32_t m_nQueue = 0;
    uint16_t m_wCooldown[SOUND_COUNT] = {};
    SRequest m_Queue[MAX_QUEUE] = {};
    int32_t m_nFileId[SOUND_COUNT] = {};

private:
    // A file the channels refused as damaged gives its box, once in the run.
    static void SayDamage(int id);

    static EffectSwitch s_pfnEffectOff;
};
