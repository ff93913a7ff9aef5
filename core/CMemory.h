#pragma once
// The seven arenas of the game and the object that creates them.
#include "core/BlockMemory.h"
#include "core/CGObj.h"
#include "core/CacheMemory.h"
#include "core/CycleMemory.h"

class CMemory : public CGObj {
    DECLARE_RTCLASS(CMemory)

public:
    ~CMemory() override = default;
    bool Init() override;  // creates the seven arenas
    virtual bool Exit();   // releases them
};

// Sizes and units.  The unit of every arena that holds C++ objects is 16
// bytes so that objects are aligned as on any heap; the pointer-heavy arenas
// are twice their 32-bit sizes because nodes and objects are larger natively.
struct SArenaSize {
    std::size_t bytes;
    std::size_t unit;
};
constexpr SArenaSize ARENA_BLOCK = {0xA00000, 16};
constexpr SArenaSize ARENA_OBJECT = {0x400000, 16};
constexpr SArenaSize ARENA_SCENE = {0x400000, 16};
constexpr SArenaSize ARENA_SURFACE = {0x200000, 4};
constexpr SArenaSize ARENA_NODE = {0x400000, 8};
constexpr SArenaSize ARENA_SPR = {0x600000, 8};
constexpr SArenaSize ARENA_CACHE = {0x800000, 256};

// The arenas are constant-initialised and never destroyed: a free that comes
// from some other static object's destructor at exit still finds a live pool
// (the process's end returns the blocks to the system).
extern BlockMemory& g_BlockMemory;
extern CycleMemory& g_ObjectMemory;
extern CycleMemory& g_SceneMemory;
extern CycleMemory& g_SurfaceMemory;
extern CycleMemory& g_NodeMemory;
extern CycleMemory& g_SprMemory;
extern CacheMemory& g_CacheMemory;
extern CMemory g_Memory;
