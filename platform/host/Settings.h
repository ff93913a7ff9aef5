#pragma once
// Run-time settings of the program and its tools.  Every setting is an
// environment variable with the TAVU_ prefix:
//   TAVU_PLATFORM=sdl|headless   backend (headless whenever no display exists)
//   TAVU_MSGBOX=yes|no|ok        headless answer to message boxes (default yes/ok)
//   TAVU_MSGBOX_LOG=FILE         headless: append every box to FILE as well
//   TAVU_PIXEL=565|555, TAVU_WINDOWED=1, TAVU_INPUT=FILE, TAVU_CAPTURE=DIR,
//   TAVU_CAPTURE_EVERY=N, TAVU_MAX_STEPS=N, TAVU_SEED=N,
//   TAVU_AUDIO_RECORD=FILE (headless: the mix recorded as WAVE),
//   TAVU_REGISTRY=FILE (the patcher's settings store),
//   TAVU_BROWSE=SCRIPT (the headless browse dialog),
//   TAVU_STAGE=N (the title's start items enter stage index N),
//   TAVU_INVINCIBLE=1 (the heroes ignore every blow),
//   TAVU_VIRTUAL_CLOCK=MS[:PACE] (the game's clock moves MS at every turn of
//   the main loop instead of with real time; PACE real ms a turn),
//   TAVU_MEMORY_REPORT=1 (the arenas' high-water marks on stderr at exit),
//   TAVU_END_AFTER=SCENE (the program ends when that scene has ended)
//   (see README)
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

class Settings {
public:
    // The raw value, or null when the setting is absent or empty.
    static const char* Get(const char* name);
    // The value as a decimal integer; nothing when absent or not a number.
    static std::optional<long long> GetInt(const char* name);
    static bool IsSet(const char* name) { return Get(name) != nullptr; }
    // Gives a setting a value for this process and the programs it starts,
    // unless it already has one.
    static void SetDefault(const char* name, const char* value);
};

}  // namespace plat
