#pragma once
// Rectangle helpers in both forms: left, top, right, bottom and x, y, w, h.
#include "platform/geometry/Rect.h"

plat::Rect RectFromXYWH(int x, int y, int w, int h);
void XYWHFromRect(const plat::Rect& r, int* pX, int* pY, int* pW, int* pH);
// Edges included.
bool PtInRectInclusive(const plat::Rect& r, int px, int py);
bool PtInXYWH(int x, int y, int w, int h, int px, int py);
// (x + w / 2, y + h / 2).
plat::Point RectCentre(const plat::Rect& r);
plat::Point XYWHCentre(int x, int y, int w, int h);
// x = cx - w / 2, y = cy - h / 2.
plat::Rect RectAroundCentre(int cx, int cy, int w, int h);
void XYWHAroundCentre(int cx, int cy, int w, int h, int* pX, int* pY);
void MoveRect(plat::Rect* pRect, int dx, int dy);
void MoveXYWH(int* pX, int* pY, int dx, int dy);
