/*
 * Checks, measures and recolours run-length rows. Only Check tests bounds; Span and Convert walk
 * the same layout without such tests, so they expect rows that passed Check.
 */
#include "sprites/RleRows.h"

#include <cstring>

#include "display/SurfaceOps.h"

// Each run needs its 2-byte header and count pixels of 2 bytes each, and skip plus count adds to
// x. With width 64, a run of skip 60 and count 4 ends at 64 and passes; count 5 fails.
bool RleRows::Check(const uint8_t* p, std::size_t size, int nRows, int width)
{
    if (nRows < 0 || (nRows > 0 && p == nullptr))
        return false;
    std::size_t at = 0;
    for (int row = 0; row < nRows; ++row) {
        if (at >= size)
            return false;
        int runs = p[at++];
        int x = 0;
        for (int r = 0; r < runs; ++r) {
            if (size - at < 2)
                return false;
            int skip = p[at];
            int count = p[at + 1];
            at += 2;
            x += skip + count;
            if (x > width)
                return false;
            std::size_t bytes = static_cast<std::size_t>(count) * 2;
            if (size - at < bytes)
                return false;
            at += bytes;
        }
    }
    return true;
}

std::size_t RleRows::Span(const uint8_t* p, int nRows)
{
    std::size_t at = 0;
    for (int row = 0; row < nRows; ++row) {
        int runs = p[at++];
        for (int r = 0; r < runs; ++r) {
            int count = p[at + 1];
            at += 2 + static_cast<std::size_t>(count) * 2;
        }
    }
    return at;
}

void RleRows::Convert(uint8_t* p, int nRows, bool to555)
{
    std::size_t at = 0;
    for (int row = 0; row < nRows; ++row) {
        int runs = p[at++];
        for (int r = 0; r < runs; ++r) {
            int count = p[at + 1];
            at += 2;
            // Pixels go through memcpy because a pixel may sit at an odd offset.
            for (int i = 0; i < count; ++i, at += 2) {
                uint16_t v;
                std::memcpy(&v, p + at, 2);
                v = to555 ? Convert565To555(v) : Convert555To565(v);
                std::memcpy(p + at, &v, 2);
            }
        }
    }
}
