#pragma once
// What tells the stage scripts apart: the stage's picture animation, its
// music, its dialogue pages (the dialogue-frame sequence shown on each) and
// how the stage is cleared.
#include <cstdint>

enum class EStageKind : uint8_t {
    Waves,      // three waves, cleared when every enemy is dead
    WavesBoss,  // three waves, the last with the boss music; cleared by the boss
    BossOnly,   // the boss is there from the start
    Final,      // the boss, or the duel of two players
};

struct SStageScript {
    static constexpr int MAX_PAGES = 5;

    int stage;  // stage index
    const char* className;
    uint16_t anim;     // title and pages in the event pictures
    int openingMusic;  // "Bgm\B-%d.mp3"; 0 for none
    int fightMusic;
    int bossMusic;
    int closingMusic;
    int16_t openingPages;
    uint16_t openingFrames[MAX_PAGES];
    int16_t closingPages;
    uint16_t closingFrames[MAX_PAGES];
    EStageKind kind;
};

// The script of a stage index; null for an index without a stage.
const SStageScript* StageScriptFor(int stage);
// The music file of a number.
const char* StageMusicName(int number);
// Fight music of the final stage when its last opening page was skipped.
constexpr int FINAL_SKIPPED_FIGHT_MUSIC = 22;
