#pragma once
// What the sprite layer asks of a running stage (pixel format, map names,
// the map's spawns, the players' positions, drawing entities and interface
// between the world's layers), answered from the run state, the entity
// manager and the mission's lists.  The mission installs it for its life.
#include "game/CShellGameLinks.h"

// The screen format and map names are the shell's.
class CMissionLinks : public CShellGameLinks {
public:
    bool SpawnEntity(SClassRecord* record, float x, float y, bool entitySpawn, uint8_t ambush) override;
    void GetPlayers(bool* has1, float* x1, bool* has2, float* x2) override;
    void DrawEntities() override;
    void DrawInterface() override;
};
