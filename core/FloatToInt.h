#pragma once
// Float to int toward zero.  Positions beyond +-2^30 (far off screen) are
// held there and a NaN gives 0, so a wild position can neither make the
// conversion undefined nor overflow the rectangle arithmetic.
inline int TruncToInt(float v)
{
    constexpr float kLimit = 1073741824.0f;
    if (!(v == v))
        return 0;
    if (v >= kLimit)
        return 1 << 30;
    if (v <= -kLimit)
        return -(1 << 30);
    return static_cast<int>(v);
}
