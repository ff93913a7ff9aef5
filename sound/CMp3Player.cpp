/*
 * Runs the decoding thread of the player. StartPlayback builds one or two synthesis filters and a
 * DirectSound or waveOut output sized from the open file's header, hands them with the channel
 * selection to a CMp3Thread and starts it at time-critical priority. Every failure leaves the
 * state stopped, sets g_nMp3Error and returns false. JoinFinished reaps a thread that ended by
 * itself, and StopThread raises the shared stop flag, wakes the output's wait and joins with a
 * timeout. Notify posts only when both a poster and a window are set.
 */
#include "sound/CMp3Player.h"

#include <cstdio>
#include <exception>
#include <new>

#include "sound/CMp3DSoundOutput.h"
#include "sound/CMp3Header.h"
#include "sound/CMp3Stream.h"
#include "sound/CMp3Synth.h"
#include "sound/CMp3Thread.h"
#include "sound/CMp3WaveOutput.h"
#include "sound/Mp3Error.h"

CMp3Player* g_pMp3Player = nullptr;
std::atomic<CMp3Player::PostFn> CMp3Player::s_pfnPost{nullptr};

CMp3Player::CMp3Player() = default;

CMp3Player::~CMp3Player()
{
    if (m_pThread)
        StopThread();
}

void CMp3Player::TakeHeaderFields()
{
    // Without a header there is no open file, so the fields read as unknown.
    if (!m_pHeader) {
        m_fMsPerFrame = 0.0f;
        m_nFileLayer = m_nFileBitrate = m_nFileRate = -1;
        return;
    }
    m_fMsPerFrame = m_pHeader->GetMsPerFrame();
    m_nFileLayer = m_pHeader->m_nLayer;
    m_nFileBitrate = m_pHeader->GetBitrate();
    m_nFileRate = m_pHeader->GetSampleRate();
}

void CMp3Player::Notify(uintptr_t wParam, intptr_t lParam) const
{
    PostFn post = s_pfnPost.load();
    if (m_hNotifyWindow != nullptr && post != nullptr)
        post(m_hNotifyWindow, WM_MP3_NOTIFY, wParam, lParam);
}

bool CMp3Player::StartPlayback()
{
    if (!m_pStream || !m_pHeader) {
        m_nState = MP3_STATE_STOPPED;
        g_nMp3Error = MP3_ERROR_STATE;
        return false;
    }
    // Reaps a thread that has already ended, so its object is gone before a new one is made.
    JoinFinished();
    const CMp3Header& h = *m_pHeader;
    // Mode 3 is single channel: the selection becomes 1 and only the left filter is built.
    const bool single = h.m_nMode == 3;
    const int selection = single ? 1 : m_nChannelSelection;
    const float scale = m_bCustomScale ? m_fScale : 32768.0f;
    std::unique_ptr<CMp3Synth> left, right;
    std::unique_ptr<CMp3Output> output;
    try {
        left = std::make_unique<CMp3Synth>(0, scale);
        // A second filter only when both channels are played (selection 0); any other selection
        // gives one output channel.
        if (!single && selection == 0)
            right = std::make_unique<CMp3Synth>(1, scale);
        const int channels = right ? 2 : 1;
        const uint32_t bytes = CMp3DSoundOutput::BufferBytes(channels, h.m_nLayer, h.m_nVersion == 0);
        const uint32_t rate = static_cast<uint32_t>(h.GetSampleRate());
        bool created = false;
        if (m_nOutputKind == MP3_OUTPUT_DSOUND) {
            auto out = std::make_unique<CMp3DSoundOutput>(channels, rate, bytes, *this);
            created = out->Create();
            output = std::move(out);
        } else {
            auto out = std::make_unique<CMp3WaveOutput>(channels, rate, bytes, *this);
            created = out->Create();
            output = std::move(out);
        }
        // Create failing and an exception while building both report an output error.
        if (!created) {
            m_nState = MP3_STATE_STOPPED;
            g_nMp3Error = MP3_ERROR_OUTPUT;
            return false;
        }
    } catch (const std::exception&) {
        m_nState = MP3_STATE_STOPPED;
        g_nMp3Error = MP3_ERROR_OUTPUT;
        return false;
    }
    try {
        m_pThread =
            std::make_unique<CMp3Thread>(*this, selection, std::move(left), std::move(right), std::move(output));
    } catch (const std::exception&) {
        m_nState = MP3_STATE_STOPPED;
        g_nMp3Error = MP3_ERROR_EXCEPTION;
        return false;
    }
    // Cleared before the state becomes playing, because the thread writes a damage reason before
    // it sets state 2.
    m_pszDamage = nullptr;
    m_nState = MP3_STATE_PLAYING;
    if (!m_thread.Start(&CMp3Thread::Entry, m_pThread.get(), plat::ThreadPriority::TimeCritical)) {
        // The thread did not start: dropping its object also frees the filters and the output it
        // owns.
        m_pThread.reset();
        m_nState = MP3_STATE_STOPPED;
        g_nMp3Error = MP3_ERROR_EXCEPTION;
        return false;
    }
    return true;
}

void CMp3Player::JoinFinished()
{
    if (m_pThread && !m_thread.IsRunning()) {
        m_thread.Join();
        m_pThread.reset();
    }
}

void CMp3Player::StopThread()
{
    if (!m_pThread)
        return;
    m_bStop = true;
    // Wake a thread waiting for the output's notification.
    if (plat::AudioBufferId b = m_nOutputBuffer.load())
        plat::AudioMixer::Get().WakeNotification(b);
    // The flag is cleared only after a successful join, so the next StartPlayback begins with it
    // down.
    if (m_thread.Join(STOP_TIMEOUT_MS)) {
        m_pThread.reset();
        m_bStop = false;
        return;
    }
    // A thread cannot be killed: give it up and keep everything it may
    // still touch alive.
    std::fprintf(stderr, "music: the decoding thread did not stop within %u ms; music is off\n",
                 static_cast<unsigned>(STOP_TIMEOUT_MS));
    m_thread.Abandon();
    (void)m_pThread.release();
    // Set only on the path where the thread was given up.
    m_bUnusable = true;
}
