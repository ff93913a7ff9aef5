/*
 * Counts logic steps for the whole process and posts one quit when the count reaches
 * TAVU_MAX_STEPS.
 */
#include "platform/window/StepLimit.h"

#include "platform/host/Settings.h"
#include "platform/window/MessageQueue.h"

namespace plat {

namespace {
uint64_t g_steps = 0;
}

bool StepLimit::OnLogicStep()
{
    ++g_steps;
    const uint64_t limit = Limit();
    // Testing equality rather than >= posts the quit only once; the limit is reread on each step.
    if (limit != 0 && g_steps == limit) {
        MessageQueue::PostQuit(0);
        return true;
    }
    return false;
}

uint64_t StepLimit::Steps() { return g_steps; }

uint64_t StepLimit::Limit()
{
    auto n = Settings::GetInt("TAVU_MAX_STEPS");
    return n && *n > 0 ? static_cast<uint64_t>(*n) : 0;
}

void StepLimit::Reset() { g_steps = 0; }

}  // namespace plat
