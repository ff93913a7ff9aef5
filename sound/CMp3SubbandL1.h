#pragma once
// Layer I reader of one single-channel subband; the base of the Layer I kinds.
#include "sound/CMp3Subband.h"

class CMp3SubbandL1 : public CMp3Subband {
public:
    explicit CMp3SubbandL1(int subband) : CMp3Subband(subband) {}

    void ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc) override;
    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool ReadSampleData(CMp3Stream& stream) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;

protected:
    void SetAllocation(int channel, int allocation);
    float Value(int channel) const
    {
        // Requantises the last raw code as raw times factor plus offset, taken from the tables for
        // its allocation. The scale factor is applied by the caller.
        return static_cast<float>(m_nRaw[channel]) * m_fFactor[channel] + m_fOffset[channel];
    }
    bool CountGroup();

    int m_nAlloc[2] = {0, 0};
    int m_nBits[2] = {0, 0};
    float m_fFactor[2] = {0.0f, 0.0f};
    float m_fOffset[2] = {0.0f, 0.0f};
    float m_fScale[2] = {0.0f, 0.0f};
    unsigned m_nRaw[2] = {0, 0};
    // Groups read so far in the frame, from 0 to 11.
    int m_nGroup = 0;
};
