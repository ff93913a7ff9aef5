#pragma once
// Movies made by our own code: short clips of drawn pictures with our own
// tones, encoded as MPEG-1 video with MPEG audio Layer II in an MPEG program
// stream through Debian's `ffmpeg` program (a tool of the data-set build and
// of the tests only; the game never runs it).  The encoding is bit-exact and
// single-threaded, so the same clip gives the same bytes on every run.
#include <cstdint>
#include <string>
#include <vector>

class CMovieMaker {
public:
    enum EKind {
        KIND_LOGO,     // the maker's logo drawn in, on black
        KIND_STREET,   // a street at dusk, the camera panning along it
        KIND_ENDING,   // the street at night, the sky darkening
        KIND_CREDITS,  // bars of "text" rolling up over black
        KIND_TEST,     // a colour that changes every picture and a moving bar
    };
    struct SOptions {
        EKind kind = KIND_TEST;
        int width = 320;
        int height = 240;
        int fps = 25;
        double seconds = 2.0;
        bool video = true;
        bool audio = true;
        uint32_t rate = 44100;  // sound: stereo at this rate
    };

    static bool HaveEncoder();
    // Picture `index` of a clip: rows of red, green, blue bytes.
    static std::vector<uint8_t> Picture(const SOptions& o, int index);
    // The clip's sound: interleaved stereo samples.
    static std::vector<int16_t> Sound(const SOptions& o);
    // The whole clip as an MPEG file's bytes; empty with a reason on failure.
    static std::vector<uint8_t> Encode(const SOptions& o, const std::string& tempDir, std::string* error);
};
