/*
 * Wraps SDL surfaces for a colour-keyed copy. SetSource copies a 565 picture into a surface the
 * blitter owns and marks the key colour transparent with RLE. SetTarget wraps the caller's buffer
 * without copying it, and Blit draws the source onto it at a point. Both must be set before Blit
 * succeeds, and each setter frees its previous surface first; without SDL every call fails.
 */
#include "platform/ColorKeyBlitter.h"

#include <cstring>

#ifdef TAVU_HAVE_SDL
#include <SDL.h>
#endif

namespace plat {

#ifdef TAVU_HAVE_SDL
bool ColorKeyBlitter::Available() { return true; }

ColorKeyBlitter::~ColorKeyBlitter()
{
    if (m_src != nullptr)
        SDL_FreeSurface(static_cast<SDL_Surface*>(m_src));
    if (m_dst != nullptr)
        SDL_FreeSurface(static_cast<SDL_Surface*>(m_dst));
}

bool ColorKeyBlitter::SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key)
{
    if (m_src != nullptr)
        SDL_FreeSurface(static_cast<SDL_Surface*>(m_src));
    // Assigned before the null check, so a failed creation leaves m_src null rather than pointing
    // at the surface just freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    m_src = s;
    if (s == nullptr)
        return false;
    // Copied row by row because the caller's pitch is in pixels and the surface's is in bytes: row
    // y starts y*pitch elements into the source and y*s->pitch bytes into the surface, and only
    // width*2 bytes are copied, skipping padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<intptr_t>(y) * s->pitch,
                    pixels + static_cast<intptr_t>(y) * pitch, static_cast<std::size_t>(width) * 2);
    return SDL_SetColorKey(s, SDL_TRUE, key) == 0 && SDL_SetSurfaceRLE(s, 1) == 0;
}

bool ColorKeyBlitter::SetTarget(uint16_t* pixels, int width, int height, int pitchBytes)
{
    if (m_dst != nullptr)
        SDL_FreeSurface(static_cast<SDL_Surface*>(m_dst));
    m_dst = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 16, pitchBytes, SDL_PIXELFORMAT_RGB565);
    return m_dst != nullptr;
}

bool ColorKeyBlitter::Blit(int x, int y)
{
    if (m_src == nullptr || m_dst == nullptr)
        return false;
    SDL_Rect at{x, y, 0, 0};
    return SDL_BlitSurface(static_cast<SDL_Surface*>(m_src), nullptr, static_cast<SDL_Surface*>(m_dst), &at) == 0;
}
#else
bool ColorKeyBlitter::Available() { return false; }
ColorKeyBlitter::~ColorKeyBlitter() = default;
bool ColorKeyBlitter::SetSource(const uint16_t*, int, int, int, uint16_t) { return false; }
bool ColorKeyBlitter::SetTarget(uint16_t*, int, int, int) { return false; }
bool ColorKeyBlitter::Blit(int, int) { return false; }
#endif

}  // namespace plat
