#include "sound/CMp3SubbandL1IS.h"

#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

void CMp3SubbandL1IS::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    if (m_nAlloc[0] != 0) {
        m_fScale[0] = mp3tab::ScaleFactor(stream.GetBits(6));
        m_fScale[1] = mp3tab::ScaleFactor(stream.GetBits(6));
    }
}

bool CMp3SubbandL1IS::PutNextSample(int selection, CMp3Synth* left, CMp3Synth* right)
{
    if (m_nAlloc[0] == 0)
        return true;
    const float v = Value(0);
    if (selection == 0) {
        if (left != nullptr)
            left->m_fInput[m_nSubband] = v * m_fScale[0];
        if (right != nullptr)
            right->m_fInput[m_nSubband] = v * m_fScale[1];
    } else if (left != nullptr) {
        // Selection 1 takes the left scale and any other nonzero selection the right scale, and
        // either one goes into the left filter.
        left->m_fInput[m_nSubband] = v * m_fScale[selection == 1 ? 0 : 1];
    }
    return true;
}
