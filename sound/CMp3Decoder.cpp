/*
 * Owns the stream, the frame header, one or two synthesis filters and, for Layer III, a decoder
 * kept across frames. Open reads the first frame, and each Step decodes the frame in hand and then
 * reads the next. Seek repositions through the header and restarts the filter and Layer III state,
 * so the next Step decodes the target frame.
 */
#include "sound/CMp3Decoder.h"

#include <cstdint>
#include <exception>

#include "sound/CMp3Header.h"
#include "sound/CMp3Layer12.h"
#include "sound/CMp3Layer3.h"
#include "sound/CMp3Output.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Error.h"

CMp3Decoder::CMp3Decoder() = default;
CMp3Decoder::~CMp3Decoder() = default;

bool CMp3Decoder::Open(IFileManager* files, const char* name, int selection)
{
    // The Layer III decoder is destroyed first, ahead of the stream, header and synthesis filters
    // it was constructed from.
    m_pLayer3.reset();
    m_pLeft.reset();
    m_pRight.reset();
    m_pHeader.reset();
    m_pStream.reset();
    m_nDecoded = m_nDropped = 0;
    g_nMp3Error = MP3_ERROR_NONE;
    try {
        m_pStream = std::make_unique<CMp3Stream>(name, files);
        m_pHeader = std::make_unique<CMp3Header>();
        if (!m_pHeader->Read(*m_pStream, &m_pCrc)) {
            g_nMp3Error = MP3_ERROR_FILE;
            m_pHeader.reset();
            m_pStream.reset();
            return false;
        }
        // Single-channel files (mode 3) force selection 1; otherwise only the low two bits count,
        // so 6 acts as 2.
        m_nSelection = m_pHeader->m_nMode == 3 ? 1 : (selection & 3);
        m_pLeft = std::make_unique<CMp3Synth>(0);
        // A right filter exists only for two output channels, and GetChannels reads its presence.
        if (m_pHeader->m_nMode != 3 && m_nSelection == 0)
            m_pRight = std::make_unique<CMp3Synth>(1);
    } catch (const std::exception&) {
        // An error code set before the throw is kept; only an unset one becomes
        // MP3_ERROR_EXCEPTION.
        if (g_nMp3Error == MP3_ERROR_NONE)
            g_nMp3Error = MP3_ERROR_EXCEPTION;
        m_pHeader.reset();
        m_pStream.reset();
        return false;
    }
    return true;
}

int CMp3Decoder::GetChannels() const { return m_pRight ? 2 : 1; }
int CMp3Decoder::GetSampleRate() const { return m_pHeader ? m_pHeader->GetSampleRate() : 0; }
int CMp3Decoder::GetLayer() const { return m_pHeader ? m_pHeader->m_nLayer : 0; }

bool CMp3Decoder::Step(CMp3Output& output)
{
    if (!m_pStream || !m_pHeader)
        return false;
    CMp3Header& h = *m_pHeader;
    bool produced;
    if (h.m_nLayer == 3) {
        if (!m_pLayer3 || m_pLayer3Output != &output) {
            m_pLayer3 =
                std::make_unique<CMp3Layer3>(*m_pStream, h, m_pLeft.get(), m_pRight.get(), &output, m_nSelection);
            m_pLayer3Output = &output;
        }
        produced = m_pLayer3->DecodeFrame();
    } else {
        m_pLayer3.reset();
        produced = CMp3Layer12::DecodeFrame(*m_pStream, h, m_pCrc, *m_pLeft, m_pRight.get(), output, m_nSelection);
    }
    // A frame that gives no samples, such as a Layer I/II frame with a failed CRC, counts as
    // dropped, but the next frame is still read.
    if (produced)
        ++m_nDecoded;
    else
        ++m_nDropped;
    return h.Read(*m_pStream, &m_pCrc);
}

long CMp3Decoder::DecodeAll(CMp3Output& output, long maxFrames)
{
    long steps = 0;
    // A negative maxFrames means no limit, and the failing Step counts as a step.
    while (maxFrames < 0 || steps < maxFrames) {
        ++steps;
        if (!Step(output))
            break;
    }
    // The total since Open, not the share of this call.
    return m_nDecoded;
}

bool CMp3Decoder::Seek(int frame)
{
    if (!m_pStream || !m_pHeader)
        return false;
    if (!m_pHeader->Seek(*m_pStream, frame))
        return false;
    // A direct seek only positions the stream: read the target here.
    if (m_pStream->GetFrameIndex() < frame && !m_pHeader->Read(*m_pStream, &m_pCrc))
        return false;
    // The CRC pointer follows the header now in hand, whichever seek path brought it there.
    m_pCrc = m_pHeader->m_nProtection == 0 ? &m_pHeader->m_wCrc : nullptr;
    // After the jump, the output does not carry filter or Layer III history from the old position.
    if (m_pLeft)
        m_pLeft->Reset();
    if (m_pRight)
        m_pRight->Reset();
    if (m_pLayer3)
        m_pLayer3->Reset();
    return true;
}
