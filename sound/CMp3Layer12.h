#pragma once
// Decodes one Layer I or Layer II frame held in the stream's frame buffer:
// builds one subband reader per coded subband, drives them in the order the
// bits are laid out, and feeds the synthesis filters.
#include <cstdint>

class CMp3Stream;
class CMp3Header;
class CMp3Synth;
class CMp3Output;

class CMp3Layer12 {
public:
    // crc: the frame's CRC accumulator, or null when the frame carries none.
    // Returns false when the frame was dropped (CRC mismatch): then no sample
    // and no CMp3Output::Write.  right may be null.
    static bool DecodeFrame(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc, CMp3Synth& left,
                            CMp3Synth* right, CMp3Output& output, int selection);
};
