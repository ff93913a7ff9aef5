#pragma once
// What the sprite manager and the stage world ask of the game above them:
// the screen's pixel format, the stage's map names, creating the entities a
// map places, the players' positions, and drawing the entities and the
// in-game interface between the world's layers.  The game shell installs
// its implementation with SetGameLinks; until then a default answers (565,
// a fixed map name, nothing spawned, no players, nothing drawn).
#include <cstdint>
#include <string>

struct SClassRecord;

class IGameLinks {
public:
    virtual ~IGameLinks() = default;
    // The screen is RGB 565 (false: 555).
    virtual bool Is565() = 0;
    // Sets the run state's area and builds the current stage's map file name
    // for it (area 0: the main map); returns that name.
    virtual std::string MakeMapName(int area) = 0;
    // Creates one entity of a map's spawn list at (x, y): creation by class
    // record, position, Init(0), and for entity spawns the ambush flag.
    // False when nothing was created.
    virtual bool SpawnEntity(SClassRecord* record, float x, float y, bool entitySpawn, uint8_t ambush) = 0;
    // The x positions of the first and second player entities; a flag is
    // false when that player is absent.
    virtual void GetPlayers(bool* has1, float* x1, bool* has2, float* x2) = 0;
    virtual void DrawEntities() = 0;
    virtual void DrawInterface() = 0;
};

IGameLinks* GameLinks();
// Null restores the default.
void SetGameLinks(IGameLinks* links);
