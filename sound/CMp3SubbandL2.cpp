/*
 * Decodes a Layer II single-channel subband. The allocation width and the quantisation class
 * depend on the header's subband limit. Scale-factor selection information says how many of three
 * scale factors follow. Each of the twelve groups holds three samples. The calls must run in
 * order: allocation, scfsi, scale factors, then a sample read followed by three puts for each
 * group.
 */
#include "sound/CMp3SubbandL2.h"

#include "sound/CMp3Header.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Layer12Tables.h"

int CMp3SubbandL2::ReadAllocationField(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc)
{
    // The limit is kept because ReadScaleFactors picks the class by it after the header may have
    // moved on.
    m_nLimit = header.m_nSubbandLimit;
    return static_cast<int>(ReadChecked(stream, mp3tab::AllocationBits(m_nLimit, m_nSubband), crc));
}

void CMp3SubbandL2::ReadAllocation(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc)
{
    m_nAlloc[0] = ReadAllocationField(stream, header, crc);
}

void CMp3SubbandL2::ReadScfsi(CMp3Stream& stream, uint16_t* crc)
{
    if (m_nAlloc[0] != 0)
        m_nScfsi[0] = static_cast<int>(ReadChecked(stream, 2, crc));
}

void CMp3SubbandL2::ReadChannelScale(CMp3Stream& stream, int ch)
{
    float* s = m_fScale[ch];
    // Scfsi 0 reads three factors. 1 shares the first for parts 0 and 1. 2 reads one factor for
    // all three parts. Any other value shares the second factor for parts 1 and 2.
    switch (m_nScfsi[ch]) {
    case 0:
        s[0] = mp3tab::ScaleFactor(stream.GetBits(6));
        s[1] = mp3tab::ScaleFactor(stream.GetBits(6));
        s[2] = mp3tab::ScaleFactor(stream.GetBits(6));
        break;
    case 1:
        s[0] = s[1] = mp3tab::ScaleFactor(stream.GetBits(6));
        s[2] = mp3tab::ScaleFactor(stream.GetBits(6));
        break;
    case 2:
        s[0] = s[1] = s[2] = mp3tab::ScaleFactor(stream.GetBits(6));
        break;
    default:
        s[0] = mp3tab::ScaleFactor(stream.GetBits(6));
        s[1] = s[2] = mp3tab::ScaleFactor(stream.GetBits(6));
        break;
    }
}

void CMp3SubbandL2::ReadScaleFactors(CMp3Stream& stream, const CMp3Header&)
{
    if (m_nAlloc[0] != 0) {
        ReadChannelScale(stream, 0);
        m_pClass[0] = mp3tab::Class(m_nLimit, m_nSubband, m_nAlloc[0]);
    }
}

// Reads the codes of one group for the class of sourceChannel's allocation
// into channel's samples.
void CMp3SubbandL2::ReadChannelSamples(CMp3Stream& stream, int ch, int src)
{
    const SMp3QuantClass* q = m_pClass[src];
    float* out = m_fSamples[ch];
    if (q == nullptr) {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    if (q->grouped) {
        // A grouped class packs three samples into one code. The code is masked to its width and
        // indexes a table of triples; for example, code 5 reads group[15] to group[17].
        const unsigned code = stream.GetBits(q->bits) & ((1u << q->bits) - 1u);
        const float* g = q->group + code * 3;
        out[0] = g[0];
        out[1] = g[1];
        out[2] = g[2];
    } else {
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<float>(stream.GetBits(q->bits)) * q->factor - 1.0f;
    }
}

bool CMp3SubbandL2::CountGroup()
{
    // The part comes from the group just read, before counting. Groups 0 to 3 use scale 0, 4 to 7
    // use scale 1, and 8 to 11 use scale 2; for example, group 5 gives 5 / 4 = 1.
    m_nPart = m_nGroup / 4;
    m_nSample = 0;
    if (++m_nGroup == 12) {
        m_nGroup = 0;
        return true;
    }
    return false;
}

bool CMp3SubbandL2::NextSample()
{
    if (++m_nSample == 3) {
        m_nSample = 0;
        return true;
    }
    return false;
}

float CMp3SubbandL2::Sample(int ch) const
{
    const SMp3QuantClass* q = m_pClass[ch];
    float v = m_fSamples[ch][m_nSample];
    // Grouped table values are already final; the others become (v + d) * c. A null class leaves
    // the stored zeros, which stay zero after scaling.
    if (q != nullptr && !q->grouped)
        v = (v + q->d) * q->c;
    return v * m_fScale[ch][m_nPart];
}

bool CMp3SubbandL2::ReadSampleData(CMp3Stream& stream)
{
    if (m_nAlloc[0] != 0)
        ReadChannelSamples(stream, 0, 0);
    return CountGroup();
}

bool CMp3SubbandL2::PutNextSample(int selection, CMp3Synth* left, CMp3Synth*)
{
    if (m_nAlloc[0] != 0 && selection != 2 && left != nullptr)
        left->m_fInput[m_nSubband] = Sample(0);
    // True after the third put: the group is used up and the next ReadSampleData may follow.
    return NextSample();
}
