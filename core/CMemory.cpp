/*
 * Holds the seven game arenas in never-destroyed storage, binds the global references to them at
 * compile time, and lets g_Memory create and release them all in one call each.
 */
#include "core/CMemory.h"

IMPLEMENT_RTCLASS(CMemory, CGObj)

namespace {

// Storage whose destructor never runs: the pools stay valid to the very end
// of the process, whatever order the other static objects are destroyed in.
template <class T>
union ArenaStorage {
    // The constexpr constructor builds pool in place, which constinit needs for these arenas to
    // exist before any dynamic initialiser runs.
    constexpr ArenaStorage() : pool() {}
    ~ArenaStorage() {}
    T pool;
};

constinit ArenaStorage<BlockMemory> s_block;
constinit ArenaStorage<CycleMemory> s_object;
constinit ArenaStorage<CycleMemory> s_scene;
constinit ArenaStorage<CycleMemory> s_surface;
constinit ArenaStorage<CycleMemory> s_node;
constinit ArenaStorage<CycleMemory> s_spr;
constinit ArenaStorage<CacheMemory> s_cache;

}  // namespace

// Bound during constant initialisation, these references are usable from any static initialiser or
// destructor, in any file order.
constinit BlockMemory& g_BlockMemory = s_block.pool;
constinit CycleMemory& g_ObjectMemory = s_object.pool;
constinit CycleMemory& g_SceneMemory = s_scene.pool;
constinit CycleMemory& g_SurfaceMemory = s_surface.pool;
constinit CycleMemory& g_NodeMemory = s_node.pool;
constinit CycleMemory& g_SprMemory = s_spr.pool;
constinit CacheMemory& g_CacheMemory = s_cache.pool;

CMemory g_Memory;

bool CMemory::Init()
{
    // Each arena gets its byte size and unit from the ARENA_ table; Init always reports success.
    g_BlockMemory.Create(ARENA_BLOCK.bytes, ARENA_BLOCK.unit);
    g_ObjectMemory.Create(ARENA_OBJECT.bytes, ARENA_OBJECT.unit);
    g_SceneMemory.Create(ARENA_SCENE.bytes, ARENA_SCENE.unit);
    g_SurfaceMemory.Create(ARENA_SURFACE.bytes, ARENA_SURFACE.unit);
    g_NodeMemory.Create(ARENA_NODE.bytes, ARENA_NODE.unit);
    g_SprMemory.Create(ARENA_SPR.bytes, ARENA_SPR.unit);
    g_CacheMemory.Create(ARENA_CACHE.bytes, ARENA_CACHE.unit);
    return true;
}

bool CMemory::Exit()
{
    // Exit releases the arenas in the order Init created them.
    g_BlockMemory.Destroy();
    g_ObjectMemory.Destroy();
    g_SceneMemory.Destroy();
    g_SurfaceMemory.Destroy();
    g_NodeMemory.Destroy();
    g_SprMemory.Destroy();
    g_CacheMemory.Destroy();
    return true;
}
