/*
 * Decodes MPEG-1 and MPEG-2 video and MPEG audio layers 1 to 3 with FFmpeg, from a file or from a
 * caller's memory. OpenFile and OpenMemory set up the input and go through OpenInput to Finish,
 * which picks the first usable video and sound streams and opens single-threaded decoders. Each
 * DecodeMore call reads one packet and appends the output to two queues that the caller empties:
 * pictures converted to blue, green, red rows with times in milliseconds, and sound resampled to
 * interleaved 16-bit stereo at the requested rate. At the end of input the decoders are flushed
 * once and AtEnd turns true; Close, which every open also runs first, resets everything.
 */
#include "platform/movie/MovieDecoder.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace plat {

namespace {

// The containers and codecs of the game's movies.
constexpr const char* kFormats = "mpeg,mpegvideo";
// Only these codec ids are taken as the movie's streams; Finish gives the same set to the format
// context as its codec whitelist.
bool IsVideoCodec(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }
bool IsAudioCodec(AVCodecID id) { return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3; }

// Sound beyond this many channels or outside these rates is not decoded.
constexpr int kMaxChannels = 8;

// Turns an FFmpeg error code into its message text.
std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The caller's bytes are read in place, so they must stay valid until Close or the next open.
struct MemorySource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// AVIO read callback: copies what remains, up to bufSize, and reports AVERROR_EOF at the end; with
// 100 bytes and the position at 90, a 32768-byte request gets 10.
int ReadMemory(void* opaque, uint8_t* buf, int bufSize)
{
    auto* src = static_cast<MemorySource*>(opaque);
    if (src->pos >= src->size)
        return AVERROR_EOF;
    const size_t n = std::min(static_cast<size_t>(bufSize), src->size - src->pos);
    std::memcpy(buf, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

// AVIO seek callback: AVSEEK_SIZE answers the total size, and other targets are measured from the
// start, the current position or the end, with AVSEEK_FORCE ignored. A target outside 0 to size,
// or one that would overflow, returns -1 and leaves the position unchanged.
int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto* src = static_cast<MemorySource*>(opaque);
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return static_cast<int64_t>(src->size);
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<int64_t>(src->pos);
        break;
    case SEEK_END:
        base = static_cast<int64_t>(src->size);
        break;
    default:
        return -1;
    }
    if (offset > INT64_MAX - base)
        return -1;
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(src->size))
        return -1;
    src->pos = static_cast<size_t>(to);
    return to;
}

}  // namespace

struct MovieDecoder::Impl {
    AVFormatContext* fmt = nullptr;
    AVIOContext* io = nullptr;
    MemorySource memory;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1, audioIndex = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    // The output format and pixel size are replaced by Finish from the format the caller asks for.
    AVPixelFormat outFormat = AV_PIX_FMT_BGR0;
    int bytesPerPixel = 4;
    uint32_t audioRate = 44100;
    // The video stream's start time, subtracted so that the first picture lands near 0 ms.
    int64_t startPts = AV_NOPTS_VALUE;
    AVRational videoBase{1, 25};
    // One frame's length, used to space pictures whose times are missing or unusable.
    int frameMs = 40;
    // Time of the last queued picture; -1 until the first one.
    int64_t lastPtsMs = -1;
    // The picture size and format the scaler was made for.
    int swsWidth = 0, swsHeight = 0;
    AVPixelFormat swsFormat = AV_PIX_FMT_NONE;
    // The sound format the resampler was made for.
    int swrRate = 0, swrChannels = 0;
    AVSampleFormat swrFormat = AV_SAMPLE_FMT_NONE;
    // readEnd is set once no more packets come; drained is set after the decoders have also been
    // flushed, after which nothing more is produced.
    bool readEnd = false;
    bool drained = false;
    std::deque<DecodedPicture> pictures;
    std::vector<int16_t> sound;

    ~Impl() { Release(); }

    // Frees every FFmpeg object and resets all fields, so the same object can be opened again; the
    // free calls accept pointers that are already null.
    void Release()
    {
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (fmt != nullptr)
            avformat_close_input(&fmt);
        // The read buffer is freed on its own, because freeing the I/O context does not free it.
        if (io != nullptr) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        sws_freeContext(sws);
        sws = nullptr;
        swr_free(&swr);
        av_packet_free(&packet);
        av_frame_free(&frame);
        videoIndex = audioIndex = -1;
        pictures.clear();
        sound.clear();
        readEnd = drained = false;
        startPts = AV_NOPTS_VALUE;
        lastPtsMs = -1;
        swsWidth = swsHeight = 0;
        swsFormat = AV_PIX_FMT_NONE;
        swrRate = swrChannels = 0;
        swrFormat = AV_SAMPLE_FMT_NONE;
    }

    // Opens a single-threaded decoder for a stream; null when no decoder exists or it fails to
    // open.
    AVCodecContext* OpenCodec(const AVStream* s)
    {
        const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
        if (codec == nullptr)
            return nullptr;
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (c == nullptr)
            return nullptr;
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "threads", "1", 0);
        if (avcodec_parameters_to_context(c, s->codecpar) < 0 || avcodec_open2(c, codec, &opts) < 0)
            avcodec_free_context(&c);
        av_dict_free(&opts);
        return c;
    }

    // Converts one decoded picture and queues it with a time; pictures of zero or over-large size
    // are dropped.
    void AddPicture(const AVFrame* f)
    {
        if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide)
            return;
        const auto srcFormat = static_cast<AVPixelFormat>(f->format);
        // The scaler is rebuilt only when the size or source pixel format changes; if the build
        // fails, each later picture tries again.
        if (sws == nullptr || swsWidth != f->width || swsHeight != f->height || swsFormat != srcFormat) {
            sws_freeContext(sws);
            sws = sws_getContext(f->width, f->height, srcFormat, f->width, f->height, outFormat,
                                 SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
            swsWidth = f->width;
            swsHeight = f->height;
            swsFormat = srcFormat;
        }
        if (sws == nullptr)
            return;
        DecodedPicture p;
        p.width = f->width;
        p.height = f->height;
        // Rows are padded to four bytes as in Bitmap: width 321 at 3 bytes per pixel gives 963,
        // padded to 964.
        p.pitch = (f->width * bytesPerPixel + 3) & ~3;
        p.pixels.assign(static_cast<size_t>(p.pitch) * f->height, 0);
        uint8_t* dst[4] = {p.pixels.data(), nullptr, nullptr, nullptr};
        int dstPitch[4] = {p.pitch, 0, 0, 0};
        // A conversion that returns fewer rows than the picture has drops the picture.
        if (sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstPitch) != f->height)
            return;
        // Times from the start of the movie; a picture without one follows
        // the one before by a frame.
        int64_t pts = f->best_effort_timestamp;
        int64_t ms = -1;
        if (pts != AV_NOPTS_VALUE) {
            if (startPts != AV_NOPTS_VALUE && pts >= startPts)
                pts -= startPts;
            // With a 1/90000 time base and a start of 3600, a pts of 7200 becomes 3600 ticks,
            // which is 40 ms.
            ms = av_rescale_q(pts, videoBase, AVRational{1, 1000});
        }
        // A time that goes back, or jumps far ahead (damage, a wrapped
        // clock), is taken as the next picture's.
        const int64_t base = lastPtsMs < 0 ? 0 : lastPtsMs;
        // With the last picture at 80 ms and 40 ms frames, a time of 60 becomes 120; a first
        // picture without a usable time gets 0.
        if (ms < 0 || ms <= lastPtsMs || ms > base + kMaxGapMs)
            ms = lastPtsMs < 0 ? 0 : lastPtsMs + frameMs;
        lastPtsMs = ms;
        p.ptsMs = ms;
        pictures.push_back(std::move(p));
    }

    // Resamples one sound frame to interleaved 16-bit stereo at audioRate and appends it; a frame
    // with no channels or too many, a rate outside 1000 to 192000 Hz, or no samples is skipped.
    void AddSound(const AVFrame* f)
    {
        const int channels = f->ch_layout.nb_channels;
        const auto format = static_cast<AVSampleFormat>(f->format);
        if (channels <= 0 || channels > kMaxChannels || f->sample_rate < 1000 || f->sample_rate > 192000 ||
            f->nb_samples <= 0)
            return;
        if (swr == nullptr || swrRate != f->sample_rate || swrChannels != channels || swrFormat != format) {
            swr_free(&swr);
            AVChannelLayout in{}, out{};
            // A layout of unspecified order is replaced by the default layout for its channel
            // count; a layout that cannot be copied drops the frame.
            if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
                av_channel_layout_default(&in, channels);
            else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
                return;
            av_channel_layout_default(&out, 2);
            if (swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, static_cast<int>(audioRate), &in, format,
                                    f->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr) < 0)
                swr_free(&swr);
            av_channel_layout_uninit(&in);
            av_channel_layout_uninit(&out);
            // The parameters are recorded even when the resampler failed to build; swr is then
            // null, so this frame is skipped and the next one tries again.
            swrRate = f->sample_rate;
            swrChannels = channels;
            swrFormat = format;
        }
        if (swr == nullptr)
            return;
        // room is an upper bound on output samples per channel, including any held inside the
        // resampler; the queue grows by room × 2 values and is cut back to what was converted, so
        // a room of 1152 with 1100 converted leaves 2200 values.
        const int room = swr_get_out_samples(swr, f->nb_samples);
        if (room <= 0)
            return;
        const size_t at = sound.size();
        sound.resize(at + static_cast<size_t>(room) * 2);
        uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(sound.data() + at)};
        const int got = swr_convert(swr, dst, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        sound.resize(at + static_cast<size_t>(got > 0 ? got : 0) * 2);
    }

    // Takes every frame the decoder has ready.
    void Receive(AVCodecContext* c)
    {
        // The one frame object is reused, so it is unreferenced after each picture or sound frame
        // is taken.
        while (avcodec_receive_frame(c, frame) == 0) {
            if (c == video)
                AddPicture(frame);
            else
                AddSound(frame);
            av_frame_unref(frame);
        }
    }
};

// The log level is set once, when the first decoder is made, and it applies to all FFmpeg use in
// the process.
MovieDecoder::MovieDecoder() : m(std::make_unique<Impl>())
{
    // Damage is reported by what the reader answers, not by the libraries'
    // own lines on stderr.
    static const bool s_quiet = (av_log_set_level(AV_LOG_FATAL), true);
    (void)s_quiet;
}
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::OpenFile(const std::string& hostPath, PixelFormat format, uint32_t audioRate, std::string* error)
{
    Close();
    m->fmt = avformat_alloc_context();
    if (m->fmt == nullptr) {
        if (error)
            *error = "out of memory";
        return false;
    }
    // A plain file only: the path is never taken as a URL of another kind.
    const std::string url = "file:" + hostPath;
    return OpenInput(url.c_str(), format, audioRate, error);
}

bool MovieDecoder::OpenMemory(const uint8_t* data, size_t size, PixelFormat format, uint32_t audioRate,
                              std::string* error)
{
    Close();
    m->memory = MemorySource{data, size, 0};
    // The 32 KB read buffer belongs to the I/O context once that is made, and Release frees it; if
    // the context could not be made, it is freed here.
    constexpr int kBuffer = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
    m->fmt = avformat_alloc_context();
    if (buffer != nullptr)
        m->io = avio_alloc_context(buffer, kBuffer, 0, &m->memory, &ReadMemory, nullptr, &SeekMemory);
    if (m->fmt == nullptr || m->io == nullptr) {
        if (m->io == nullptr)
            av_free(buffer);
        if (error)
            *error = "out of memory";
        Close();
        return false;
    }
    m->fmt->pb = m->io;
    // The custom I/O flag tells FFmpeg that the context belongs to the caller, so closing the
    // input leaves it for Release to free.
    m->fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    return OpenInput(nullptr, format, audioRate, error);
}

bool MovieDecoder::OpenInput(const char* url, PixelFormat format, uint32_t audioRate, std::string* error)
{
    AVDictionary* opts = nullptr;
    // Only the MPEG program stream and MPEG video demuxers may probe the input; the protocol
    // whitelist is set only for a path, since memory input uses no protocol.
    av_dict_set(&opts, "format_whitelist", kFormats, 0);
    if (url != nullptr)
        av_dict_set(&opts, "protocol_whitelist", "file", 0);
    const int rc = avformat_open_input(&m->fmt, url, nullptr, &opts);
    av_dict_free(&opts);
    if (rc < 0) {
        m->fmt = nullptr;  // freed by the failed open
        if (error)
            *error = AvError(rc);
        Close();
        return false;
    }
    return Finish(format, audioRate, error);
}

// Checks the requested formats, reads stream information, opens the decoders and works out timing;
// any failure stores a reason, closes, and returns false.
bool MovieDecoder::Finish(PixelFormat format, uint32_t audioRate, std::string* error)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = why;
        Close();
        return false;
    };
    if (format != PixelFormat::Rgb24 && format != PixelFormat::Rgb32)
        return fail("unsupported picture format");
    if (audioRate < 8000 || audioRate > 192000)
        return fail("unsupported sound rate");
    // Rgb24 maps to BGR24 and Rgb32 to BGR0, the blue, green, red byte order of those pixel
    // formats.
    m->outFormat = format == PixelFormat::Rgb24 ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_BGR0;
    m->bytesPerPixel = format == PixelFormat::Rgb24 ? 3 : 4;
    m->audioRate = audioRate;
    // The duplicated string belongs to the format context and is freed with it.
    m->fmt->codec_whitelist = av_strdup("mpeg1video,mpeg2video,mp1,mp2,mp3");
    if (avformat_find_stream_info(m->fmt, nullptr) < 0)
        return fail("no stream information");

    // The first stream of each kind whose decoder opens is used; if one fails to open, its index
    // stays -1, so a later stream of that kind can still be chosen.
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i) {
        const AVStream* s = m->fmt->streams[i];
        const AVCodecParameters* par = s->codecpar;
        if (m->videoIndex < 0 && par->codec_type == AVMEDIA_TYPE_VIDEO && IsVideoCodec(par->codec_id) &&
            par->width > 0 && par->height > 0 && par->width <= kMaxSide && par->height <= kMaxSide) {
            m->video = m->OpenCodec(s);
            if (m->video != nullptr)
                m->videoIndex = static_cast<int>(i);
        } else if (m->audioIndex < 0 && par->codec_type == AVMEDIA_TYPE_AUDIO && IsAudioCodec(par->codec_id)) {
            m->audio = m->OpenCodec(s);
            if (m->audio != nullptr)
                m->audioIndex = static_cast<int>(i);
        }
    }
    // A movie with only video or only sound is accepted.
    if (m->videoIndex < 0 && m->audioIndex < 0)
        return fail("no MPEG video or sound stream");

    if (m->videoIndex >= 0) {
        const AVStream* s = m->fmt->streams[m->videoIndex];
        // A time base that is not positive falls back to 1/90000.
        m->videoBase = s->time_base.num > 0 && s->time_base.den > 0 ? s->time_base : AVRational{1, 90000};
        m->startPts = s->start_time;
        const AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) {
            // 25 frames per second gives 40 ms and 30000/1001 gives 33, clamped to 1 to 1000.
            const int64_t ms = av_rescale(1000, rate.den, rate.num);
            m->frameMs = static_cast<int>(std::clamp<int64_t>(ms, 1, 1000));
        }
    }
    m->packet = av_packet_alloc();
    m->frame = av_frame_alloc();
    if (m->packet == nullptr || m->frame == nullptr)
        return fail("out of memory");
    return true;
}

void MovieDecoder::Close() { m->Release(); }

bool MovieDecoder::HasVideo() const { return m->videoIndex >= 0; }
bool MovieDecoder::HasAudio() const { return m->audioIndex >= 0; }
// Zero when there is no video decoder.
int MovieDecoder::Width() const { return m->video != nullptr ? m->video->width : 0; }
int MovieDecoder::Height() const { return m->video != nullptr ? m->video->height : 0; }
int MovieDecoder::FrameMs() const { return m->frameMs; }
bool MovieDecoder::AtEnd() const { return m->drained; }
// The queues are returned by reference so the caller removes what it has used; decoding only
// appends.
std::deque<DecodedPicture>& MovieDecoder::Pictures() { return m->pictures; }
std::vector<int16_t>& MovieDecoder::Sound() { return m->sound; }
const std::deque<DecodedPicture>& MovieDecoder::Pictures() const { return m->pictures; }
const std::vector<int16_t>& MovieDecoder::Sound() const { return m->sound; }

// Does one step per call and returns true while it did something; returns false when nothing is
// open or everything has been drained.
bool MovieDecoder::DecodeMore()
{
    if (m->fmt == nullptr || m->drained)
        return false;
    if (!m->readEnd) {
        const int rc = av_read_frame(m->fmt, m->packet);
        if (rc >= 0) {
            AVCodecContext* c = nullptr;
            // Packets of other streams match neither index and are discarded.
            if (m->packet->stream_index == m->videoIndex)
                c = m->video;
            else if (m->packet->stream_index == m->audioIndex)
                c = m->audio;
            // A packet the decoder refuses is damage: it is dropped.
            if (c != nullptr && avcodec_send_packet(c, m->packet) >= 0)
                m->Receive(c);
            av_packet_unref(m->packet);
            return true;
        }
        // The end of the file, or a read error: what has been read is all.
        m->readEnd = true;
    }
    // A null packet puts each decoder into flush mode, and the frames it still holds are received,
    // once.
    for (AVCodecContext* c : {m->video, m->audio}) {
        if (c != nullptr && avcodec_send_packet(c, nullptr) >= 0)
            m->Receive(c);
    }
    // From here AtEnd is true and further calls return false.
    m->drained = true;
    return true;
}

}  // namespace plat
