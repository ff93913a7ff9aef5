/*
 * Reads n bits from the stream and, when an accumulator is given, adds the same value and width to
 * the CRC.
 */
#include "sound/CMp3Subband.h"

#include "sound/CMp3Stream.h"
#include "sound/Mp3Crc16.h"

unsigned CMp3Subband::ReadChecked(CMp3Stream& stream, int n, uint16_t* crc)
{
    unsigned v = stream.GetBits(n);
    if (crc != nullptr)
        Crc16AddBits(*crc, v, n);
    return v;
}
