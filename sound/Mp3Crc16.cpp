/*
 * Feeds bits one at a time into an MPEG audio CRC-16, shifting left and folding in 0x8005 when the
 * incoming bit differs from the top bit.
 */
#include "sound/Mp3Crc16.h"

void Crc16AddBits(uint16_t& accumulator, unsigned value, int n)
{
    unsigned acc = accumulator;
    for (int i = n - 1; i >= 0; --i) {
        unsigned bit = (value >> i) & 1u;
        unsigned top = (acc >> 15) & 1u;
        acc <<= 1;
        if (bit != top)
            acc ^= 0x8005u;
        acc &= 0xFFFFu;
    }
    accumulator = static_cast<uint16_t>(acc);
}
