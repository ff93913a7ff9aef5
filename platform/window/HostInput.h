#pragma once
// Gathers the host's input: SDL events (SDL backend), the scripted input
// named by TAVU_INPUT (either backend), and the joysticks' periodic reports.
// Everything goes through InputTranslator into the message queue.
#include <cstdint>

namespace plat {

class HostInput {
public:
    static void Pump();
    // Waits up to ms for host input (a plain sleep when headless).
    static void Wait(uint32_t ms);
};

}  // namespace plat
