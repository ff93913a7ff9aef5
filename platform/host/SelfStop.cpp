/*
 * Sends SIGSTOP to the calling process; returns only once continued.
 */
#include "platform/host/SelfStop.h"

#include <signal.h>

namespace plat {

void SelfStop::Now() { raise(SIGSTOP); }

}  // namespace plat
