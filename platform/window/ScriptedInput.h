#pragma once
// Scripted input, a test aid of both backends: TAVU_INPUT=FILE names a small
// text file of timed events that are fed to the game as if a player made
// them.  One event per line; "#" starts a comment:
//
//   TIME ACTION...
//   TIME    1500      milliseconds after the first look into the queue
//           @25       when the game has run 25 logic steps
//   key NAME down|up|tap       NAME: A-Z, 0-9, RETURN, ESCAPE, SPACE, LEFT,
//                              UP, LCTRL, F1... or a DirectInput code 0xNN;
//                              tap releases 100 ms (or 2 steps) later
//   mouse move X Y
//   mouse left|middle|right down|up X Y
//   wheel NOTCHES X Y
//   joy 1|2 axes X Y           0..65535 each, 32767 is the centre
//   joy 1|2 stick left|right|up|down|centre
//   joy 1|2 button 0-3 down|up|tap
//   focus lost|gained
//   close                      the user closes the window
//   capture                    write the next presented frame (TAVU_CAPTURE)
//   quit                       WM_QUIT
//
//   loop @FROM @TO   (no time of its own) the step-timed events from step
//                    FROM up to TO run again every TO - FROM steps, for ever;
//                    one loop a script; a repetition's events keep their order
//
// A joystick named anywhere in the script is attached from the start.  A
// script that cannot be used (an error, with a message naming the line; a
// file that cannot be read or is too large) ends the program with exit
// code 1: a run meant to be scripted never goes on without its script.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/InputTranslator.h"

namespace plat {

struct ScriptedEvent {
    enum Action : uint8_t { Host, Capture, Quit, Loop };
    bool byStep = false;
    uint64_t at = 0;      // milliseconds or logic steps
    uint64_t period = 0;  // Loop: the steps from "at" that repeat
    Action action = Host;
    HostEvent event;
};

class ScriptedInput {
public:
    // Parses a script; false with a message ("line N: ...") on the first error.
    static bool Parse(std::string_view text, std::vector<ScriptedEvent>& out, std::string& error);
    // Installs a parsed script (replacing the one of TAVU_INPUT); timing
    // starts at the next pump.
    static void Install(std::vector<ScriptedEvent> events);
    // Delivers the events that are due (loads TAVU_INPUT on the first call).
    // Ends the process with exit code 1 when TAVU_INPUT cannot be used.
    static void Pump();
    // Loads TAVU_INPUT now, if not yet loaded, so the joysticks it names are
    // attached before anything captures them; timing still starts at the
    // first pump.  False, its message printed, when TAVU_INPUT names a
    // script that cannot be used: the program is to end with exit code 1
    // (the next pump ends it otherwise).
    static bool Prepare();
    // Events still waiting (a loop's events always are).
    static size_t Pending();
    // Forgets the script; the next pump loads TAVU_INPUT again.
    static void Reset();
};

}  // namespace plat
