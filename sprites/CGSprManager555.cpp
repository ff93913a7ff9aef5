/*
 * Provides the blend, tint and glow blits and the blended pixel for a 555 screen by handing each
 * to the shared sprblit code with an operation object typed on SprFormat555. Each blit comes as a
 * pair that differs only in Walk's boolean template argument: true for the Clip variant, false
 * otherwise. Every call passes Mirrored() and the global clip rectangle g_rcClip.
 */
#include "sprites/CGSprManager555.h"

#include "core/RuntimeClass.h"
#include "sprites/SprBlit.h"

IMPLEMENT_RTCLASS(CGSprManager555, CGSprManager)

void CGSprManager555::BlendBlit(const SSprImage* img, plat::Rect rc, int level)
{
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::BlendOp<SprFormat555>{level});
}

void CGSprManager555::BlendBlitClip(const SSprImage* img, plat::Rect rc, int level)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::BlendOp<SprFormat555>{level});
}

void CGSprManager555::TintBlit(const SSprImage* img, plat::Rect rc, int level, int param)
{
    // The tint colour is m_wTint, an inherited member, read at the moment of the call; level and
    // param pass through unchanged.
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::TintOp<SprFormat555>{level, param, m_wTint});
}

void CGSprManager555::TintBlitClip(const SSprImage* img, plat::Rect rc, int level, int param)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::TintOp<SprFormat555>{level, param, m_wTint});
}

void CGSprManager555::GlowBlit(const SSprImage* img, plat::Rect rc)
{
    sprblit::Walk<false>(img, rc, Mirrored(), g_rcClip, sprblit::GlowOp<SprFormat555>{});
}

void CGSprManager555::GlowBlitClip(const SSprImage* img, plat::Rect rc)
{
    sprblit::Walk<true>(img, rc, Mirrored(), g_rcClip, sprblit::GlowOp<SprFormat555>{});
}

void CGSprManager555::PutPixelBlend(int x, int y, uint16_t color, int level)
{
    // The pixel path goes through the same SprFormat555 typing as the blits.
    sprblit::PutPixel<SprFormat555>(x, y, color, level);
}
