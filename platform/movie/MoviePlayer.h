#pragma once
// The MPEG movie player: MovieDecoder's pictures handed out on the movie's
// clock, its sound queued to the program's mixer in short blocks.  The clock
// is the sound played so far (the blocks the mixer has finished, advanced by
// the time since the last one finished, by at most one block); without sound,
// or once all of it has played, it is the program's clock since Start.  Late
// pictures are dropped so that the one shown is the newest due.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/window/IMoviePlayer.h"

namespace plat {

class MoviePlayer final : public IMoviePlayer {
public:
    // Sound is queued in blocks of this many milliseconds, and kept this far
    // ahead of the play position.
    static constexpr uint32_t kBlockMs = 10;
    static constexpr uint32_t kAheadMs = 250;
    // No block finished for this long: the output is taken as stopped.
    static constexpr uint32_t kStallMs = 250;
    // Decoding pauses while this much waits: pictures (by count and bytes)
    // or sound not yet queued (by milliseconds).  The sound then plays on,
    // the pictures are shown, and decoding goes on.
    static constexpr size_t kMaxPictures = 24;
    static constexpr size_t kMaxPictureBytes = 64u << 20;
    static constexpr uint32_t kMaxSoundBacklogMs = 2000;

    ~MoviePlayer() override;

    bool Open(const std::string& hostPath, PixelFormat format, std::string* error) override;
    bool HasVideo() const override { return m_decoder.HasVideo(); }
    bool HasAudio() const override { return m_decoder.HasAudio(); }
    int Width() const override { return m_decoder.Width(); }
    int Height() const override { return m_decoder.Height(); }
    void Start() override;
    const MovieFrame* Poll() override;
    bool Finished() const override;
    int64_t ClockMs() override;
    void Close() override;

private:
    struct Block {
        uint64_t ticket;
        uint32_t frames;
    };
    void FeedSound();
    void QueueSound(bool all);
    void Collect();
    // Decodes one more packet unless too much waits; false when it did not.
    bool DecodeStep();
    bool PicturesFull() const;
    uint32_t Now() const;

    MovieDecoder m_decoder;
    DecodedPicture m_current;
    MovieFrame m_frame;
    PixelFormat m_format = PixelFormat::Rgb32;
    uint32_t m_rate = 44100;
    AudioDeviceId m_device = 0;
    AudioBufferId m_queue = 0;
    std::deque<Block> m_blocks;
    uint64_t m_playedFrames = 0;
    uint64_t m_queuedFrames = 0;
    uint32_t m_startMs = 0;
    uint32_t m_lastPlayedMs = 0;  // the program's clock when a block last finished
    int64_t m_lastClock = 0;
    bool m_started = false;
    bool m_open = false;
};

}  // namespace plat
