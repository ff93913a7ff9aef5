// Program entry of the game.
#include <cstdio>

#include "core/CMemory.h"

int main(int, char**)
{
    g_Memory.Init();
    std::fprintf(stderr, "Tavu: started\n");
    return 0;
}
