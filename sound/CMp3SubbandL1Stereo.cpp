#include "sound/CMp3SubbandL1Stereo.h"

#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

void CMp3SubbandL1Stereo::ReadAllocation(CMp3Stream& stream, const CMp3Header&, uint16_t* crc)
{
    SetAllocation(0, static_cast<int>(ReadChecked(stream, 4, crc)));
    SetAllocation(1, static_cast<int>(ReadChecked(stream, 4, crc)));
}

void CMp3SubbandL1Stereo::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    for (int ch = 0; ch < 2; ++ch)
        if (m_nAlloc[ch] != 0)
            m_fScale[ch] = mp3tab::ScaleFactor(stream.GetBits(6));
}

bool CMp3SubbandL1Stereo::ReadSampleData(CMp3Stream& stream)
{
    for (int ch = 0; ch < 2; ++ch)
        if (m_nAlloc[ch] != 0)
            m_nRaw[ch] = stream.GetBits(m_nBits[ch]);
    // Both channels share one group counter, so true comes once, after the twelfth group.
    return CountGroup();
}

bool CMp3SubbandL1Stereo::PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right)
{
    // Selection 0 plays both channels, 1 plays only the left, and 2 puts the right channel into
    // the left filter.
    if (m_nAlloc[0] != 0 && selection != 2 && left != nullptr)
        left->m_fInput[m_nSubband] = Value(0) * m_fScale[0];
    if (m_nAlloc[1] != 0) {
        const float v = Value(1) * m_fScale[1];
        if (selection == 0) {
            if (right != nullptr)
                right->m_fInput[m_nSubband] = v;
        } else if (selection != 1 && left != nullptr) {
            left->m_fInput[m_nSubband] = v;
        }
    }
    return true;
}
