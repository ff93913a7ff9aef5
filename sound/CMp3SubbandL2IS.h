#pragma once
// Layer II reader of a joint-stereo subband at or above the bound: one
// allocation and one sample group for both channels, scale-factor selection
// information and three scale factors per channel.
#include "sound/CMp3SubbandL2.h"

class CMp3SubbandL2IS : public CMp3SubbandL2 {
public:
    explicit CMp3SubbandL2IS(int subband) : CMp3SubbandL2(subband) {}

    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool ReadSampleData(CMp3Stream& stream) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;
    void ReadScfsi(CMp3Stream& stream, uint16_t* crc) override;
};
