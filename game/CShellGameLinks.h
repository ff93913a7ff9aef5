#pragma once
// The game shell's answers to the sprite manager and the stage world: the
// screen format from the run state, the stage's map names.  Installed by
// CGameProc::Start, before the first screen mode is set.
#include "sprites/IGameLinks.h"

class CShellGameLinks : public IGameLinks {
public:
    bool Is565() override;
    std::string MakeMapName(int area) override;
    bool SpawnEntity(SClassRecord* record, float x, float y, bool entitySpawn, uint8_t ambush) override;
    void GetPlayers(bool* has1, float* x1, bool* has2, float* x2) override;
    void DrawEntities() override;
    void DrawInterface() override;
};

CShellGameLinks& ShellGameLinks();
