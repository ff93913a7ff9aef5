/*
 * Width and height come from edge differences, so a rect with right below left gives a negative
 * size; Inside compares all four edges.
 */
#pragma once
// Rectangles as the box tests compare and show them.
#include <string>

#include "platform/geometry/Rect.h"

inline int Width(const plat::Rect& r) { return r.right - r.left; }
inline int Height(const plat::Rect& r) { return r.bottom - r.top; }
inline bool Inside(const plat::Rect& inner, const plat::Rect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
inline std::string Show(const plat::Rect& r)
{
    // Writes width x height + left + top, so {287, 249, 737, 369} shows as "450x120+287+249".
    return std::to_string(Width(r)) + "x" + std::to_string(Height(r)) + "+" + std::to_string(r.left) + "+" +
           std::to_string(r.top);
}
