#include "sound/CMp3Layer12.h"

#include <memory>

#include "sound/CMp3Header.h"
#include "sound/CMp3Output.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3SubbandL1.h"
#include "sound/CMp3SubbandL1IS.h"
#include "sound/CMp3SubbandL1Stereo.h"
#include "sound/CMp3SubbandL2.h"
#include "sound/CMp3SubbandL2IS.h"
#include "sound/CMp3SubbandL2Stereo.h"
#include "sound/CMp3Synth.h"

namespace {

std::unique_ptr<CMp3Subband> MakeReader(int layer, int mode, int bound, int sb)
{
    const bool single = mode == 3;
    // In joint stereo, subbands from the bound up get the intensity readers; all others get the
    // single or stereo readers by channel mode.
    const bool intensity = mode == 1 && sb >= bound;
    if (layer == 1) {
        if (single)
            return std::make_unique<CMp3SubbandL1>(sb);
        if (intensity)
            return std::make_unique<CMp3SubbandL1IS>(sb);
        return std::make_unique<CMp3SubbandL1Stereo>(sb);
    }
    if (single)
        return std::make_unique<CMp3SubbandL2>(sb);
    if (intensity)
        return std::make_unique<CMp3SubbandL2IS>(sb);
    return std::make_unique<CMp3SubbandL2Stereo>(sb);
}

}  // namespace

bool CMp3Layer12::DecodeFrame(CMp3Stream& stream, const CMp3Header& header, uint16_t* crc, CMp3Synth& left,
                              CMp3Synth* right, CMp3Output& output, int selection)
{
    const int layer = header.m_nLayer == 1 ? 1 : 2;
    // Layer II takes the header's subband limit, capped at the 32 reader slots.
    int limit = layer == 1 ? 32 : header.m_nSubbandLimit;
    if (limit > 32)
        limit = 32;
    // Outside joint stereo the bound equals the limit, so no subband gets an intensity reader.
    const int bound = header.m_nMode == 1 ? header.m_nBound : limit;

    // The readers live for this frame only.
    std::unique_ptr<CMp3Subband> readers[32];
    for (int sb = 0; sb < limit; ++sb)
        readers[sb] = MakeReader(layer, header.m_nMode, bound, sb);

    for (int sb = 0; sb < limit; ++sb)
        readers[sb]->ReadAllocation(stream, header, crc);
    // The Layer II scale-factor selection follows all allocations and, like them, feeds the CRC.
    if (layer == 2)
        for (int sb = 0; sb < limit; ++sb)
            readers[sb]->ReadScfsi(stream, crc);

    if (crc != nullptr) {
        const bool match = *crc == header.m_wStoredCrc;
        *crc = 0xFFFF;
        // The accumulator is reset to 0xFFFF whether or not it matched. A mismatch drops the frame
        // before any scale factor is read and without a Write, which Step counts as dropped.
        if (!match)
            return false;
    }

    for (int sb = 0; sb < limit; ++sb)
        readers[sb]->ReadScaleFactors(stream, header);

    // With no subbands, no samples are read, but the frame still ends with a Write.
    if (limit > 0) {
        bool allRead;
        do {
            allRead = false;
            // Each pass overwrites the flag, so the reader of the highest subband decides when
            // every group has been read.
            for (int sb = 0; sb < limit; ++sb)
                allRead = readers[sb]->ReadSampleData(stream);
            bool groupDone;
            do {
                groupDone = false;
                // Likewise, the last subband's reader decides when the current group is finished.
                for (int sb = 0; sb < limit; ++sb)
                    groupDone = readers[sb]->PutNextSample(selection, &left, right);
                // After every subband has put one sample, each filter outputs, left before right.
                left.Output(output);
                if (right != nullptr)
                    right->Output(output);
            } while (!groupDone);
        } while (!allRead);
    }
    // One Write per frame: CMp3DSoundOutput counts these calls and copies a quarter on every
    // eighth.
    output.Write(true);
    return true;
}
