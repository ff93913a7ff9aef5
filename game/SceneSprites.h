#pragma once
// Helpers the front-end scenes share: their sprite set, pictures drawn at
// screen positions, sound requests and taking the queued input.
#include <cstdint>

#include "display/SInputEvent.h"
#include "sprites/CSprAni.h"

struct SClassRecord;

namespace scene {

constexpr int EFFECT_VOLUME = 5000;

// Loads the scene's sprite file into the slot after the resident sets and
// binds the scene set id to it.
void LoadSet(const char* path);
// A record of the scene set on animation anim, sequence seq, frame 0.
void SetUp(CSprAni& ani, uint16_t anim, uint16_t seq = 0);
// The record's current frame with its drawing point at (x, y) on screen.
void Draw(CSprAni& ani, float x, float y);
// One picture of the scene set: anim, seq, frame 0 at (x, y).
void DrawPicture(uint16_t anim, uint16_t seq, float x, float y);
void PlayEffect(int id);
void PlayBgm(const char* name);
// The next event of the queue, translated (Enter confirms); false when the
// queue is empty.  Events that are no command come back with their own kind.
bool NextInput(SInputEvent& e);
// A scene class by name; null when it is not part of the program.
SClassRecord* SceneRecord(const char* className);

}  // namespace scene
