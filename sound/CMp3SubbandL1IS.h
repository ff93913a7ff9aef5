#pragma once
// Layer I reader of a joint-stereo subband at or above the bound: one
// allocation and one sample for both channels, a scale factor for each.
#include "sound/CMp3SubbandL1.h"

class CMp3SubbandL1IS : public CMp3SubbandL1 {
public:
    explicit CMp3SubbandL1IS(int subband) : CMp3SubbandL1(subband) {}

    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;
};
