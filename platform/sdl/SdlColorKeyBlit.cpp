/*
 * Copies a 16-bit RGB565 source into an SDL surface of its own, with a colour key and RLE. It
 * wraps the caller's target pixels without copying them, then blits with SDL's clipping. Both
 * setters must succeed before Blit does anything.
 */
#include "platform/sdl/SdlColorKeyBlit.h"

#include <cstring>

namespace plat {

SdlColorKeyBlit::~SdlColorKeyBlit()
{
    if (m_src != nullptr)
        SDL_FreeSurface(m_src);
    if (m_dst != nullptr)
        SDL_FreeSurface(m_dst);
}

bool SdlColorKeyBlit::SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key)
{
    if (m_src != nullptr)
        SDL_FreeSurface(m_src);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
    m_src = s;
    if (s == nullptr)
        return false;
    // The source pitch is counted in pixels, since it steps a uint16_t pointer; the target's pitch
    // is in bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<intptr_t>(y) * s->pitch,
                    pixels + static_cast<intptr_t>(y) * pitch, static_cast<std::size_t>(width) * 2);
    return SDL_SetColorKey(s, SDL_TRUE, key) == 0 && SDL_SetSurfaceRLE(s, 1) == 0;
}

bool SdlColorKeyBlit::SetTarget(uint16_t* pixels, int width, int height, int pitchBytes)
{
    if (m_dst != nullptr)
        SDL_FreeSurface(m_dst);
    m_dst = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 16, pitchBytes, SDL_PIXELFORMAT_RGB565);
    return m_dst != nullptr;
}

bool SdlColorKeyBlit::Blit(int x, int y)
{
    if (m_src == nullptr || m_dst == nullptr)
        return false;
    // SDL_BlitSurface reads only x and y from this rectangle and clips to the target.
    SDL_Rect at{x, y, 0, 0};
    return SDL_BlitSurface(m_src, nullptr, m_dst, &at) == 0;
}

}  // namespace plat
