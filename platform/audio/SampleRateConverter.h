#pragma once
// Band-limited sample rate conversion for the mixer.
//
// The work is done by the system's libsoxr (its high-quality linear-phase
// filter), loaded the first time a converter is wanted, so that programs
// which never mix sound of another rate never load it.  When the library
// cannot be loaded, Create gives nothing, one line on stderr says so, and the
// caller keeps its own interpolation.
#include <cstdint>
#include <memory>

namespace plat {

class SampleRateConverter {
public:
    // A converter of interleaved float frames (1 or 2 channels) producing
    // `ratio` output frames per input frame; null when the library is
    // missing or cannot take the ratio.
    static std::unique_ptr<SampleRateConverter> Create(int channels, double ratio);
    // True when the library is loaded (loads it on the first call).
    static bool Available();
    // Tests: makes Create give nothing (as if the library were missing).
    static void SetDisabled(bool disabled);
    // Tests: another file to load in place of the library (before the first
    // converter is wanted).
    static void SetLibraryFile(const char* file);

    ~SampleRateConverter();
    SampleRateConverter(const SampleRateConverter&) = delete;
    SampleRateConverter& operator=(const SampleRateConverter&) = delete;

    // Converts from `in` (inFrames frames) into `out` (room for outFrames);
    // *used and *made tell how many frames were taken and given.  With
    // endOfInput the converter also gives what it still holds.  False on an
    // error of the library.
    bool Process(const float* in, long inFrames, bool endOfInput, float* out, long outFrames, long* used, long* made);
    // Forgets all history (a jump in the input).
    void Reset();
    int Channels() const { return channels_; }
    double Ratio() const { return ratio_; }

private:
    SampleRateConverter(void* state, int channels, double ratio);
    void* state_;
    int channels_;
    double ratio_;
};

}  // namespace plat
