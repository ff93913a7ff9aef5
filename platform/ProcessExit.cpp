#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

namespace plat {

void ProcessExit::Now(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace plat
