#include "core/ArenaReport.h"

#include "core/CMemory.h"

namespace {
// The planned sizes: the native arenas for objects, nodes and sprite tables
// are larger (see CMemory.h), the marks are held to the plan.
constexpr uint64_t MB = 0x100000;
}  // namespace

std::vector<SArenaUse> ArenaUses()
{
    auto use = [](const char* name, const BaseMemory& m, uint64_t budget) {
        return SArenaUse{name, m.PeakBytes(), m.MMYInfo.m_dwTotalSize, budget};
    };
    return {
        use("block", g_BlockMemory, 10 * MB), use("object", g_ObjectMemory, 2 * MB),
        use("scene", g_SceneMemory, 2 * MB),  use("surface", g_SurfaceMemory, 2 * MB),
        use("node", g_NodeMemory, 2 * MB),    use("spr", g_SprMemory, 3 * MB),
        use("cache", g_CacheMemory, 0),
    };
}

bool PrintArenaReport(std::FILE* out)
{
    bool within = true;
    for (const SArenaUse& a : ArenaUses()) {
        const bool over = a.budget != 0 && a.peak > a.budget;
        within = within && !over;
        std::fprintf(out, "Tavu: arena %s peak %llu size %llu budget %llu%s\n", a.name,
                     static_cast<unsigned long long>(a.peak), static_cast<unsigned long long>(a.size),
                     static_cast<unsigned long long>(a.budget), over ? " OVER" : "");
    }
    return within;
}
