#pragma once
// Music made by our own code: short generated tunes as 16-bit PCM, and their
// MP3 encoding through Debian's `lame` (a tool of the data-set build only;
// the game never runs it).
#include <cstdint>
#include <string>
#include <vector>

class CMusicSynth {
public:
    struct SOptions {
        uint32_t rate = 44100;  // 44100, 48000, 32000, 22050, 24000, 16000
        int channels = 2;       // 1 or 2
        int bitrate = 128;      // kbit/s, constant
        double seconds = 8.0;
        int quality = -1;  // lame -q 0 (best) .. 9 (fastest); -1 for lame's own
    };

    // A tune of its own for every seed: a melody over a bass line, with
    // a short rest at the end so the loop is heard.  Interleaved samples.
    static std::vector<int16_t> Tune(int seed, const SOptions& options);
    // Encodes interleaved PCM with lame (constant bit rate, no tag frame).
    // Safe to call from several threads at once.
    // Empty on failure; error tells why.
    static std::vector<uint8_t> EncodeMp3(const std::vector<int16_t>& pcm, const SOptions& options,
                                          const std::string& tempDir, std::string* error = nullptr);
    // True when the encoder can be run.
    static bool HaveEncoder();
};
