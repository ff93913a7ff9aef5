#pragma once
// The links used while the game has installed none (tools, tests).
#include "sprites/IGameLinks.h"

class CDefaultGameLinks : public IGameLinks {
public:
    bool Is565() override { return m_b565; }
    std::string MakeMapName(int area) override;
    bool SpawnEntity(SClassRecord*, float, float, bool, uint8_t) override { return false; }
    void GetPlayers(bool* has1, float*, bool* has2, float*) override { *has1 = *has2 = false; }
    void DrawEntities() override {}
    void DrawInterface() override {}

    bool m_b565 = true;
    // Map names by area 0..3; an empty entry gives the main map's name.
    std::string m_szMapNames[4];
};

CDefaultGameLinks& DefaultGameLinks();
