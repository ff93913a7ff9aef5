/*
 * Loads libsoxr once per process and uses it through four entry points looked up by name, giving
 * the mixer a converter per stream. Lib() does the loading under a once-flag and keeps the result,
 * failure included, for every later call. Create checks the channel count and the ratio before
 * asking the library for a state. Each converter owns that state: Process feeds it frames and can
 * drain it at the end of input, Reset clears it, and the destructor frees it.
 */
#include "platform/audio/SampleRateConverter.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/host/Module.h"

namespace plat {

namespace {

// The library's own interface.  Its defaults (null io, quality and runtime
// arguments) are what the mixer wants: interleaved 32-bit floats in and
// out, the high quality recipe (linear phase, about 125 dB of rejection),
// one thread.
using SoxrCreate = void* (*)(double inRate, double outRate, unsigned channels, const char** error, const void* ioSpec,
                             const void* qualitySpec, const void* runtimeSpec);
using SoxrDelete = void (*)(void* soxr);
using SoxrProcess = const char* (*)(void* soxr, const float* in, size_t inLen, size_t* inDone, float* out,
                                    size_t outLen, size_t* outDone);
using SoxrClear = const char* (*)(void* soxr);
// Ratios beyond this either way are not asked of it.
constexpr double kMaxRatio = 256.0;

// Holds the resolved entry points; loaded is set only when all four were found.
struct Library {
    SoxrCreate create = nullptr;
    SoxrDelete destroy = nullptr;
    SoxrProcess process = nullptr;
    SoxrClear clear = nullptr;
    bool loaded = false;
};

// Read only inside the once-block, so a file set after the first Lib() call is never loaded.
std::atomic<const char*> g_libraryFile{"libsoxr.so.0"};

const Library& Lib()
{
    static Library lib;
    static std::once_flag once;
    // Concurrent first callers wait here until the load is done, so the library is opened and the
    // stderr line is printed at most once per process.
    std::call_once(once, [] {
        const char* file = g_libraryFile.load();
        ModuleHandle h = Module::LoadLibrary(file);
        std::string why;
        if (h == nullptr) {
            why = Module::LastError();
        } else {
            lib.create = reinterpret_cast<SoxrCreate>(Module::GetProcAddress(h, "soxr_create"));
            lib.destroy = reinterpret_cast<SoxrDelete>(Module::GetProcAddress(h, "soxr_delete"));
            lib.process = reinterpret_cast<SoxrProcess>(Module::GetProcAddress(h, "soxr_process"));
            lib.clear = reinterpret_cast<SoxrClear>(Module::GetProcAddress(h, "soxr_clear"));
            // With only some symbols found, loaded stays false and no converter is ever created,
            // even if some pointers are non-null.
            lib.loaded = lib.create && lib.destroy && lib.process && lib.clear;
            if (!lib.loaded)
                why = Module::LastError();
            // Kept loaded for the whole run: converters may live until exit.
        }
        if (!lib.loaded)
            std::fprintf(stderr,
                         "sound: %s cannot be used (%s); other sample rates are mixed by linear interpolation\n", file,
                         why.c_str());
    });
    return lib;
}

// Checked on each Create only: converters already made keep working, and Available still reports
// the library.
std::atomic<bool> g_disabled{false};

}  // namespace

bool SampleRateConverter::Available() { return Lib().loaded; }

void SampleRateConverter::SetDisabled(bool disabled) { g_disabled = disabled; }

void SampleRateConverter::SetLibraryFile(const char* file) { g_libraryFile = file; }

std::unique_ptr<SampleRateConverter> SampleRateConverter::Create(int channels, double ratio)
{
    // The negated form also rejects a NaN ratio; a ratio of 0.001 is below 1/256 (about 0.0039)
    // and is refused.
    if (g_disabled || (channels != 1 && channels != 2) || !(ratio >= 1.0 / kMaxRatio && ratio <= kMaxRatio))
        return nullptr;
    const Library& lib = Lib();
    if (!lib.loaded)
        return nullptr;
    const char* error = nullptr;
    // Only the ratio between the two rates matters, so 22050 to 44100 is passed as 1.0 to 2.0.
    void* state = lib.create(1.0, ratio, static_cast<unsigned>(channels), &error, nullptr, nullptr, nullptr);
    // A state returned together with an error is freed rather than kept.
    if (state == nullptr || error != nullptr) {
        if (state != nullptr)
            lib.destroy(state);
        return nullptr;
    }
    return std::unique_ptr<SampleRateConverter>(new SampleRateConverter(state, channels, ratio));
}

SampleRateConverter::SampleRateConverter(void* state, int channels, double ratio)
    : state_(state), channels_(channels), ratio_(ratio)
{
}

// Reached only for a converter Create made, so the library is loaded here.
SampleRateConverter::~SampleRateConverter() { Lib().destroy(state_); }

bool SampleRateConverter::Process(const float* in, long inFrames, bool endOfInput, float* out, long outFrames,
                                  long* used, long* made)
{
    *used = *made = 0;
    size_t taken = 0, given = 0;
    // With no input the first call is skipped, so an endOfInput call with zero frames goes
    // straight to the drain.
    if (inFrames > 0) {
        if (Lib().process(state_, in, static_cast<size_t>(inFrames), &taken, out, static_cast<size_t>(outFrames),
                          &given) != nullptr)
            return false;
        *used = static_cast<long>(taken);
        *made = static_cast<long>(given);
    }
    // Drains only when all input was taken and room is left: with 100 in, 100 used and 180 of 256
    // made, up to 76 more frames are written.
    if (endOfInput && *used == inFrames && *made < outFrames) {
        // No input at all: the library gives what it still holds.
        given = 0;
        // The offset is counted in floats, so frames times channels: 180 stereo frames start at
        // out + 360.
        if (Lib().process(state_, nullptr, 0, nullptr, out + static_cast<size_t>(*made) * channels_,
                          static_cast<size_t>(outFrames - *made), &given) != nullptr)
            return false;
        *made += static_cast<long>(given);
    }
    return true;
}

void SampleRateConverter::Reset() { Lib().clear(state_); }

}  // namespace plat
