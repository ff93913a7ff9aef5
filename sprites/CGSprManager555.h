/*
 * Declares a CGSprManager subclass with default construction and destruction that overrides only
 * the blit and blended-pixel entry points. Its DECLARE_RTCLASS pairs with the IMPLEMENT_RTCLASS in
 * the .cpp, which names CGSprManager as the parent.
 */
#pragma once
// The sprite manager of an RGB 555 screen: the same object with the 555
// blitters.
#include "sprites/CGSprManager.h"

class CGSprManager555 : public CGSprManager {
    DECLARE_RTCLASS(CGSprManager555)

public:
    CGSprManager555() = default;
    ~CGSprManager555() override = default;

    void BlendBlit(const SSprImage* img, plat::Rect rc, int level) override;
    void BlendBlitClip(const SSprImage* img, plat::Rect rc, int level) override;
    void TintBlitClip(const SSprImage* img, plat::Rect rc, int level, int param) override;
    void TintBlit(const SSprImage* img, plat::Rect rc, int level, int param) override;
    void GlowBlitClip(const SSprImage* img, plat::Rect rc) override;
    void GlowBlit(const SSprImage* img, plat::Rect rc) override;
    void PutPixelBlend(int x, int y, uint16_t color, int level) override;
};
