/*
 * Holds two SDL surfaces; each setter frees its surface and makes a new one, and the destructor
 * frees both. Copying is deleted so no surface is freed twice.
 */
#pragma once
// SDL's own colour-key blit (RLE-accelerated surfaces), for ColorKeyBlitter.
#include <SDL.h>

#include "platform/window/IColorKeyBlit.h"

namespace plat {

class SdlColorKeyBlit final : public IColorKeyBlit {
public:
    SdlColorKeyBlit() = default;
    ~SdlColorKeyBlit() override;
    SdlColorKeyBlit(const SdlColorKeyBlit&) = delete;
    SdlColorKeyBlit& operator=(const SdlColorKeyBlit&) = delete;

    bool SetSource(const uint16_t* pixels, int width, int height, int pitch, uint16_t key) override;
    bool SetTarget(uint16_t* pixels, int width, int height, int pitchBytes) override;
    bool Blit(int x, int y) override;

private:
    SDL_Surface* m_src = nullptr;
    SDL_Surface* m_dst = nullptr;
};

}  // namespace plat
