/*
 * Decodes a joint-stereo Layer II subband above the bound: one allocation and one set of codes
 * serve both channels. Each channel has its own scfsi and three scale factors, so both output the
 * same requantised samples at their own scales.
 */
#include "sound/CMp3SubbandL2IS.h"

#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

void CMp3SubbandL2IS::ReadScfsi(CMp3Stream& stream, uint16_t* crc)
{
    if (m_nAlloc[0] != 0) {
        m_nScfsi[0] = static_cast<int>(ReadChecked(stream, 2, crc));
        m_nScfsi[1] = static_cast<int>(ReadChecked(stream, 2, crc));
    }
}

void CMp3SubbandL2IS::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    if (m_nAlloc[0] != 0) {
        ReadChannelScale(stream, 0);
        ReadChannelScale(stream, 1);
        // Both channels take the class of the single allocation, so Sample(1) requantises its copy
        // exactly as channel 0.
        m_pClass[0] = m_pClass[1] = mp3tab::Class(m_nLimit, m_nSubband, m_nAlloc[0]);
    }
}

bool CMp3SubbandL2IS::ReadSampleData(CMp3Stream& stream)
{
    if (m_nAlloc[0] != 0) {
        ReadChannelSamples(stream, 0, 0);
        // The copy lets Sample(1) read the shared values against channel 1's class and scale
        // factors.
        m_fSamples[1][0] = m_fSamples[0][0];
        m_fSamples[1][1] = m_fSamples[0][1];
        m_fSamples[1][2] = m_fSamples[0][2];
    }
    return CountGroup();
}

bool CMp3SubbandL2IS::PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right)
{
    if (m_nAlloc[0] != 0) {
        if (selection == 0) {
            if (left != nullptr)
                left->m_fInput[m_nSubband] = Sample(0);
            if (right != nullptr)
                right->m_fInput[m_nSubband] = Sample(1);
        } else if (left != nullptr) {
            // Selection 1 gives the left scaling and any other nonzero selection the right, into
            // the left filter.
            left->m_fInput[m_nSubband] = Sample(selection == 1 ? 0 : 1);
        }
    }
    return NextSample();
}
