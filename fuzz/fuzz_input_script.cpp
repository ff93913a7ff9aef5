// The scripted input file (TAVU_INPUT): any bytes parse to events or to a
// clear error, and parsed events can be delivered.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/InputTranslator.h"
#include "platform/window/Joystick.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/ScriptedInput.h"

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    // Each seed takes one path: every event kind in one script, an unknown key name, a loop line,
    // and an @ number beyond what 32 bits hold.
    seeds.push_back(
        "# start, walk, punch\n0 key RETURN tap\n@10 key LEFT down\n@20 key LEFT up\n@21 key 0x2C tap\n"
        "100 mouse move 10 20\n100 mouse left down 10 20\n150 mouse left up 10 20\n200 wheel -2 5 5\n"
        "@30 joy 1 stick left\n@31 joy 2 axes 65535 0\n@32 joy 1 button 3 tap\n300 focus lost\n310 focus gained\n"
        "400 capture\n500 close\n600 quit\n");
    seeds.push_back("10 key nosuchkey down\n");
    seeds.push_back("@5 key KP_6 down\n@9 key 0x35 tap\n@20 key KP_6 up\nloop @5 @25\n@30 key SPACE tap\n");
    seeds.push_back("@99999999999 joy 3 button 9 down\n");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<plat::ScriptedEvent> events;
    std::string error;
    // A view over the input bounded by its size, so the bytes are neither copied nor need a
    // terminating nul.
    const bool ok =
        plat::ScriptedInput::Parse(std::string_view(reinterpret_cast<const char*>(data), size), events, error);
    if (!ok && error.empty())
        __builtin_trap();  // a refusal always says why
    if (ok) {
        // Only events whose action is Host are delivered, all of them to the same window handle
        // value 1.
        for (const auto& e : events)
            if (e.action == plat::ScriptedEvent::Host)
                plat::InputTranslator::Deliver(e.event, reinterpret_cast<plat::WindowHandle>(1));
        // After delivery the queue is cleared, the joystick reset and every key released, so no
        // message or pressed key from this input reaches the next.
        plat::MessageQueue::Clear();
        plat::Joystick::Reset();
        plat::InputTranslator::ReleaseAllKeys();
    }
    return 0;
}
