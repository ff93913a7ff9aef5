/*
 * Ends the process at once after closing boxes and flushing output; _Exit skips atexit handlers
 * and static destructors.
 */
#include "platform/ProcessExit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/BoxProcesses.h"

namespace plat {

void ProcessExit::Now(int code)
{
    BoxProcesses::EndAll();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace plat
