#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/dialog/Platform.h"

namespace plat {

namespace {

// The thread that started the video.
std::atomic<SDL_threadID> g_videoThread{0};

}  // namespace

bool SdlVideo::Running() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool SdlVideo::OnVideoThread() { return Running() && g_videoThread == SDL_ThreadID(); }

// Where SDL reaches no display it falls back to drawing off screen, and a
// window nobody can see would wait for ever for its user; so that counts as
// no display, unless SDL_VIDEODRIVER asked for it.
bool SdlVideo::Start()
{
    if (Running())
        return true;
    // Said once: which display could not be used, and how to do without.
    static bool told = false;
    auto tell = [](const std::string& why) {
        if (told)
            return;
        told = true;
        const std::string named = Platform::DisplaySettings();
        std::fprintf(stderr, "no display to show a window on: SDL %s %s; TAVU_PLATFORM=headless runs without one\n",
                     named.empty() ? "finds no display" : ("cannot reach " + named).c_str(), why.c_str());
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        tell(std::string("(") + SDL_GetError() + ")");
        return false;
    }
    g_videoThread = SDL_ThreadID();
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool unseen = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!unseen || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0))
        return true;
    tell(std::string("and could only draw off screen (its \"") + driver + "\" driver)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

}  // namespace plat
