#pragma once
// One movie being played: its pictures come out as frames in a screen
// format, its sound goes to the program's mixer, and its clock says which
// picture is due.  The player that decodes MPEG files lives in its own
// library (platform/movie) that only the programs playing movies link; they
// reach it through MovieBackend.
#include <cstdint>
#include <string>

#include "platform/image/PixelFormat.h"

namespace plat {

struct MovieFrame {
    int64_t ptsMs = 0;  // the picture's time from the start of the movie
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes per row
    PixelFormat format = PixelFormat::Unknown;
    const uint8_t* pixels = nullptr;
};

class IMoviePlayer {
public:
    virtual ~IMoviePlayer() = default;

    // Opens a movie file (host path).  Pictures come out in `format`
    // (Rgb24 or Rgb32).  False with a reason when the file is no movie the
    // player can play; nothing is kept open then.
    virtual bool Open(const std::string& hostPath, PixelFormat format, std::string* error) = 0;
    virtual bool HasVideo() const = 0;
    virtual bool HasAudio() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Starts the clock and the sound.
    virtual void Start() = 0;
    // Decodes ahead and feeds the sound; the picture to show now, or null
    // when the one shown last is still current.  The frame stays valid until
    // the next call.
    virtual const MovieFrame* Poll() = 0;
    // Every picture has been handed out and every sound played.
    virtual bool Finished() const = 0;
    // The movie's clock in milliseconds: the sound played so far while there
    // is sound, otherwise the time since Start.
    virtual int64_t ClockMs() = 0;
    // Stops the sound and closes the file; harmless twice.
    virtual void Close() = 0;
};

}  // namespace plat
