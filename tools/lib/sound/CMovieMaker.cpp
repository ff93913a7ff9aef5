/*
 * Draws and scores short test and cut-scene clips and hands them to ffmpeg. Picture renders one
 * RGB frame of a clip kind onto an SCanvas over a plain byte vector, and Sound computes the whole
 * stereo track as a function of time. Encode writes every frame and the sound as raw files into a
 * per-call scratch folder and builds one ffmpeg command. In that command the input options come
 * before each input and the codec options come after all of them. Encode then runs the command and
 * reads back the MPEG program stream; nothing keeps state between calls.
 */
#include "tools/lib/sound/CMovieMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/host/ProcessExec.h"
#include "tools/lib/pack/CScratchFolder.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A view over a caller-owned buffer of w*h RGB triples, which must hold at least w*h*3 bytes.
struct SCanvas {
    int w, h;
    std::vector<uint8_t>& px;
    void Put(int x, int y, int r, int g, int b)
    {
        // Off-canvas points are dropped, so shapes may run past the edges.
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        // Clamping lets light-scaled or brightened colour values overshoot 0..255.
        p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    }
    void Rect(int x0, int y0, int x1, int y1, int r, int g, int b)
    {
        // Half-open: columns x0..x1-1 and rows y0..y1-1, clipped to the canvas; an empty or
        // inverted box draws nothing.
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                Put(x, y, r, g, b);
    }
};

// Buildings along the street: a repeating row of fronts of varied height.
void DrawStreet(SCanvas& c, int scroll, double light)
{
    // At 240 pixels high, the horizon is row 150 and the lane marks below are at row 195.
    const int horizon = c.h * 5 / 8;
    for (int y = 0; y < horizon; ++y) {
        // The sky: a strong cyan fading down to orange at the horizon.
        const double t = static_cast<double>(y) / horizon;
        // Red grows with the square of depth while green and blue fall, and light scales all
        // three.
        c.Rect(0, y, c.w, y + 1, static_cast<int>((40 + 200 * t * t) * light), static_cast<int>((200 - 60 * t) * light),
               static_cast<int>((220 - 150 * t) * light));
    }
    // At width 320 each front is 40 pixels wide; scroll shifts world x, so the same fronts slide
    // past.
    const int unit = std::max(8, c.w / 8);
    for (int x = 0; x < c.w; ++x) {
        const int wx = x + scroll;
        const int house = wx / unit;
        // Heights step by quarter units taken from the house index: with unit 40 and horizon 150,
        // roofs lie between rows 130 and 90.
        const int top = horizon - unit / 2 - (house * 37 % 5) * unit / 4;
        const int shade = 50 + (house * 53 % 4) * 20;
        for (int y = top; y < horizon; ++y) {
            // Windows fill the middle half of each front, in bands six rows tall, lit on every
            // other band.
            const bool window = (wx % unit) > unit / 4 && (wx % unit) < unit * 3 / 4 && ((y - top) / 6) % 2 == 1;
            if (window)
                c.Put(x, y, static_cast<int>(230 * (1.2 - light)), static_cast<int>(200 * (1.2 - light)), 90);
            else
                c.Put(x, y, static_cast<int>(shade * light), static_cast<int>((shade - 10) * light),
                      static_cast<int>((shade + 20) * light));
        }
    }
    // The street, with lane marks that move with the camera.
    c.Rect(0, horizon, c.w, c.h, static_cast<int>(70 * light), static_cast<int>(70 * light),
           static_cast<int>(80 * light));
    const int mark = c.h * 13 / 16;
    // Marks 20 pixels long every 40 move at twice the scroll; starting at a negative offset keeps
    // the left edge covered.
    for (int x = -((scroll * 2) % 40); x < c.w; x += 40)
        c.Rect(x, mark, x + 20, mark + 3, 230, 230, 200);
}

}  // namespace

// This only checks whether ffmpeg starts and exits with code 0.
bool CMovieMaker::HaveEncoder() { return plat::ProcessExec::Run({"ffmpeg", "-hide_banner", "-version"}).exitCode == 0; }

std::vector<uint8_t> CMovieMaker::Picture(const SOptions& o, int index)
{
    // Every pixel starts black, which the logo and credits draw on.
    std::vector<uint8_t> px(static_cast<size_t>(o.width) * o.height * 3, 0);
    SCanvas c{o.width, o.height, px};
    // t runs from 0 toward 1 across the clip: 2 s at 25 fps gives 50 frames, and t = 0.5 at index
    // 25.
    const int frames = std::max(1, static_cast<int>(o.seconds * o.fps));
    const double t = static_cast<double>(index) / frames;
    switch (o.kind) {
    case KIND_LOGO: {
        // A gold ring and a bar across it, growing in over the first half.
        const double grow = std::min(1.0, t * 2.0);
        const int cx = o.width / 2, cy = o.height / 2;
        const double outer = o.height * 0.3 * grow, inner = outer * 0.7;
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d < outer && d > inner)
                    c.Put(x, y, 255, 200, 40);
            }
        c.Rect(cx - static_cast<int>(outer * 1.3), cy - 6, cx + static_cast<int>(outer * 1.3), cy + 6, 250, 240, 220);
        break;
    }
    case KIND_STREET:
        // The street pans 3 pixels per picture; the ending pans 1 and dims light from 1.0 toward
        // 0.4.
        DrawStreet(c, index * 3, 1.0);
        break;
    case KIND_ENDING:
        DrawStreet(c, index, 1.0 - 0.6 * t);
        break;
    case KIND_CREDITS:
        for (int line = 0; line < 40; ++line) {
            // Bars 24 pixels apart rise 2 pixels per picture from the bottom edge, and Rect clips
            // those still below it or already gone.
            const int y = o.height - index * 2 + line * 24;
            const int len = o.width / 4 + (line * 41 % 5) * o.width / 10;
            c.Rect((o.width - len) / 2, y, (o.width + len) / 2, y + 8, 220, 220, 255);
        }
        break;
    case KIND_TEST: {
        // Every picture its own flat colour, and a white bar one step on.
        const int r = (index * 37) % 256, g = (index * 91 + 64) % 256, b = (index * 53 + 128) % 256;
        c.Rect(0, 0, o.width, o.height, r, g, b);
        const int bar = (index * 8) % std::max(1, o.width - 8);
        c.Rect(bar, 0, bar + 8, o.height, 255, 255, 255);
        break;
    }
    }
    return px;
}

std::vector<int16_t> CMovieMaker::Sound(const SOptions& o)
{
    // n counts samples per channel; the vector holds 2n values, interleaved left and right.
    const size_t n = static_cast<size_t>(o.seconds * o.rate);
    std::vector<int16_t> pcm(n * 2, 0);
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / o.rate;
        double v = 0;
        switch (o.kind) {
        case KIND_LOGO:
            // Two tones, 880 and 1320 Hz, die away at different rates; their sum starts at 1.5,
            // which the clamp below limits.
            v = std::sin(2 * kPi * 880 * s) * std::exp(-2.5 * s) +
                0.5 * std::sin(2 * kPi * 1320 * s) * std::exp(-4 * s);
            break;
        case KIND_TEST:
            // A click every second over a low hum: easy to line up by ear.
            v = 0.2 * std::sin(2 * kPi * 220 * s) + (std::fmod(s, 1.0) < 0.01 ? 0.7 * std::sin(2 * kPi * 2000 * s) : 0);
            break;
        default: {
            // A slow melody of a few notes.
            static const double notes[] = {392, 440, 494, 587, 523, 440, 392, 330};
            // Two beats per second walk the eight notes, and credits start three notes later. At s
            // = 3 credits get beat 6 + 3 = 9, so notes[1], 440 Hz.
            const int beat = static_cast<int>(s * 2) % 8 + (o.kind == KIND_CREDITS ? 3 : 0);
            const double f = notes[beat % 8];
            // Each beat starts at full level and falls to 0.3 by its end; a tone one octave down
            // adds body.
            const double env = 1.0 - std::fmod(s * 2, 1.0) * 0.7;
            v = 0.5 * env * std::sin(2 * kPi * f * s) + 0.2 * std::sin(2 * kPi * f / 2 * s);
        }
        }
        // The sound drifts up to 20 % between channels over a two-second cycle, with left taking 1
        // - pan and right 1 + pan.
        const double pan = 0.2 * std::sin(2 * kPi * s / 2.0);
        // Values are clamped to ±1 before scaling to 16000, about half of int16's range.
        pcm[i * 2] = static_cast<int16_t>(std::lround(std::clamp(v * (1 - pan), -1.0, 1.0) * 16000));
        pcm[i * 2 + 1] = static_cast<int16_t>(std::lround(std::clamp(v * (1 + pan), -1.0, 1.0) * 16000));
    }
    return pcm;
}

std::vector<uint8_t> CMovieMaker::Encode(const SOptions& o, const std::string& tempDir, std::string* error)
{
    // Every failure returns an empty vector and, when error is non-null, stores the reason.
    auto fail = [&](const std::string& why) {
        if (error != nullptr)
            *error = why;
        return std::vector<uint8_t>{};
    };
    if (!o.video && !o.audio)
        return fail("a clip needs pictures or sound");
    // Width and height must be even and at least 16, fps must be at least 1 and the length
    // positive.
    if (o.width < 16 || o.height < 16 || (o.width & 1) || (o.height & 1) || o.fps < 1 || o.seconds <= 0)
        return fail("bad clip size");
    // A folder of this call's own: clips are made side by side (parallel tests).
    const CScratchFolder folder(tempDir, "clip-");
    if (!folder.IsMade())
        return fail("cannot make a scratch folder in " + (tempDir.empty() ? std::string(".") : tempDir));
    const std::string rawVideo = folder.Path() + "clip.rgb", rawSound = folder.Path() + "clip.pcm",
                      mpg = folder.Path() + "clip.mpg";
    // Bit-exact, one thread, no metadata: the same bytes on every run.
    std::vector<std::string> cmd = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-threads", "1"};
    if (o.video) {
        std::ofstream out(rawVideo, std::ios::binary);
        // Rounded here: 1.5 s at 25 fps writes lround(37.5) = 38 pictures.
        const int frames = std::max(1, static_cast<int>(std::lround(o.seconds * o.fps)));
        for (int i = 0; i < frames; ++i) {
            const std::vector<uint8_t> px = Picture(o, i);
            // Pictures are written back to back; ffmpeg splits them by the -s size and rgb24
            // format declared below.
            out.write(reinterpret_cast<const char*>(px.data()), static_cast<std::streamsize>(px.size()));
        }
        if (!out)
            return fail("cannot write " + rawVideo);
        cmd.insert(cmd.end(), {"-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                               std::to_string(o.width) + "x" + std::to_string(o.height), "-r", std::to_string(o.fps),
                               "-i", rawVideo});
    }
    if (o.audio) {
        std::ofstream out(rawSound, std::ios::binary);
        for (int16_t s : Sound(o)) {
            // Low byte first, matching the s16le format declared to ffmpeg whatever the host's
            // byte order.
            const char b[2] = {static_cast<char>(s & 0xFF), static_cast<char>((s >> 8) & 0xFF)};
            out.write(b, 2);
        }
        if (!out)
            return fail("cannot write " + rawSound);
        // Two channels at o.rate, matching Sound's interleaving.
        cmd.insert(cmd.end(), {"-f", "s16le", "-ar", std::to_string(o.rate), "-ac", "2", "-i", rawSound});
    }
    // Codec options follow all inputs, so ffmpeg applies them to the output: MPEG-1 video at
    // quality 4, 12-picture groups, two B-pictures.
    if (o.video)
        cmd.insert(cmd.end(), {"-c:v", "mpeg1video", "-q:v", "4", "-g", "12", "-bf", "2"});
    if (o.audio)
        cmd.insert(cmd.end(), {"-c:a", "mp2", "-b:a", "128k"});
    // The thread count and bit-exact flags are given again as output options, and -f mpeg forces
    // the program stream whatever the file name.
    cmd.insert(cmd.end(), {"-threads", "1", "-map_metadata", "-1", "-fflags", "+bitexact", "-flags", "+bitexact", "-f",
                           "mpeg", mpg});
    // Run so that Ctrl-C and SIGTERM end ffmpeg and the tool together.
    const plat::ProcessExec::Result run = plat::ProcessExec::Run(cmd);
    // ran is false when the program never started, as opposed to a nonzero exit.
    if (!run.ran)
        return fail("ffmpeg cannot be started: " + run.error + " (is Debian's ffmpeg installed?)");
    const int rc = run.exitCode;
    std::vector<uint8_t> bytes;
    // The output is read only on exit code 0; an empty read still counts as failure below.
    if (rc == 0) {
        std::ifstream in(mpg, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (bytes.empty())
        return fail(rc == 0 ? "ffmpeg made no clip" : "ffmpeg failed (" + run.Ended() + ")");
    return bytes;
}
