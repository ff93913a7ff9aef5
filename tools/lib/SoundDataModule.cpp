// Data-set modules of the sound: the 58 effect files of the effect table in
// the main pack ("Effect\E-001.sss" ...) and the music pack's tracks.
#include <cstdio>
#include <string>

#include "sound/EffectTable.h"
#include "tools/lib/CEffectSynth.h"
#include "tools/lib/CMusicSynth.h"
#include "tools/lib/DataSetModule.h"

namespace {

bool BuildEffects(DataSetWriter& out)
{
    for (const SEffectRow& row : EFFECT_TABLE) {
        std::string path = std::string("Effect\\") + row.szName + ".sss";
        if (!out.AddMain(path, CEffectSynth::MakeEffect(row.nId))) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// The tracks the scenes and stage scripts name, and the form of each.  The
// pack compares names without case, so "b-3" and "B-3" are one file.
struct STrack {
    const char* name;
    uint32_t rate;
    int channels;
};
constexpr STrack kTracks[] = {
    {"b-1", 44100, 2},  {"B-2", 44100, 2},  {"B-3", 44100, 2},  {"B-4", 44100, 2},  {"B-5", 22050, 1},
    {"B-7", 44100, 2},  {"B-8", 48000, 2},  {"B-9", 44100, 2},  {"B-10", 44100, 2}, {"B-11", 32000, 2},
    {"B-12", 44100, 2}, {"B-13", 44100, 2}, {"B-14", 44100, 2}, {"B-15", 48000, 1}, {"B-16", 44100, 2},
    {"B-17", 24000, 2}, {"B-18", 44100, 2}, {"B-19", 44100, 2}, {"B-21", 44100, 2}, {"B-22", 44100, 2},
};

bool BuildMusic(DataSetWriter& out)
{
    std::string temp = out.TempDir();
    int seed = 0;
    for (const STrack& t : kTracks) {
        CMusicSynth::SOptions o;
        o.rate = t.rate;
        o.channels = t.channels;
        o.bitrate = t.rate < 32000 ? 64 : 128;
        o.seconds = 6.0 + seed % 4;
        std::string error;
        std::vector<uint8_t> mp3 = CMusicSynth::EncodeMp3(CMusicSynth::Tune(seed++, o), o, temp, &error);
        std::string path = std::string("Bgm\\") + t.name + ".mp3";
        if (mp3.empty()) {
            std::fprintf(stderr, "data: %s: %s\n", path.c_str(), error.c_str());
            return false;
        }
        if (!out.AddMusic(path, mp3)) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_effects{"effects", 50, &BuildEffects};
DataSetModule s_music{"music", 60, &BuildMusic};

}  // namespace
