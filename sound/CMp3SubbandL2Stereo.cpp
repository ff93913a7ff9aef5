/*
 * Decodes a two-channel Layer II subband below the bound. Each stage handles left then right and
 * skips a channel with allocation 0, so a silent channel takes no scfsi, scale or sample bits.
 * Each channel decodes with its own class and scale factors.
 */
#include "sound/CMp3SubbandL2Stereo.h"

#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

void CMp3SubbandL2Stereo::ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc)
{
    m_nAlloc[0] = ReadAllocationField(stream, header, crc);
    // Both fields have the same width, set by the header limit and this subband.
    // ReadAllocationField stores that limit a second time, with the same value.
    m_nAlloc[1] = ReadAllocationField(stream, header, crc);
}

void CMp3SubbandL2Stereo::ReadScfsi(CMp3Stream& stream, uint16_t* crc)
{
    for (int ch = 0; ch < 2; ++ch)
        if (m_nAlloc[ch] != 0)
            m_nScfsi[ch] = static_cast<int>(ReadChecked(stream, 2, crc));
}

void CMp3SubbandL2Stereo::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    for (int ch = 0; ch < 2; ++ch) {
        if (m_nAlloc[ch] != 0) {
            ReadChannelScale(stream, ch);
            m_pClass[ch] = mp3tab::Class(m_nLimit, m_nSubband, m_nAlloc[ch]);
        }
    }
}

bool CMp3SubbandL2Stereo::ReadSampleData(CMp3Stream& stream)
{
    for (int ch = 0; ch < 2; ++ch)
        if (m_nAlloc[ch] != 0)
            ReadChannelSamples(stream, ch, ch);
    return CountGroup();
}

bool CMp3SubbandL2Stereo::PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right)
{
    // Selection 0 fills both filters, 1 fills only the left, and 2 puts the right channel into the
    // left filter.
    if (m_nAlloc[0] != 0 && selection != 2 && left != nullptr)
        left->m_fInput[m_nSubband] = Sample(0);
    if (m_nAlloc[1] != 0) {
        if (selection == 0) {
            if (right != nullptr)
                right->m_fInput[m_nSubband] = Sample(1);
        } else if (selection != 1 && left != nullptr) {
            left->m_fInput[m_nSubband] = Sample(1);
        }
    }
    // One NextSample per call serves both channels, so they stay on the same sample and scale
    // part.
    return NextSample();
}
