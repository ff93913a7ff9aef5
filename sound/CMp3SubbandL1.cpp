#include "sound/CMp3SubbandL1.h"

#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

void CMp3SubbandL1::SetAllocation(int ch, int allocation)
{
    m_nAlloc[ch] = allocation;
    if (allocation != 0) {
        // Allocation a gives codes of a + 1 bits; for example, 3 gives 4-bit codes. At zero the
        // old width, factor and offset are kept, but every reader checks the allocation first.
        m_nBits[ch] = allocation + 1;
        m_fFactor[ch] = mp3tab::Layer1Factor(allocation);
        m_fOffset[ch] = mp3tab::Layer1Offset(allocation);
    }
}

bool CMp3SubbandL1::CountGroup()
{
    // Counts groups 1 to 12. The twelfth returns true and restarts the count at 0 for the next
    // frame.
    if (++m_nGroup == 12) {
        m_nGroup = 0;
        return true;
    }
    return false;
}

void CMp3SubbandL1::ReadAllocation(CMp3Stream& stream, const CMp3Header&, uint16_t* crc)
{
    SetAllocation(0, static_cast<int>(ReadChecked(stream, 4, crc)));
}

void CMp3SubbandL1::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    if (m_nAlloc[0] != 0)
        m_fScale[0] = mp3tab::ScaleFactor(stream.GetBits(6));
}

bool CMp3SubbandL1::ReadSampleData(CMp3Stream& stream)
{
    if (m_nAlloc[0] != 0)
        m_nRaw[0] = stream.GetBits(m_nBits[0]);
    return CountGroup();
}

bool CMp3SubbandL1::PutNextSample(int selection, CMp3Synth* left, CMp3Synth*)
{
    // Selection 2 drops this only channel. Each group holds one sample, so the group is always
    // reported as done.
    if (m_nAlloc[0] != 0 && selection != 2 && left != nullptr)
        left->m_fInput[m_nSubband] = Value(0) * m_fScale[0];
    return true;
}
