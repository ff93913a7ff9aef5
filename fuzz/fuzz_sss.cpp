// Sound-effect files: any bytes as a ".sss" file of the main pack, loaded
// into an effect slot and played, must be refused or played; never read or
// write out of bounds.
#include <cstdint>
#include <string>
#include <vector>

#include "sound/CSoundChannels.h"
#include "sound/CSssHeader.h"
#include "tools/lib/pack/CMemoryFileManager.h"
#include "tools/lib/sound/CEffectSynth.h"

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    auto add = [&](const std::vector<uint8_t>& v) { seeds.emplace_back(v.begin(), v.end()); };
    add(CEffectSynth::MakeEffect(1));
    add(CEffectSynth::MakeSss(2, 11025, 8, std::vector<uint8_t>(64, 0x90)));
    add(CEffectSynth::MakeSss(1, 44100, 16, std::vector<uint8_t>(2, 0)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_init = [] {
        g_SoundChannels.Create(nullptr, 59);
        return true;
    }();
    (void)s_init;
    CSssHeader h;
    h.Parse(data, size, static_cast<uint32_t>(size));
    CMemoryFileManager pack;
    pack.AddFile("Effect\\E-001.sss", std::string(reinterpret_cast<const char*>(data), size));
    g_SoundChannels.SetPack(&pack);
    int id = pack.OpenFile("Effect\\E-001.sss", GENERIC_READ, 0);
    g_SoundChannels.PlayEffectFree(id, 0);
    g_SoundChannels.ReleaseAll();
    g_SoundChannels.Create(nullptr, 59);
    g_SoundChannels.SetPack(nullptr);
    return 0;
}
