// RIFF WAVE files of the narration player: any bytes are refused with an
// error or read within their chunks.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/CWavReader.h"
#include "tools/lib/sound/CEffectSynth.h"

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    auto add = [&](const std::vector<uint8_t>& v) { seeds.emplace_back(v.begin(), v.end()); };
    add(CEffectSynth::MakeWav(1, 22050, 16, CEffectSynth::Pcm16(CEffectSynth::EffectSamples(3))));
    add(CEffectSynth::MakeWav(2, 8000, 8, std::vector<uint8_t>(100, 0x80)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CWavReader r;
    if (FAILED(r.OpenMemory(data, size)))
        return 0;
    std::vector<uint8_t> buf(4096);
    uint32_t got = 0;
    uint64_t total = 0;
    do {
        r.Read(buf.data(), static_cast<uint32_t>(buf.size()), &got);
        total += got;
    } while (got > 0 && total <= size);
    r.Rewind();
    r.Read(buf.data(), 17, &got);
    return 0;
}
