#pragma once
// Layer II reader of one single-channel subband; the base of the Layer II kinds.
#include "sound/CMp3Subband.h"

struct SMp3QuantClass;

class CMp3SubbandL2 : public CMp3Subband {
public:
    explicit CMp3SubbandL2(int subband) : CMp3Subband(subband) {}

    void ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc) override;
    void ReadScaleFactors(CMp3Stream& stream, const CMp3Header& header) override;
    bool ReadSampleData(CMp3Stream& stream) override;
    bool PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right) override;
    void ReadScfsi(CMp3Stream& stream, uint16_t* crc) override;

protected:
    int ReadAllocationField(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc);
    void ReadChannelScale(CMp3Stream& stream, int channel);
    void ReadChannelSamples(CMp3Stream& stream, int channel, int sourceChannel);
    // The current sample of a channel, requantised and scaled.
    float Sample(int channel) const;
    bool CountGroup();
    bool NextSample();

    int m_nLimit = 0;
    int m_nAlloc[2] = {0, 0};
    int m_nScfsi[2] = {0, 0};
    float m_fScale[2][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const SMp3QuantClass* m_pClass[2] = {nullptr, nullptr};
    float m_fSamples[2][3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    int m_nGroup = 0;   // groups read so far in this frame, 0 to 11
    int m_nPart = 0;    // scale factor of the group being handed out: 0, 1 or 2
    int m_nSample = 0;  // sample within the group, 0 to 2
};
