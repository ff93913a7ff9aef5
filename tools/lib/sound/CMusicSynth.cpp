/*
 * Tune builds a looping tune sample by sample: an xorshift generator seeded from seed draws a
 * 16-note phrase from a pentatonic scale, which plays over a bass that moves between root and
 * fifth, with a slow stereo pan and a silent last half second. EncodeMp3 writes those interleaved
 * samples as raw little-endian 16-bit data into a scratch folder of its own, runs lame on the file
 * with the SOptions settings, and reads the MP3 back. Both take SOptions, so the same rate and
 * channels should be passed to each. HaveEncoder only checks that lame runs.
 */
#include "tools/lib/sound/CMusicSynth.h"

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

}  // namespace

std::vector<int16_t> CMusicSynth::Tune(int seed, const SOptions& o)
{
    // Any channel count other than 1 gives stereo.
    const int ch = o.channels == 1 ? 1 : 2;
    const size_t frames = static_cast<size_t>(o.seconds * o.rate);
    std::vector<int16_t> pcm(frames * static_cast<size_t>(ch));
    // A minor pentatonic scale; each seed picks its root, tempo and phrase.
    static const int kScale[] = {0, 3, 5, 7, 10, 12, 15, 17};
    // The root lies seed*5%12 semitones above 110 Hz; seed 3 gives 3 semitones, about 130.8 Hz.
    const double root = 110.0 * std::pow(2.0, (seed * 5 % 12) / 12.0);
    // Each note lasts 0.18 to 0.26 s; seed 3 gives 0.24 s.
    const double beat = 0.18 + 0.02 * (seed % 5);
    // Adding 1 keeps seed 0 from starting the xorshift at state zero, which would stay zero.
    uint32_t rnd = 0x9E3779B9u * static_cast<uint32_t>(seed + 1);
    auto next = [&] {
        rnd ^= rnd << 13;
        rnd ^= rnd >> 17;
        rnd ^= rnd << 5;
        return rnd;
    };
    const int phrase = 16;
    int notes[phrase];
    // next() % 8 picks one of the eight scale entries, so the notes span about an octave and a
    // half.
    for (int& n : notes)
        n = kScale[next() % 8];
    const double rest = 0.5;  // silence before the loop starts again
    for (size_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / o.rate;
        double v = 0.0;
        // Samples from seconds minus rest onward stay silent, so the loop point can be heard.
        if (t < o.seconds - rest) {
            int step = static_cast<int>(t / beat);
            double inNote = t - step * beat;
            // The melody sits an octave above the root, and the phrase repeats every 16 steps.
            double f = root * 2.0 * std::pow(2.0, notes[step % phrase] / 12.0);
            // Each note rises to full level in 5 ms (inNote*200 reaches 1) and falls by e^-3 over
            // one beat.
            double env = std::exp(-3.0 * inNote / beat) * std::min(1.0, inNote * 200.0);
            v += 0.35 * env * std::sin(2 * kPi * f * t);
            // The bass is an octave below the root: four steps on the root, then four on the
            // fifth. Its level swells between 0.2 and 1.0 over four beats.
            double bass = root * std::pow(2.0, ((step / 4) % 2 ? 7 : 0) / 12.0) / 2.0;
            v += 0.25 * std::sin(2 * kPi * bass * t) * (0.6 + 0.4 * std::sin(2 * kPi * t / beat / 4.0));
        }
        // The pan swings ±0.15 over 3 s; the left channel gets 1-pan and the right 1+pan.
        double pan = ch == 2 ? 0.15 * std::sin(2 * kPi * t / 3.0) : 0.0;
        pcm[i * ch] = static_cast<int16_t>(std::lround(v * (1.0 - pan) * 20000.0));
        if (ch == 2)
            pcm[i * ch + 1] = static_cast<int16_t>(std::lround(v * (1.0 + pan) * 20000.0));
    }
    return pcm;
}

bool CMusicSynth::HaveEncoder() { return plat::ProcessExec::Run({"lame", "--version"}).exitCode == 0; }

std::vector<uint8_t> CMusicSynth::EncodeMp3(const std::vector<int16_t>& pcm, const SOptions& o,
                                            const std::string& tempDir, std::string* error)
{
    // A folder of this call's own: encodings run side by side (threads of
    // the data-set build, parallel tests).
    const CScratchFolder folder(tempDir, "tune-");
    if (!folder.IsMade()) {
        if (error != nullptr)
            *error = "cannot make a scratch folder in " + (tempDir.empty() ? std::string(".") : tempDir);
        return {};
    }
    const std::string raw = folder.Path() + "tune.raw", mp3 = folder.Path() + "tune.mp3";
    {
        std::ofstream out(raw, std::ios::binary);
        for (int16_t s : pcm) {
            // The low byte goes first, to match lame's --little-endian.
            char b[2] = {static_cast<char>(s & 0xFF), static_cast<char>((s >> 8) & 0xFF)};
            out.write(b, 2);
        }
        // The stream is checked after every write and before lame reads the file.
        if (!out) {
            if (error != nullptr)
                *error = "cannot write " + raw;
            return {};
        }
    }
    char rate[32];
    // lame's -s takes kHz: 44100 becomes "44.1", 48000 becomes "48".
    std::snprintf(rate, sizeof rate, "%g", o.rate / 1000.0);
    std::vector<std::string> cmd = {"lame", "--quiet", "--noreplaygain", "-r", "--bitwidth", "16", "--signed"};
    // Stereo is encoded as joint stereo ("j").
    cmd.insert(cmd.end(), {"--little-endian", "-s", rate, "-m", o.channels == 1 ? "m" : "j"});
    cmd.insert(cmd.end(), {"--cbr", "-b", std::to_string(o.bitrate)});
    // With quality -1 no -q is passed, so lame uses its own default.
    if (o.quality >= 0)
        cmd.insert(cmd.end(), {"-q", std::to_string(o.quality)});
    cmd.insert(cmd.end(), {"-t", raw, mp3});
    // Run so that Ctrl-C and SIGTERM end lame and the tool together.
    const plat::ProcessExec::Result run = plat::ProcessExec::Run(cmd);
    if (!run.ran) {
        if (error != nullptr)
            *error = "lame cannot be started: " + run.error + " (is Debian's lame installed?)";
        return {};
    }
    const int rc = run.exitCode;
    std::vector<uint8_t> bytes;
    // The output is read only when lame exits with 0.
    if (rc == 0) {
        std::ifstream in(mp3, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty result is reported whether lame failed or produced no bytes.
    if (bytes.empty() && error != nullptr)
        *error = rc == 0 ? "lame made no file" : "lame failed (" + run.Ended() + ")";
    return bytes;
}
