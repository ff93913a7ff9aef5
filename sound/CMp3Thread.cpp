#include "sound/CMp3Thread.h"

#include <exception>

#include "platform/host/Clock.h"
#include "sound/CMp3Header.h"
#include "sound/CMp3Layer12.h"
#include "sound/CMp3Layer3.h"
#include "sound/CMp3Output.h"
#include "sound/CMp3Player.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/Mp3Error.h"

CMp3Thread::CMp3Thread(CMp3Player& player, int selection, std::unique_ptr<CMp3Synth> left,
                       std::unique_ptr<CMp3Synth> right, std::unique_ptr<CMp3Output> output)
    : m_player(player),
      m_nSelection(selection),
      m_pLeft(std::move(left)),
      m_pRight(std::move(right)),
      m_pOutput(std::move(output))
{
    if (player.m_pHeader) {
        m_nLayer = player.m_pHeader->m_nLayer;
        m_nMode = player.m_pHeader->m_nMode;
    }
}

CMp3Thread::~CMp3Thread() { CleanUp(false); }

void CMp3Thread::Entry(void* self) { static_cast<CMp3Thread*>(self)->Run(); }

void CMp3Thread::CleanUp(bool tellOutputToStop)
{
    if (m_pOutput && tellOutputToStop)
        m_pOutput->SetStop();
    m_pLayer3.reset();
    m_pOutput.reset();
    m_pLeft.reset();
    m_pRight.reset();
}

void CMp3Thread::EndUnplayable(const char* why)
{
    CleanUp(false);
    g_nMp3Error = MP3_ERROR_FILE;
    // The reason before the state: the game thread reads it once it sees 2.
    m_player.m_pszDamage = why;
    m_player.m_nState = MP3_STATE_ENDED;
}

bool CMp3Thread::Seek(int frame)
{
    CMp3Stream& stream = *m_player.m_pStream;
    CMp3Header& header = *m_player.m_pHeader;
    if (!header.Seek(stream, frame))
        return false;
    // A direct seek only positions the stream; the target frame is read at
    // once, as the scanning seek does, so no frame plays twice.
    if (stream.GetFrameIndex() < frame) {
        if (!header.Read(stream, &m_pCrc))
            return false;
    } else {
        m_pCrc = header.m_nProtection == 0 ? &header.m_wCrc : nullptr;
    }
    return true;
}

void CMp3Thread::Run()
{
    CMp3Player& p = m_player;
    CMp3Stream& stream = *p.m_pStream;
    CMp3Header& header = *p.m_pHeader;
    try {
        if (m_nLayer == 3)
            m_pLayer3 = std::make_unique<CMp3Layer3>(stream, header, m_pLeft.get(), m_pRight.get(), m_pOutput.get(),
                                                     m_nSelection);
    } catch (const std::exception&) {
        CleanUp(true);
        g_nMp3Error = MP3_ERROR_EXCEPTION;
        p.m_nState = MP3_STATE_STOPPED;
        return;
    }
    p.m_nSeekTarget = static_cast<int>(p.m_nStartFrame);
    p.m_bSeekRequest = true;
    bool lastReadGood = true;
    int framesWithoutOutput = 0;
    // Damage detection: the input read since the output last reached the
    // device (or since a requested seek), and whether the current pass
    // decoded any frame.  Wraps do not restart the count: a pass too short
    // to fill the output plays nothing, as the wrap clears it.
    uint64_t quietFrom = stream.GetBytesRead();
    uint64_t deliveries = 0;
    bool passProduced = false;
    bool wrapping = false;
    // Every pass from the start frame decodes what the one before it did
    // (the filters, the decoder and the output start afresh at each seek):
    // one that handed nothing to the device never will, however often it
    // is played again.  A pass from another frame (a requested seek) is not
    // judged.
    bool fromStart = false;
    uint64_t passDeliveries = 0;
    for (;;) {
        if (p.m_bStop.load()) {
            CleanUp(true);
            p.m_bStop = false;
            p.m_nState = MP3_STATE_STOPPED;
            return;
        }
        int index = stream.GetFrameIndex();
        if (static_cast<uint32_t>(index) > p.m_nEndFrame || !lastReadGood) {
            const bool passDelivered = m_pOutput && m_pOutput->Deliveries() != passDeliveries;
            if (!passProduced) {
                EndUnplayable("no frame of it can be decoded");
                return;
            }
            if (fromStart && !passDelivered) {
                EndUnplayable("a whole pass through it gives nothing to play");
                return;
            }
            passProduced = false;
            wrapping = true;
            p.m_nSeekTarget = static_cast<int>(p.m_nStartFrame);
            p.m_bSeekRequest = true;
            p.Notify(MP3_NOTIFY_WRAP, 0);
        }
        // A request is taken (cleared) before it is carried out: one raised
        // meanwhile, seeing the state it changed, is the next one, not lost.
        if (p.m_bPauseRequest.exchange(false)) {
            int s = p.m_nState.load();
            if (s == MP3_STATE_PLAYING)
                p.m_nState = MP3_STATE_PAUSED;
            else if (s == MP3_STATE_PAUSED)
                p.m_nState = MP3_STATE_PLAYING;
        }
        if (p.m_bSeekRequest.exchange(false)) {
            if (m_pOutput)
                m_pOutput->Clear();
            const int target = p.m_nSeekTarget.load();
            if (!Seek(target)) {
                EndUnplayable(static_cast<uint32_t>(target) == p.m_nStartFrame
                                  ? "it cannot be read from its start again"
                                  : "it cannot be read from the frame asked for");
                return;
            }
            lastReadGood = true;
            if (!wrapping)
                quietFrom = stream.GetBytesRead();
            fromStart = static_cast<uint32_t>(target) == p.m_nStartFrame;
            passDeliveries = m_pOutput ? m_pOutput->Deliveries() : 0;
            wrapping = false;
            if (m_pLeft)
                m_pLeft->Reset();
            if (m_pRight)
                m_pRight->Reset();
            if (m_pLayer3)
                m_pLayer3->Reset();
            p.m_nCurrentFrame = stream.GetFrameIndex();
        }
        try {
            if (header.m_nLayer != m_nLayer) {
                if (header.m_nLayer == 3)
                    m_pLayer3 = std::make_unique<CMp3Layer3>(stream, header, m_pLeft.get(), m_pRight.get(),
                                                             m_pOutput.get(), m_nSelection);
                else
                    m_pLayer3.reset();
                m_nLayer = header.m_nLayer;
            }
        } catch (const std::exception&) {
            CleanUp(true);
            g_nMp3Error = MP3_ERROR_EXCEPTION;
            p.m_nState = MP3_STATE_STOPPED;
            return;
        }
        if (p.m_nState.load() == MP3_STATE_PAUSED) {
            plat::Clock::Sleep(PAUSE_SLEEP_MS);
            continue;
        }
        bool produced = false;
        try {
            if (m_nLayer == 3)
                produced = m_pLayer3 && m_pLayer3->DecodeFrame();
            else
                produced = CMp3Layer12::DecodeFrame(stream, header, m_pCrc, *m_pLeft, m_pRight.get(), *m_pOutput,
                                                    m_nSelection);
        } catch (const std::exception&) {
            g_nMp3Error = MP3_ERROR_OUTPUT;
            CleanUp(false);
            return;  // the state stays 3 until Mp3Stop
        }
        // Frames without output do not reach the output's wait, which is what
        // paces the thread otherwise.
        if (produced) {
            framesWithoutOutput = 0;
            passProduced = true;
        } else if (++framesWithoutOutput >= IDLE_FRAMES) {
            float ms = header.GetMsPerFrame();
            plat::Clock::Sleep(ms >= 1.0f ? static_cast<uint32_t>(ms) : 1u);
        }
        if (m_pOutput && m_pOutput->Deliveries() != deliveries) {
            deliveries = m_pOutput->Deliveries();
            quietFrom = stream.GetBytesRead();
        }
        lastReadGood = header.Read(stream, &m_pCrc);
        p.m_nCurrentFrame = stream.GetFrameIndex();
        if (stream.GetBytesRead() - quietFrom > MAX_INPUT_WITHOUT_OUTPUT) {
            EndUnplayable("256 KiB of it were read with nothing to play");
            return;
        }
    }
}
