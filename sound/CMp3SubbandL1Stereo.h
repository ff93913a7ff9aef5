#pragma once
// Layer I reader of a two-channel subband (joint stereo below the bound,
// stereo, dual channel): allocation, scale factor and sample per channel.
#include "sound/CMp3SubbandL1.h"

class CMp3SubbandL1Stereo : public CMp3SubbandL1 {
public:
    explicit CMp3SubbandL1Stereo(int subband) : CMp3SubbandL1(subband) {}

    void ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc) override;
    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool ReadSampleData(CMp3Stream& stream) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;
};
