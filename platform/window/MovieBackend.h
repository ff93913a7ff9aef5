#pragma once
// Where movie players come from.  The MPEG player registers its factory
// when its library is linked into a program (platform/movie); a program
// without it has no movie backend, and Create answers null.
#include <memory>

#include "platform/window/IMoviePlayer.h"

namespace plat {

class MovieBackend {
public:
    using Factory = std::unique_ptr<IMoviePlayer> (*)();
    // Called by the player's library from a static initialiser.
    static void Register(Factory factory);
    // Readies the backend for playing; false when no player can be made.
    static bool Initialize();
    // A new player, or null when the backend is missing or not initialised.
    static std::unique_ptr<IMoviePlayer> Create();
    // Tests: the next Initialize fails `times` times.
    static void InjectInitFailure(int times = 1);
};

}  // namespace plat
