#pragma once
// Layer II reader of a two-channel subband below the bound, in stereo and in
// dual channel: everything per channel.
#include "sound/CMp3SubbandL2.h"

class CMp3SubbandL2Stereo : public CMp3SubbandL2 {
public:
    explicit CMp3SubbandL2Stereo(int subband) : CMp3SubbandL2(subband) {}

    void ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc) override;
    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool ReadSampleData(CMp3Stream& stream) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;
    void ReadScfsi(CMp3Stream& stream, uint16_t* crc) override;
};
