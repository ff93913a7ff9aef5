#pragma once
// The arenas' high-water marks against the sizes the game was planned for.
// With TAVU_MEMORY_REPORT=1 the program prints them on stderr at exit, one
// line an arena:
//   Tavu: arena NAME peak BYTES size BYTES budget BYTES
#include <cstdint>
#include <cstdio>
#include <vector>

struct SArenaUse {
    const char* name;
    uint64_t peak;    // most bytes in use at once (the cache: furthest reach of its ring)
    uint64_t size;    // the arena as created
    uint64_t budget;  // the planned size (32-bit objects; 0 for the cache ring, which wraps by design)
};

std::vector<SArenaUse> ArenaUses();
// The report's lines; true when every arena stayed within its budget.
bool PrintArenaReport(std::FILE* out);
