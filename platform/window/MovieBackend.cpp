#include "platform/window/MovieBackend.h"

#include <atomic>

namespace plat {

namespace {
// Constant-initialised: the player's library may register before any other
// static of this file would have been constructed.
MovieBackend::Factory g_factory = nullptr;
std::atomic<int> g_initFailures{0};
}  // namespace

void MovieBackend::Register(Factory factory) { g_factory = factory; }

bool MovieBackend::Initialize()
{
    int n = g_initFailures.load();
    while (n > 0)
        if (g_initFailures.compare_exchange_weak(n, n - 1))
            return false;
    return g_factory != nullptr;
}

std::unique_ptr<IMoviePlayer> MovieBackend::Create()
{
    if (g_factory == nullptr)
        return nullptr;
    return g_factory();
}

void MovieBackend::InjectInitFailure(int times) { g_initFailures.store(times < 0 ? 0 : times); }

}  // namespace plat
