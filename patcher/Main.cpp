// Program entry of the update patcher.
#include <cstdio>

int main(int, char**)
{
    std::fprintf(stderr, "TavuPatch: nothing to apply\n");
    return 0;
}
