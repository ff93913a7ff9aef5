/*
 * Plays a movie by pulling packets from MovieDecoder on demand. FeedSound keeps about kAheadMs of
 * sound queued on the mixer in kBlockMs blocks, Collect counts the blocks the mixer reports done,
 * and ClockMs turns that count into movie time. Poll hands out the newest picture due by that
 * clock. Open comes before Start, and Start before Poll; Close resets everything for reuse.
 */
#include "platform/movie/MoviePlayer.h"

#include <algorithm>

#include "platform/host/Clock.h"
#include "platform/window/MovieBackend.h"

namespace plat {

namespace {

std::unique_ptr<IMoviePlayer> MakePlayer() { return std::make_unique<MoviePlayer>(); }

// Linked into a program, the player makes itself the movie backend.
const bool s_registered = (MovieBackend::Register(&MakePlayer), true);

}  // namespace

MoviePlayer::~MoviePlayer() { Close(); }

uint32_t MoviePlayer::Now() const { return Clock::TimeGetTime(); }

bool MoviePlayer::Open(const std::string& hostPath, PixelFormat format, std::string* error)
{
    // Closing first releases any earlier movie's queue and device, so Open can be called again on
    // the same player.
    Close();
    (void)s_registered;
    m_format = format;
    m_rate = AudioMixer::Get().DeviceRate();
    if (!m_decoder.OpenFile(hostPath, format, m_rate, error))
        return false;
    m_open = true;
    // A failed device or queue leaves m_queue at 0: Open still succeeds, and the movie runs on the
    // program's clock with its sound thrown away.
    if (m_decoder.HasAudio()) {
        AudioMixer& mixer = AudioMixer::Get();
        m_device = mixer.CreateDevice();
        AudioFormat f;
        f.channels = 2;
        f.rate = m_rate;
        f.bits = 16;
        if (m_device != 0)
            m_queue = mixer.CreateQueue(m_device, f);
    }
    return true;
}

void MoviePlayer::Start()
{
    if (!m_open || m_started)
        return;
    m_started = true;
    // The stall timer starts here, and sound is queued kAheadMs ahead before any picture is asked
    // for.
    m_startMs = Now();
    m_lastPlayedMs = m_startMs;
    FeedSound();
}

int64_t MoviePlayer::ClockMs()
{
    const uint32_t now = Now();
    if (!m_started)
        return 0;
    if (m_queue == 0)
        return static_cast<int64_t>(now - m_startMs);
    Collect();
    // Example at 44100 Hz: 22050 finished frames give 500 ms; 7 ms after the last block finished
    // the clock reads 507, after 30 ms it is held at 510 while blocks remain, and past kStallMs it
    // runs free.
    const int64_t played = static_cast<int64_t>(m_playedFrames * 1000 / m_rate);
    const int64_t since = static_cast<int64_t>(now - m_lastPlayedMs);
    // Between two finished blocks the clock runs on, but never past the
    // block that is playing; with no sound queued (starved, or all of it
    // played), or an output that has stopped taking it, it runs on the
    // program's clock.
    const bool stalled = since > static_cast<int64_t>(kStallMs);
    int64_t clock = m_blocks.empty() || stalled ? played + since : played + std::min<int64_t>(since, kBlockMs);
    // It never runs backwards when sound comes back after a gap.
    clock = std::max(clock, m_lastClock);
    m_lastClock = clock;
    return clock;
}

void MoviePlayer::Collect()
{
    AudioMixer& mixer = AudioMixer::Get();
    bool moved = false;
    // Blocks finish in queue order, so only the leading finished ones count; the stall timer
    // restarts only when at least one moved.
    while (!m_blocks.empty() && mixer.IsBlockDone(m_queue, m_blocks.front().ticket)) {
        m_playedFrames += m_blocks.front().frames;
        m_blocks.pop_front();
        moved = true;
    }
    if (moved)
        m_lastPlayedMs = Now();
}

void MoviePlayer::QueueSound(bool all)
{
    std::vector<int16_t>& sound = m_decoder.Sound();
    // Samples per block, both channels: at 44100 Hz, 441 frames, so 882 samples.
    const size_t block = static_cast<size_t>(m_rate) * kBlockMs / 1000 * 2;
    size_t at = 0;
    // With all false only whole blocks go and a remainder waits; with all true the last short
    // block goes too.
    while (sound.size() - at >= block || (all && at < sound.size())) {
        const size_t n = std::min(block, sound.size() - at);
        uint64_t ticket = 0;
        if (m_queue != 0 && AudioMixer::Get().QueueBlock(m_queue, sound.data() + at,
                                                         static_cast<uint32_t>(n * sizeof(int16_t)), &ticket)) {
            m_blocks.push_back({ticket, static_cast<uint32_t>(n / 2)});
            m_queuedFrames += n / 2;
        }
        at += n;
    }
    sound.erase(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(at));
}

void MoviePlayer::FeedSound()
{
    if (m_queue == 0) {
        m_decoder.Sound().clear();
        return;
    }
    // Sound keeps kAheadMs ahead of what has played; the pictures decoded on
    // the way wait in their queue (bounded).
    Collect();
    for (;;) {
        // Sound queued but not yet played, in milliseconds; the loop also stops when DecodeStep
        // refuses because pictures or unqueued sound have piled up.
        const uint64_t ahead = (m_queuedFrames - m_playedFrames) * 1000 / m_rate;
        if (ahead >= kAheadMs)
            break;
        if (!m_decoder.Sound().empty() &&
            m_decoder.Sound().size() >= static_cast<size_t>(m_rate) * kBlockMs / 1000 * 2) {
            QueueSound(false);
            continue;
        }
        if (m_decoder.AtEnd()) {
            QueueSound(true);
            break;
        }
        if (!DecodeStep())
            break;
    }
    if (m_decoder.AtEnd() && !m_decoder.Sound().empty())
        QueueSound(true);
}

bool MoviePlayer::PicturesFull() const
{
    const auto& pictures = m_decoder.Pictures();
    // Bytes are estimated from the oldest picture: at 8,294,400 bytes each (1920×1080×4), eight
    // pictures stay under 64 MiB and a ninth fills the queue.
    return pictures.size() >= kMaxPictures ||
           (!pictures.empty() && pictures.size() * pictures.front().pixels.size() >= kMaxPictureBytes);
}

bool MoviePlayer::DecodeStep()
{
    if (m_decoder.AtEnd() || PicturesFull())
        return false;
    if (m_decoder.Sound().size() / 2 >= static_cast<size_t>(m_rate) * kMaxSoundBacklogMs / 1000)
        return false;
    m_decoder.DecodeMore();
    // Without a sound output the sound is not kept.
    if (m_queue == 0)
        m_decoder.Sound().clear();
    return true;
}

const MovieFrame* MoviePlayer::Poll()
{
    if (!m_open || !m_started)
        return nullptr;
    FeedSound();
    auto& pictures = m_decoder.Pictures();
    while (pictures.empty() && DecodeStep()) {
    }
    if (pictures.empty())
        return nullptr;
    const int64_t clock = ClockMs();
    if (pictures.front().ptsMs > clock)
        return nullptr;
    // The newest picture that is due; the older ones are late.
    for (;;) {
        // A second picture is decoded only to learn whether the first is already late; if the
        // second is due too, the first is dropped.
        while (pictures.size() < 2 && DecodeStep()) {
        }
        if (pictures.size() < 2 || pictures[1].ptsMs > clock)
            break;
        pictures.pop_front();
    }
    // m_current owns the pixels, so the returned frame stays valid until the next Poll that
    // returns a frame, or Close.
    m_current = std::move(pictures.front());
    pictures.pop_front();
    m_frame.ptsMs = m_current.ptsMs;
    m_frame.width = m_current.width;
    m_frame.height = m_current.height;
    m_frame.pitch = m_current.pitch;
    m_frame.format = m_format;
    m_frame.pixels = m_current.pixels.data();
    return &m_frame;
}

bool MoviePlayer::Finished() const
{
    if (!m_open)
        return true;
    if (!m_decoder.AtEnd() || !m_decoder.Pictures().empty())
        return false;
    if (m_queue == 0)
        return true;
    AudioMixer& mixer = AudioMixer::Get();
    // All sound played, or an output that has stopped taking it.
    return m_decoder.Sound().empty() && (m_blocks.empty() || mixer.IsBlockDone(m_queue, m_blocks.back().ticket) ||
                                         Now() - m_lastPlayedMs > kStallMs);
}

void MoviePlayer::Close()
{
    if (m_queue != 0) {
        // The queue is reset before its buffer is released, and every counter returns to zero so a
        // later Open and Start begin afresh.
        AudioMixer::Get().ResetQueue(m_queue);
        AudioMixer::Get().ReleaseBuffer(m_queue);
    }
    if (m_device != 0)
        AudioMixer::Get().ReleaseDevice(m_device);
    m_queue = 0;
    m_device = 0;
    m_blocks.clear();
    m_decoder.Close();
    m_current = DecodedPicture{};
    m_frame = MovieFrame{};
    m_playedFrames = m_queuedFrames = 0;
    m_lastClock = 0;
    m_started = false;
    m_open = false;
}

}  // namespace plat
