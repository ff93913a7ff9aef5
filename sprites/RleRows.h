#pragma once
// Run-length image rows, shared by sprite images and map tiles: per row one
// byte run count, then runs of {skip byte, count byte, count 16-bit pixels}.
#include <cstddef>
#include <cstdint>

class RleRows {
public:
    // True when exactly nRows rows lie inside [p, p + size) and no row runs
    // past width pixels (skips included).
    static bool Check(const uint8_t* p, std::size_t size, int nRows, int width);
    // Converts every pixel of nRows checked rows in place: 565 -> 555
    // (to555) or 555 -> 565.
    static void Convert(uint8_t* p, int nRows, bool to555);
    // Bytes taken by nRows checked rows.
    static std::size_t Span(const uint8_t* p, int nRows);
};
