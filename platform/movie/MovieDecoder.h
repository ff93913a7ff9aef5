#pragma once
// Reads an MPEG movie (program stream or a bare video stream: MPEG-1/2
// video, MPEG audio) and decodes it in file order: pictures converted to a
// screen format at their own size, sound as 16-bit stereo at a given rate.
// Only those containers and codecs are accepted, so a file can never make
// the reader open other files, reach the network or run another decoder.
// Any bytes are safe: a file that is no such movie is refused at Open, and
// damage inside a movie drops what it spoils.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/image/PixelFormat.h"

namespace plat {

struct DecodedPicture {
    int64_t ptsMs = 0;
    int width = 0, height = 0, pitch = 0;
    std::vector<uint8_t> pixels;
};

class MovieDecoder {
public:
    // Pictures larger than this in either direction are refused.
    static constexpr int kMaxSide = 4096;
    // Pictures are at most this far apart (milliseconds).
    static constexpr int64_t kMaxGapMs = 5000;

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // format: Rgb24 or Rgb32 (bytes blue, green, red[, unused]).
    bool OpenFile(const std::string& hostPath, PixelFormat format, uint32_t audioRate, std::string* error);
    // The same over bytes in memory (kept by the caller while open).
    bool OpenMemory(const uint8_t* data, size_t size, PixelFormat format, uint32_t audioRate, std::string* error);
    void Close();

    bool HasVideo() const;
    bool HasAudio() const;
    int Width() const;
    int Height() const;
    // Milliseconds per picture by the stream's frame rate (40 when unknown).
    int FrameMs() const;

    // Reads and decodes one more packet (at the end: drains the decoders);
    // false once everything has come out.
    bool DecodeMore();
    bool AtEnd() const;
    // Decoded pictures waiting, oldest first.
    std::deque<DecodedPicture>& Pictures();
    const std::deque<DecodedPicture>& Pictures() const;
    // Decoded sound waiting: interleaved stereo samples.
    std::vector<int16_t>& Sound();
    const std::vector<int16_t>& Sound() const;

    struct Impl;

private:
    // url null: the memory source set up before.
    bool OpenInput(const char* url, PixelFormat format, uint32_t audioRate, std::string* error);
    bool Finish(PixelFormat format, uint32_t audioRate, std::string* error);
    std::unique_ptr<Impl> m;
};

}  // namespace plat
