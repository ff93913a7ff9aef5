/*
 * Converts between the two rectangle forms, moves and centres rectangles, and tests points against
 * them; null output or rectangle pointers are skipped.
 */
#include "display/RectOps.h"

// Right and bottom are x + w and y + h, and the point test includes them, so PtInXYWH(0, 0, 10,
// 10, 10, 10) is true.
plat::Rect RectFromXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

void XYWHFromRect(const plat::Rect& r, int* pX, int* pY, int* pW, int* pH)
{
    if (pX != nullptr)
        *pX = r.left;
    if (pY != nullptr)
        *pY = r.top;
    if (pW != nullptr)
        *pW = r.right - r.left;
    if (pH != nullptr)
        *pH = r.bottom - r.top;
}

bool PtInRectInclusive(const plat::Rect& r, int px, int py)
{
    return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
}

bool PtInXYWH(int x, int y, int w, int h, int px, int py)
{
    return PtInRectInclusive(RectFromXYWH(x, y, w, h), px, py);
}

plat::Point RectCentre(const plat::Rect& r)
{
    return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2};
}

plat::Point XYWHCentre(int x, int y, int w, int h) { return {x + w / 2, y + h / 2}; }

// Halving truncates: w = 5 around cx = 10 gives left 8 and right 13, one more pixel right of the
// centre than left.
plat::Rect RectAroundCentre(int cx, int cy, int w, int h) { return RectFromXYWH(cx - w / 2, cy - h / 2, w, h); }

void XYWHAroundCentre(int cx, int cy, int w, int h, int* pX, int* pY)
{
    if (pX != nullptr)
        *pX = cx - w / 2;
    if (pY != nullptr)
        *pY = cy - h / 2;
}

void MoveRect(plat::Rect* pRect, int dx, int dy)
{
    if (pRect == nullptr)
        return;
    pRect->left += dx;
    pRect->right += dx;
    pRect->top += dy;
    pRect->bottom += dy;
}

void MoveXYWH(int* pX, int* pY, int dx, int dy)
{
    if (pX != nullptr)
        *pX += dx;
    if (pY != nullptr)
        *pY += dy;
}
