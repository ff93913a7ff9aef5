#pragma once
// SDL's video subsystem, which every part of the SDL backend that opens a
// window starts: the boxes and dialogs, and the game's windows.
namespace plat {

class SdlVideo {
public:
    // Starts it when it is not running; false when no display can be used
    // (said once on stderr, with what to do about it).
    static bool Start();
    static bool Running();
    // The calling thread is the one that started it (the one SDL's windows
    // belong to).
    static bool OnVideoThread();
};

}  // namespace plat
