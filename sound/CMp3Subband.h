#pragma once
// A subband reader: reads one subband of one Layer I or II frame and hands
// its requantised samples to the synthesis filters.  Created for one frame.
#include <cstdint>

class CMp3Stream;
class CMp3Header;
class CMp3Synth;

class CMp3Subband {
public:
    explicit CMp3Subband(int subband) : m_nSubband(subband) {}
    virtual ~CMp3Subband() = default;

    virtual void ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc) = 0;
    virtual void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) = 0;
    // True when the last sample group of the frame has been read.
    virtual bool ReadSampleData(CMp3Stream& stream) = 0;
    // True when the samples of the current group are all handed out.
    virtual bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) = 0;
    virtual void ReadScfsi(CMp3Stream& /*stream*/, uint16_t* /*crc*/) {}

protected:
    // Reads n bits and adds them to the CRC accumulator, if any.
    static unsigned ReadChecked(CMp3Stream& stream, int n, uint16_t* crc);

    int m_nSubband;
};
