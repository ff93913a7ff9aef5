#pragma once
// One mixer for all of the program's sound.
//
// The game's code thinks in sound "devices" and "buffers": static effect
// buffers with a volume, a looping stream buffer with notification positions,
// a queue of blocks for the block-style output.  Here they are all handles
// onto one mixer that owns the single real output:
//   SDL backend: one sound output (AudioOutput: 16-bit stereo at
//                DeviceRate()), opened at the first CreateDevice and kept
//                open for the whole run; the output pulls the mix.
//   headless:    no device; the mixer runs on the program's clock (the
//                virtual clock in tests) and mixes whenever it is pumped (any
//                call below does so, and so does a stream consumer waiting
//                for its notification).  What it mixes can be captured in
//                memory and recorded to a WAVE file (TAVU_AUDIO_RECORD=FILE).
// When SDL is chosen but no audio device opens, the mixer runs headless.
//
// Buffers and queues of another rate than the mix's are converted by a
// band-limited filter (SampleRateConverter), which reads ahead of the play
// cursor by 256 frames and its filter's length; without its library they are
// interpolated linearly.  At the mix's own rate frames are taken as they are.
//
// The sum of the buffers goes out through a soft limit (SoftLimiter): what
// stays under its knee passes sample for sample; a louder pile-up of sounds
// is turned down as a whole instead of clipped, and never reaches full scale.
//
// Handles are never reused, so a call on a released handle fails harmlessly.
// Volumes are in hundredths of a decibel: 0 full, -10000 silent
// (gain 10^(v/2000)).  Every operation is thread-safe.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/IAudioOutput.h"

namespace plat {

struct AudioFormat {
    uint16_t channels = 2;  // 1 or 2
    uint32_t rate = 22050;  // samples per second, 100..200000
    uint16_t bits = 16;     // 8 (unsigned) or 16 (signed)
    uint32_t BlockAlign() const { return channels * (bits / 8u); }
    bool IsValid() const;
};

using AudioDeviceId = uint32_t;  // 0 = none
using AudioBufferId = uint32_t;  // 0 = none

constexpr int kAudioVolumeMin = -10000;
constexpr int kAudioVolumeMax = 0;

enum class NotifyWait { Signalled, Timeout, Gone };

class AudioMixer final : public IAudioSource {
public:
    static AudioMixer& Get();

    // Output rate of the mix (frames per second, 16-bit stereo).
    uint32_t DeviceRate() const;
    // Headless: another output rate (8000..192000), while no device exists.
    bool SetHeadlessRate(uint32_t rate);
    // True when the mix goes nowhere but memory (headless).
    bool IsHeadless() const;

    // A "device": a group of buffers.  Releasing it releases its buffers; the
    // real output stays open.  0 when sound cannot be used at all.
    AudioDeviceId CreateDevice();
    void ReleaseDevice(AudioDeviceId device);
    bool IsDevice(AudioDeviceId device);
    // The device's own format setting (kept; the mix does not depend on it).
    bool SetDeviceFormat(AudioDeviceId device, const AudioFormat& format);

    // A PCM buffer of `bytes` bytes (zeroed), stopped at position 0, volume 0.
    AudioBufferId CreateBuffer(AudioDeviceId device, const AudioFormat& format, uint32_t bytes);
    // A queue of blocks played one after the other (block-style output).
    AudioBufferId CreateQueue(AudioDeviceId device, const AudioFormat& format);
    void ReleaseBuffer(AudioBufferId buffer);
    bool IsBuffer(AudioBufferId buffer);

    // Copies bytes into a buffer at offset (bounded by the buffer size; false
    // when it would not fit).  Read copies them out.
    bool Write(AudioBufferId buffer, uint32_t offset, const void* data, uint32_t bytes);
    bool Read(AudioBufferId buffer, uint32_t offset, void* data, uint32_t bytes);
    uint32_t Size(AudioBufferId buffer);

    bool Play(AudioBufferId buffer, bool loop);
    bool Stop(AudioBufferId buffer);
    bool IsPlaying(AudioBufferId buffer);
    bool SetPosition(AudioBufferId buffer, uint32_t byteOffset);
    // The play cursor in bytes; false for a released buffer.
    bool GetPosition(AudioBufferId buffer, uint32_t* byteOffset);
    bool SetVolume(AudioBufferId buffer, int hundredthsDb);
    bool GetVolume(AudioBufferId buffer, int* hundredthsDb);
    static float GainOf(int hundredthsDb);

    // Stream buffers: byte positions at which the play cursor signals the
    // buffer's one notification (an auto-reset event).
    bool SetNotifications(AudioBufferId buffer, const std::vector<uint32_t>& positions);
    // The consumer's wait for the next notification (real milliseconds).
    NotifyWait WaitNotification(AudioBufferId buffer, uint32_t timeoutMs);
    // Signals the notification by hand (a stop that must wake the consumer).
    void WakeNotification(AudioBufferId buffer);

    // Block queue: appends a block; its ticket is done once it has played.
    bool QueueBlock(AudioBufferId queue, const void* data, uint32_t bytes, uint64_t* ticket);
    bool IsBlockDone(AudioBufferId queue, uint64_t ticket);
    // Drops every queued block (all count as done).
    bool ResetQueue(AudioBufferId queue);

    // Headless: mixes everything due up to the clock's present time.
    void Pump();
    // Headless: mixes exactly `frames` frames now, whatever the clock says.
    void MixFrames(uint32_t frames);

    // In-memory capture of the mix (interleaved stereo samples).
    void StartCapture();
    std::vector<int16_t> TakeCapture();
    // Records the mix to a WAVE file from now on, put in place whole by
    // StopRecording (false with *error when it cannot be created).
    // TAVU_AUDIO_RECORD, at the first CreateDevice, records in place instead
    // (a file complete at any moment: the game never stops it).
    bool StartRecording(const std::string& hostPath, std::string* error = nullptr);
    // Why the recording's writes failed ("File too large"); empty while all
    // of them went in.
    std::string RecordingError() const;
    // Ends the recording; false with *error when a write failed or the file
    // could not be put in place (then nothing is left under its name).
    bool StopRecording(std::string* error = nullptr);

    // Mixes `frames` stereo frames of every playing buffer into out (the
    // output's pull; public for the tests).
    void MixInto(int16_t* out, uint32_t frames) override;

    struct Impl;

private:
    AudioMixer();
    ~AudioMixer() = delete;  // lives for the whole process
    Impl* m;
};

}  // namespace plat
