#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SampleRateConverter.h"
#include "platform/audio/SoftLimiter.h"
#include "platform/audio/WaveFileWriter.h"
#include "platform/host/Clock.h"
#include "platform/host/Settings.h"

namespace plat {

bool AudioFormat::IsValid() const
{
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= 100 && rate <= 200000;
}

namespace {

constexpr uint32_t kDefaultRate = 44100;
// Largest single buffer or block the mixer accepts.
constexpr uint32_t kMaxBufferBytes = 64u << 20;
// Headless: most audio mixed by one pump (a clock that jumps far ahead).
constexpr uint32_t kMaxPumpMs = 10000;
// Headless: how long the mix waits for a stream's consumer before passing
// one of its notification positions (real milliseconds).
constexpr uint32_t kConsumerWaitMs = 1000;
// Source frames handed to a buffer's rate converter at a time (how far the
// converter reads ahead of the play cursor, besides its filter length).
constexpr long kConvertFrames = 256;

struct Block {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    uint64_t ticket = 0;
};

struct Buffer {
    AudioDeviceId device = 0;
    bool queue = false;
    AudioFormat format;
    std::vector<uint8_t> data;
    uint32_t frames = 0;
    bool playing = false;
    bool loop = false;
    uint64_t pos = 0;   // frame of the play cursor
    uint32_t frac = 0;  // fraction of a frame (1/2^32)
    uint64_t step = 0;  // source frames per output frame (32.32)
    int volume = 0;
    float gain = 1.0f;
    // Notifications.
    std::vector<bool> notifyFrame;
    bool signalled = false;
    bool armed = false;  // a consumer has waited at least once
    bool consumerWaiting = false;
    bool waitedOut = false;    // the consumer did not come for this crossing
    std::thread::id consumer;  // the thread that waits for the notifications
    // Block queue.
    std::deque<Block> blocks;
    uint64_t nextTicket = 1;
    uint64_t doneBelow = 1;  // every ticket below this has played
    // Rate conversion (a buffer whose rate is not the mix's): the converter
    // reads from `feed` on, ahead of the play cursor; its output waits in
    // `converted` and is taken one frame per output frame.  Without a
    // converter the mix interpolates linearly between neighbouring frames.
    std::unique_ptr<SampleRateConverter> converter;
    bool converterTried = false;
    bool resync = true;     // the cursor jumped: restart from pos
    bool fedToEnd = false;  // the last frame (no loop) was given
    uint64_t feed = 0;
    std::vector<float> pending;  // frames given but not yet taken
    long pendingFrames = 0;
    std::vector<float> converted;
    long convertedFrames = 0;
    long convertedTaken = 0;
};

int16_t Clip(float v)
{
    if (v > 32767.0f)
        return 32767;
    if (v < -32768.0f)
        return -32768;
    return static_cast<int16_t>(v);
}

}  // namespace

struct AudioMixer::Impl {
    std::mutex mu;
    std::atomic<uint32_t> rate{kDefaultRate};
    std::condition_variable cv;
    std::map<AudioBufferId, std::unique_ptr<Buffer>> buffers;
    std::set<AudioDeviceId> devices;
    uint32_t nextId = 1;
    bool headless = true;
    std::once_flag openOnce;
    // Headless time keeping.
    bool clockStarted = false;
    uint32_t clockStart = 0;
    uint64_t framesMixed = 0;
    bool pumping = false;
    // Capture and recording.
    bool capturing = false;
    std::vector<int16_t> capture;
    WaveFileWriter recorder;
    bool recordChecked = false;
    // The sum of every buffer goes through it on its way out.
    SoftLimiter limiter;

    Buffer* Find(AudioBufferId id)
    {
        auto it = buffers.find(id);
        return it == buffers.end() ? nullptr : it->second.get();
    }

    // Sample of channel ch at frame f of buffer b, as a float in 16-bit range.
    static float Sample(const Buffer& b, uint64_t f, int ch)
    {
        return SampleAt(b.data.data() + f * b.format.BlockAlign(), b.format, ch);
    }

    // Sample of channel ch of the frame at p.
    static float SampleAt(const uint8_t* p, const AudioFormat& format, int ch)
    {
        int c = format.channels == 2 ? ch : 0;
        if (format.bits == 8)
            return static_cast<float>((static_cast<int>(p[c]) - 128) * 256);
        int16_t s = static_cast<int16_t>(p[2 * c] | (p[2 * c + 1] << 8));
        return static_cast<float>(s);
    }

    // Frames consumed by the next output frame: [pos, pos + advance).
    static uint64_t Advance(const Buffer& b) { return (static_cast<uint64_t>(b.frac) + b.step) >> 32; }

    // The frame at the play cursor, interpolated linearly with the next.
    static void LinearSample(const Buffer& b, float& l, float& r)
    {
        float l0 = Sample(b, b.pos, 0), r0 = Sample(b, b.pos, 1);
        l = l0;
        r = r0;
        if (b.frac != 0) {
            uint64_t next = b.pos + 1;
            if (next >= b.frames)
                next = b.loop ? 0 : b.pos;
            float t = static_cast<float>(b.frac) / 4294967296.0f;
            l = l0 + (Sample(b, next, 0) - l0) * t;
            r = r0 + (Sample(b, next, 1) - r0) * t;
        }
    }

    // The next source frame for b's converter: from the buffer at `feed`
    // (wrapping when it loops), or from the front block of a queue (a block
    // counts as played once it has been handed to the converter).  False at
    // the end of a buffer that does not loop and when a queue is empty.
    bool NextSource(Buffer& b, float* frame)
    {
        const int ch = b.format.channels;
        if (!b.queue) {
            if (b.feed >= b.frames) {
                if (!b.loop || b.frames == 0)
                    return false;
                b.feed = 0;
            }
            for (int c = 0; c < ch; ++c)
                frame[c] = Sample(b, b.feed, c);
            ++b.feed;
            return true;
        }
        const uint32_t ba = b.format.BlockAlign();
        while (!b.blocks.empty()) {
            Block& blk = b.blocks.front();
            if (blk.pos + ba > blk.bytes.size()) {
                b.doneBelow = blk.ticket + 1;
                b.blocks.pop_front();
                continue;
            }
            for (int c = 0; c < ch; ++c)
                frame[c] = SampleAt(blk.bytes.data() + blk.pos, b.format, c);
            blk.pos += ba;
            if (blk.pos + ba > blk.bytes.size()) {
                b.doneBelow = blk.ticket + 1;
                b.blocks.pop_front();
            }
            return true;
        }
        return false;
    }

    // The next converted frame of b; false when the converter has nothing
    // more (end of a buffer that does not loop) or failed.
    bool Converted(Buffer& b, float& l, float& r)
    {
        const int ch = b.format.channels;
        if (b.resync) {
            b.resync = false;
            b.converter->Reset();
            b.feed = b.pos;
            b.fedToEnd = false;
            b.pendingFrames = 0;
            b.convertedFrames = b.convertedTaken = 0;
        }
        for (int tries = 0; b.convertedTaken >= b.convertedFrames; ++tries) {
            if (tries == 8 || (b.fedToEnd && b.pendingFrames == 0 && tries > 0))
                return false;
            b.pending.resize(static_cast<size_t>(kConvertFrames) * ch);
            while (b.pendingFrames < kConvertFrames && !b.fedToEnd) {
                if (NextSource(b, b.pending.data() + static_cast<size_t>(b.pendingFrames) * ch))
                    ++b.pendingFrames;
                else
                    b.fedToEnd = true;
            }
            const long room = static_cast<long>(kConvertFrames * b.converter->Ratio()) + 64;
            b.converted.resize(static_cast<size_t>(room) * ch);
            long used = 0, made = 0;
            if (!b.converter->Process(b.pending.data(), b.pendingFrames, b.fedToEnd, b.converted.data(), room, &used,
                                      &made)) {
                b.converter.reset();
                return false;
            }
            if (used > 0 && used < b.pendingFrames)
                std::memmove(b.pending.data(), b.pending.data() + static_cast<size_t>(used) * ch,
                             static_cast<size_t>(b.pendingFrames - used) * ch * sizeof(float));
            b.pendingFrames -= used;
            b.convertedFrames = made;
            b.convertedTaken = 0;
            if (made == 0 && used == 0 && b.fedToEnd)
                return false;
        }
        const float* f = b.converted.data() + static_cast<size_t>(b.convertedTaken) * ch;
        l = f[0];
        r = ch == 2 ? f[1] : f[0];
        ++b.convertedTaken;
        return true;
    }

    bool Converting(Buffer& b)
    {
        if (b.step == (1ull << 32))
            return false;  // same rate: frames as they are
        if (!b.converterTried) {
            b.converterTried = true;
            b.converter =
                SampleRateConverter::Create(b.format.channels, static_cast<double>(rate.load()) / b.format.rate);
        }
        return b.converter != nullptr;
    }

    bool WillNotify(const Buffer& b) const
    {
        if (b.queue || !b.playing || b.notifyFrame.empty() || b.frames == 0)
            return false;
        uint64_t n = Advance(b);
        for (uint64_t i = 0; i < n; ++i) {
            uint64_t f = b.pos + i;
            if (b.loop)
                f %= b.frames;
            if (f < b.frames && b.notifyFrame[f])
                return true;
        }
        return false;
    }

    void MixBuffer(Buffer& b, float& left, float& right)
    {
        if (b.queue) {
            if (Converting(b)) {
                // A queue that ran dry ends its converter's input (so that
                // its last frames play); the next block starts it again.
                float l = 0.0f, r = 0.0f;
                bool got = Converted(b, l, r);
                if (!got && b.converter && !b.blocks.empty()) {
                    b.resync = true;
                    got = Converted(b, l, r);
                }
                if (got) {
                    left += l * b.gain;
                    right += r * b.gain;
                }
                return;
            }
            // Without a converter, blocks of another rate step to the
            // nearest frame.
            while (!b.blocks.empty()) {
                Block& blk = b.blocks.front();
                uint32_t ba = b.format.BlockAlign();
                if (blk.pos + ba > blk.bytes.size()) {
                    b.doneBelow = blk.ticket + 1;
                    b.blocks.pop_front();
                    continue;
                }
                const uint8_t* p = blk.bytes.data() + blk.pos;
                float l, r;
                if (b.format.bits == 8) {
                    l = static_cast<float>((p[0] - 128) * 256);
                    r = b.format.channels == 2 ? static_cast<float>((p[1] - 128) * 256) : l;
                } else {
                    l = static_cast<float>(static_cast<int16_t>(p[0] | (p[1] << 8)));
                    r = b.format.channels == 2 ? static_cast<float>(static_cast<int16_t>(p[2] | (p[3] << 8))) : l;
                }
                left += l * b.gain;
                right += r * b.gain;
                uint64_t adv = Advance(b);
                b.frac = static_cast<uint32_t>(static_cast<uint64_t>(b.frac) + b.step);
                blk.pos += adv * ba;
                if (blk.pos >= blk.bytes.size()) {
                    b.doneBelow = blk.ticket + 1;
                    b.blocks.pop_front();
                }
                break;
            }
            return;
        }
        if (!b.playing || b.frames == 0)
            return;
        if (b.pos >= b.frames) {
            b.playing = false;
            return;
        }
        float l, r;
        if (Converting(b)) {
            if (!Converted(b, l, r))
                l = r = 0.0f;
        } else {
            LinearSample(b, l, r);
        }
        if (b.gain == 1.0f) {
            left += l;
            right += r;
        } else {
            left += l * b.gain;
            right += r * b.gain;
        }
        uint64_t adv = Advance(b);
        b.frac = static_cast<uint32_t>(static_cast<uint64_t>(b.frac) + b.step);
        for (uint64_t i = 0; i < adv; ++i) {
            uint64_t f = b.pos + i;
            if (b.loop)
                f %= b.frames;
            if (f < b.frames && !b.notifyFrame.empty() && b.notifyFrame[f]) {
                b.signalled = true;
                b.waitedOut = false;
                // Until the consumer comes back to its wait, it is busy.
                b.consumerWaiting = false;
                cv.notify_all();
            }
        }
        b.pos += adv;
        if (b.pos >= b.frames) {
            if (b.loop)
                b.pos %= b.frames;
            else {
                b.pos = b.frames;
                b.playing = false;
            }
        }
    }

    // Mixes frames into out (stereo); with waitForConsumers (headless), a
    // stream whose consumer is busy is given time before a notification.
    uint32_t Mix(std::unique_lock<std::mutex>& lock, int16_t* out, uint32_t frames, bool waitForConsumers)
    {
        const std::thread::id self = std::this_thread::get_id();
        limiter.SetRate(rate.load());
        // Only queues and playing buffers sound, and only armed ones notify;
        // most buffers (the loaded effects) are idle.  The lists hold while
        // the lock does: they are taken again after a wait, which lets other
        // threads change the set.
        std::vector<Buffer*> live;
        std::vector<std::pair<AudioBufferId, Buffer*>> armed;
        auto list = [&] {
            live.clear();
            armed.clear();
            for (auto& [id, bp] : buffers) {
                if (bp->queue || bp->playing)
                    live.push_back(bp.get());
                if (bp->armed)
                    armed.emplace_back(id, bp.get());
            }
        };
        list();
        for (uint32_t i = 0; i < frames; ++i) {
            if (waitForConsumers) {
                for (bool again = true; again;) {
                    again = false;
                    for (auto& [id, bp] : armed) {
                        Buffer& b = *bp;
                        if (!WillNotify(b))
                            continue;
                        if (b.consumer == self) {
                            // The consumer mixes while it waits: it stops at
                            // its second notification, to take the first.
                            if (b.signalled)
                                return i;
                            continue;
                        }
                        if (!b.consumerWaiting && !b.waitedOut) {
                            AudioBufferId wanted = id;
                            bool came = cv.wait_for(lock, std::chrono::milliseconds(kConsumerWaitMs), [&] {
                                Buffer* x = Find(wanted);
                                return x == nullptr || x->consumerWaiting || !x->playing;
                            });
                            if (!came) {
                                if (Buffer* x = Find(wanted))
                                    x->waitedOut = true;
                            }
                            again = true;  // the set of buffers may have changed
                            list();
                            break;
                        }
                    }
                }
            }
            float left = 0.0f, right = 0.0f;
            for (Buffer* bp : live)
                MixBuffer(*bp, left, right);
            limiter.Apply(left, right);
            out[2 * i] = Clip(left);
            out[2 * i + 1] = Clip(right);
        }
        return frames;
    }

    void Deliver(const int16_t* samples, size_t count)
    {
        if (capturing)
            capture.insert(capture.end(), samples, samples + count);
        if (recorder.IsOpen())
            recorder.Append(samples, count);
    }
};

AudioMixer& AudioMixer::Get()
{
    // Never destroyed: the music thread and the SDL callback may still use
    // it while the program's static objects go away.
    static AudioMixer* mixer = new AudioMixer;
    return *mixer;
}

AudioMixer::AudioMixer() : m(new Impl) {}

uint32_t AudioMixer::DeviceRate() const { return m->rate.load(); }

bool AudioMixer::SetHeadlessRate(uint32_t rate)
{
    std::lock_guard<std::mutex> g(m->mu);
    if (!m->headless || !m->devices.empty() || rate < 8000 || rate > 192000)
        return false;
    m->rate = rate;
    m->clockStarted = false;
    return true;
}

bool AudioMixer::IsHeadless() const
{
    std::lock_guard<std::mutex> g(m->mu);
    return m->headless;
}

AudioDeviceId AudioMixer::CreateDevice()
{
    std::call_once(m->openOnce, [this] {
        IAudioOutput& output = AudioOutput::Current();
        if (output.Open(kDefaultRate, *this)) {
            {
                std::lock_guard<std::mutex> g(m->mu);
                m->headless = false;
            }
            output.Start();
        }
        // The rate converter's library is loaded here rather than in the
        // first mix (the device's callback, which must not wait on a load).
        SampleRateConverter::Available();
        std::lock_guard<std::mutex> g(m->mu);
        if (!m->recordChecked) {
            m->recordChecked = true;
            if (const char* path = Settings::Get("TAVU_AUDIO_RECORD"))
                m->recorder.Open(path, 2, m->rate.load());
        }
    });
    std::lock_guard<std::mutex> g(m->mu);
    AudioDeviceId id = m->nextId++;
    m->devices.insert(id);
    return id;
}

void AudioMixer::ReleaseDevice(AudioDeviceId device)
{
    std::lock_guard<std::mutex> g(m->mu);
    if (m->devices.erase(device) == 0)
        return;
    for (auto it = m->buffers.begin(); it != m->buffers.end();) {
        if (it->second->device == device)
            it = m->buffers.erase(it);
        else
            ++it;
    }
    m->cv.notify_all();
}

bool AudioMixer::IsDevice(AudioDeviceId device)
{
    std::lock_guard<std::mutex> g(m->mu);
    return m->devices.count(device) != 0;
}

bool AudioMixer::SetDeviceFormat(AudioDeviceId device, const AudioFormat& format)
{
    std::lock_guard<std::mutex> g(m->mu);
    return m->devices.count(device) != 0 && format.IsValid();
}

AudioBufferId AudioMixer::CreateBuffer(AudioDeviceId device, const AudioFormat& format, uint32_t bytes)
{
    if (!format.IsValid() || bytes == 0 || bytes > kMaxBufferBytes)
        return 0;
    auto b = std::make_unique<Buffer>();
    try {
        b->data.assign(bytes, format.bits == 8 ? 0x80 : 0);
    } catch (...) {
        return 0;
    }
    b->device = device;
    b->format = format;
    b->frames = bytes / format.BlockAlign();
    b->step = (static_cast<uint64_t>(format.rate) << 32) / m->rate.load();
    std::lock_guard<std::mutex> g(m->mu);
    if (m->devices.count(device) == 0)
        return 0;
    AudioBufferId id = m->nextId++;
    m->buffers[id] = std::move(b);
    return id;
}

AudioBufferId AudioMixer::CreateQueue(AudioDeviceId device, const AudioFormat& format)
{
    if (!format.IsValid())
        return 0;
    auto b = std::make_unique<Buffer>();
    b->device = device;
    b->queue = true;
    b->format = format;
    b->step = (static_cast<uint64_t>(format.rate) << 32) / m->rate.load();
    b->playing = true;
    std::lock_guard<std::mutex> g(m->mu);
    if (m->devices.count(device) == 0)
        return 0;
    AudioBufferId id = m->nextId++;
    m->buffers[id] = std::move(b);
    return id;
}

void AudioMixer::ReleaseBuffer(AudioBufferId buffer)
{
    std::lock_guard<std::mutex> g(m->mu);
    m->buffers.erase(buffer);
    m->cv.notify_all();
}

bool AudioMixer::IsBuffer(AudioBufferId buffer)
{
    std::lock_guard<std::mutex> g(m->mu);
    return m->Find(buffer) != nullptr;
}

bool AudioMixer::Write(AudioBufferId buffer, uint32_t offset, const void* data, uint32_t bytes)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || b->queue || offset > b->data.size() || bytes > b->data.size() - offset)
        return false;
    if (bytes > 0)
        std::memcpy(b->data.data() + offset, data, bytes);
    return true;
}

bool AudioMixer::Read(AudioBufferId buffer, uint32_t offset, void* data, uint32_t bytes)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || b->queue || offset > b->data.size() || bytes > b->data.size() - offset)
        return false;
    if (bytes > 0)
        std::memcpy(data, b->data.data() + offset, bytes);
    return true;
}

uint32_t AudioMixer::Size(AudioBufferId buffer)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    return b == nullptr ? 0 : static_cast<uint32_t>(b->data.size());
}

bool AudioMixer::Play(AudioBufferId buffer, bool loop)
{
    Pump();
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr)
        return false;
    if (!b->queue) {
        if (b->pos >= b->frames)
            b->pos = 0;
        // A start (or a change of looping) restarts the rate converter at
        // the cursor; a buffer that plays on keeps its history.
        if (!b->playing || b->loop != loop)
            b->resync = true;
        b->playing = true;
        b->loop = loop;
    }
    return true;
}

bool AudioMixer::Stop(AudioBufferId buffer)
{
    Pump();
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr)
        return false;
    if (!b->queue)
        b->playing = false;
    m->cv.notify_all();
    return true;
}

bool AudioMixer::IsPlaying(AudioBufferId buffer)
{
    Pump();
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr)
        return false;
    return b->queue ? !b->blocks.empty() : b->playing;
}

bool AudioMixer::SetPosition(AudioBufferId buffer, uint32_t byteOffset)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || b->queue)
        return false;
    b->pos = std::min<uint64_t>(byteOffset / b->format.BlockAlign(), b->frames);
    b->frac = 0;
    b->resync = true;
    return true;
}

bool AudioMixer::GetPosition(AudioBufferId buffer, uint32_t* byteOffset)
{
    Pump();
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || b->queue)
        return false;
    if (byteOffset != nullptr)
        *byteOffset = static_cast<uint32_t>(std::min<uint64_t>(b->pos, b->frames) * b->format.BlockAlign());
    return true;
}

float AudioMixer::GainOf(int hundredthsDb)
{
    if (hundredthsDb >= 0)
        return 1.0f;
    if (hundredthsDb <= kAudioVolumeMin)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

bool AudioMixer::SetVolume(AudioBufferId buffer, int hundredthsDb)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || hundredthsDb < kAudioVolumeMin || hundredthsDb > kAudioVolumeMax)
        return false;
    b->volume = hundredthsDb;
    b->gain = GainOf(hundredthsDb);
    return true;
}

bool AudioMixer::GetVolume(AudioBufferId buffer, int* hundredthsDb)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr)
        return false;
    if (hundredthsDb != nullptr)
        *hundredthsDb = b->volume;
    return true;
}

bool AudioMixer::SetNotifications(AudioBufferId buffer, const std::vector<uint32_t>& positions)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(buffer);
    if (b == nullptr || b->queue)
        return false;
    for (uint32_t p : positions)
        if (p >= b->data.size())
            return false;
    b->notifyFrame.assign(b->frames, false);
    // A consumer is expected from now on: the headless mix gives it time.
    b->armed = !positions.empty();
    for (uint32_t p : positions)
        if (p / b->format.BlockAlign() < b->frames)
            b->notifyFrame[p / b->format.BlockAlign()] = true;
    return true;
}

NotifyWait AudioMixer::WaitNotification(AudioBufferId buffer, uint32_t timeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(m->mu);
    for (;;) {
        Buffer* b = m->Find(buffer);
        if (b == nullptr)
            return NotifyWait::Gone;
        if (b->signalled) {
            b->signalled = false;
            b->consumerWaiting = false;
            return NotifyWait::Signalled;
        }
        b->armed = true;
        b->consumer = std::this_thread::get_id();
        if (!b->consumerWaiting) {
            b->consumerWaiting = true;
            m->cv.notify_all();
        }
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            b->consumerWaiting = false;
            return NotifyWait::Timeout;
        }
        if (m->headless) {
            // The consumer drives the mix while it waits.
            lock.unlock();
            Pump();
            lock.lock();
            b = m->Find(buffer);
            if (b == nullptr)
                return NotifyWait::Gone;
            if (b->signalled)
                continue;
            auto slice = std::min<std::chrono::steady_clock::duration>(deadline - std::chrono::steady_clock::now(),
                                                                       std::chrono::milliseconds(2));
            if (slice > std::chrono::steady_clock::duration::zero())
                m->cv.wait_for(lock, slice);
        } else {
            m->cv.wait_until(lock, deadline);
        }
    }
}

void AudioMixer::WakeNotification(AudioBufferId buffer)
{
    std::lock_guard<std::mutex> g(m->mu);
    if (Buffer* b = m->Find(buffer)) {
        b->signalled = true;
        m->cv.notify_all();
    }
}

bool AudioMixer::QueueBlock(AudioBufferId queue, const void* data, uint32_t bytes, uint64_t* ticket)
{
    if (bytes > kMaxBufferBytes)
        return false;
    Block blk;
    try {
        blk.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    } catch (...) {
        return false;
    }
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(queue);
    if (b == nullptr || !b->queue)
        return false;
    blk.ticket = b->nextTicket++;
    if (ticket != nullptr)
        *ticket = blk.ticket;
    b->blocks.push_back(std::move(blk));
    return true;
}

bool AudioMixer::IsBlockDone(AudioBufferId queue, uint64_t ticket)
{
    Pump();
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(queue);
    if (b == nullptr || !b->queue)
        return true;
    return ticket < b->doneBelow;
}

bool AudioMixer::ResetQueue(AudioBufferId queue)
{
    std::lock_guard<std::mutex> g(m->mu);
    Buffer* b = m->Find(queue);
    if (b == nullptr || !b->queue)
        return false;
    b->blocks.clear();
    b->doneBelow = b->nextTicket;
    b->resync = true;
    return true;
}

void AudioMixer::Pump()
{
    std::unique_lock<std::mutex> lock(m->mu);
    if (!m->headless || m->pumping || m->devices.empty())
        return;
    uint32_t now = Clock::TimeGetTime();
    if (!m->clockStarted) {
        m->clockStarted = true;
        m->clockStart = now;
        m->framesMixed = 0;
        return;
    }
    uint32_t elapsed = now - m->clockStart;
    uint64_t due = static_cast<uint64_t>(elapsed) * m->rate.load() / 1000;
    if (elapsed > 0x80000000u || due < m->framesMixed) {
        // The clock went back (or another clock was installed): start again.
        m->clockStart = now;
        m->framesMixed = 0;
        return;
    }
    uint64_t want = due - m->framesMixed;
    uint64_t cap = static_cast<uint64_t>(kMaxPumpMs) * m->rate.load() / 1000;
    if (want > cap) {
        m->framesMixed += want - cap;
        want = cap;
    }
    if (want == 0)
        return;
    m->pumping = true;
    std::vector<int16_t> out;
    constexpr uint32_t kChunk = 4096;
    while (want > 0) {
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(want, kChunk));
        out.resize(2 * n);
        uint32_t done = m->Mix(lock, out.data(), n, true);
        m->Deliver(out.data(), 2 * static_cast<size_t>(done));
        m->framesMixed += done;
        want -= done;
        if (done < n)
            break;  // the rest is mixed by the next pump
    }
    m->pumping = false;
}

void AudioMixer::MixFrames(uint32_t frames)
{
    std::unique_lock<std::mutex> lock(m->mu);
    if (m->pumping)
        return;
    m->pumping = true;
    std::vector<int16_t> out(2 * static_cast<size_t>(frames));
    uint32_t done = m->Mix(lock, out.data(), frames, m->headless);
    m->Deliver(out.data(), 2 * static_cast<size_t>(done));
    m->pumping = false;
}

void AudioMixer::MixInto(int16_t* out, uint32_t frames)
{
    std::unique_lock<std::mutex> lock(m->mu);
    m->Mix(lock, out, frames, false);
    m->Deliver(out, 2 * static_cast<size_t>(frames));
}

void AudioMixer::StartCapture()
{
    std::lock_guard<std::mutex> g(m->mu);
    m->capturing = true;
    m->capture.clear();
}

std::vector<int16_t> AudioMixer::TakeCapture()
{
    std::lock_guard<std::mutex> g(m->mu);
    std::vector<int16_t> out;
    out.swap(m->capture);
    m->capturing = false;
    return out;
}

bool AudioMixer::StartRecording(const std::string& hostPath, std::string* error)
{
    std::lock_guard<std::mutex> g(m->mu);
    m->recordChecked = true;
    if (m->recorder.OpenWhole(hostPath, 2, m->rate.load()))
        return true;
    if (error != nullptr)
        *error = m->recorder.Error();
    return false;
}

std::string AudioMixer::RecordingError() const
{
    std::lock_guard<std::mutex> g(m->mu);
    return m->recorder.Error();
}

bool AudioMixer::StopRecording(std::string* error)
{
    std::lock_guard<std::mutex> g(m->mu);
    if (m->recorder.Close())
        return true;
    if (error != nullptr)
        *error = m->recorder.Error();
    return false;
}

}  // namespace plat
