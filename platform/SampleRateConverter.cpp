/*
 * Wraps libsamplerate, loaded at run time. The first call to Lib loads the library once per
 * process and looks up four entry points, and Create hands out converters only when all four are
 * found. Each converter owns the library's state object, passes its Process and Reset calls
 * through the shared function table, and frees the state in its destructor. When loading fails,
 * one message on stderr gives the reason and Create returns null.
 */
#include "platform/SampleRateConverter.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/Module.h"

namespace plat {

namespace {

// The library's own interface, as its ABI has stood since version 0.1.
struct SrcData {
    // Field order and types follow the library's own data struct, since src_process reads and
    // writes it by layout.
    const float* dataIn;
    float* dataOut;
    long inputFrames, outputFrames;
    long inputFramesUsed, outputFramesGen;
    int endOfInput;
    double srcRatio;
};
constexpr int kSincMediumQuality = 1;
// The library refuses ratios beyond 256 either way.
constexpr double kMaxRatio = 256.0;

using SrcNew = void* (*)(int converterType, int channels, int* error);
using SrcDelete = void* (*)(void* state);
using SrcProcess = int (*)(void* state, SrcData* data);
using SrcReset = int (*)(void* state);

struct Library {
    SrcNew create = nullptr;
    SrcDelete destroy = nullptr;
    SrcProcess process = nullptr;
    SrcReset reset = nullptr;
    bool loaded = false;
};

constexpr const char* kLibraryFile = "libsamplerate.so.0";

const Library& Lib()
{
    // call_once makes the first load thread-safe; the module handle is never freed, so the
    // function pointers stay valid.
    static Library lib;
    static std::once_flag once;
    std::call_once(once, [] {
        ModuleHandle h = Module::LoadLibrary(kLibraryFile);
        std::string why;
        if (h == nullptr) {
            why = Module::LastError();
        } else {
            lib.create = reinterpret_cast<SrcNew>(Module::GetProcAddress(h, "src_new"));
            lib.destroy = reinterpret_cast<SrcDelete>(Module::GetProcAddress(h, "src_delete"));
            lib.process = reinterpret_cast<SrcProcess>(Module::GetProcAddress(h, "src_process"));
            lib.reset = reinterpret_cast<SrcReset>(Module::GetProcAddress(h, "src_reset"));
            // Any missing symbol leaves loaded false, so no converter is ever made from a partial
            // table.
            lib.loaded = lib.create && lib.destroy && lib.process && lib.reset;
            if (!lib.loaded)
                why = Module::LastError();
            // Kept loaded for the whole run: converters may live until exit.
        }
        if (!lib.loaded)
            std::fprintf(stderr, "sound: %s cannot be used (%s); other sample rates are mixed by linear interpolation\n",
                         kLibraryFile, why.c_str());
    });
    return lib;
}

// Checked only in Create, so converters made earlier keep working after SetDisabled(true).
std::atomic<bool> g_disabled{false};

}  // namespace

bool SampleRateConverter::Available() { return Lib().loaded; }

void SampleRateConverter::SetDisabled(bool disabled) { g_disabled = disabled; }

std::unique_ptr<SampleRateConverter> SampleRateConverter::Create(int channels, double ratio)
{
    // The negated range test also rejects NaN; for example 48000/44100 ≈ 1.088 passes while 1/300
    // fails.
    if (g_disabled || (channels != 1 && channels != 2) || !(ratio >= 1.0 / kMaxRatio && ratio <= kMaxRatio))
        return nullptr;
    const Library& lib = Lib();
    if (!lib.loaded)
        return nullptr;
    int error = 0;
    void* state = lib.create(kSincMediumQuality, channels, &error);
    if (state == nullptr)
        return nullptr;
    return std::unique_ptr<SampleRateConverter>(new SampleRateConverter(state, channels, ratio));
}

SampleRateConverter::SampleRateConverter(void* state, int channels, double ratio)
    : state_(state), channels_(channels), ratio_(ratio)
{
}

// Reached only for converters that Create made, which required a loaded table, so destroy is set.
SampleRateConverter::~SampleRateConverter() { Lib().destroy(state_); }

bool SampleRateConverter::Process(const float* in, long inFrames, bool endOfInput, float* out, long outFrames,
                                  long* used, long* made)
{
    SrcData d{};
    d.dataIn = in;
    d.dataOut = out;
    d.inputFrames = inFrames;
    d.outputFrames = outFrames;
    d.endOfInput = endOfInput ? 1 : 0;
    d.srcRatio = ratio_;
    // On a nonzero return both counts are set to zero, so the caller consumes and emits nothing.
    int rc = Lib().process(state_, &d);
    *used = rc == 0 ? d.inputFramesUsed : 0;
    *made = rc == 0 ? d.outputFramesGen : 0;
    return rc == 0;
}

void SampleRateConverter::Reset() { Lib().reset(state_); }

}  // namespace plat
