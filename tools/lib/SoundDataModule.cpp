// Data-set modules of the sound: the 58 effect files of the effect table in
// the main pack ("Effect\E-001.sss" ...) and the music pack's tracks.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/EffectTable.h"
#include "tools/lib/CEffectSynth.h"
#include "tools/lib/CMusicComposer.h"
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

// The tracks the scenes and stage scripts name, the form of each, and its
// mood.  The pack compares names without case, so "b-3" and "B-3" are one
// file.
using Style = CMusicComposer::SStyle;
using Scale = CMusicComposer::EScale;
using Drums = CMusicComposer::EDrums;
using Lead = CMusicComposer::ELead;
using Bass = CMusicComposer::EBass;
using Pad = CMusicComposer::EPad;

struct STrack {
    const char* name;
    uint32_t rate;
    int channels;
    Style style;
};

Style MakeStyle(double bpm, int root, Scale scale, std::initializer_list<int> a, std::initializer_list<int> b,
                Drums drums, Lead lead, Bass bass, Pad pad, bool arpeggio, bool busy, double swing = 0.0)
{
    Style s;
    s.bpm = bpm;
    s.root = root;
    s.scale = scale;
    std::copy(a.begin(), a.end(), s.chordsA);
    std::copy(b.begin(), b.end(), s.chordsB);
    s.drums = drums;
    s.lead = lead;
    s.bass = bass;
    s.pad = pad;
    s.arpeggio = arpeggio;
    s.busy = busy;
    s.swing = swing;
    return s;
}

// clang-format off
const STrack kTracks[] = {
    // Title: a bold theme, minor with a lift in the chorus.
    {"b-1", 44100, 2, MakeStyle(124, 40, Scale::Minor, {0, 5, 2, 6}, {3, 4, 5, 6}, Drums::Pop, Lead::Saw, Bass::Eighths, Pad::Strings, true, false)},
    // Ranking: bright, swung and pleased with itself.
    {"B-2", 44100, 2, MakeStyle(112, 41, Scale::Major, {0, 4, 5, 3}, {3, 4, 2, 5}, Drums::Break, Lead::Square, Bass::Syncopated, Pad::Organ, false, true, 0.18)},
    // Chapter select and options: an easy mixolydian groove.
    {"b-3", 44100, 2, MakeStyle(100, 43, Scale::Mixolydian, {0, 6, 3, 0}, {5, 3, 4, 4}, Drums::Pop, Lead::Flute, Bass::Quarters, Pad::Strings, true, false, 0.1)},
    // Character select, and the talk before a boss-only stage: eager, pushing on.
    {"B-4", 44100, 2, MakeStyle(128, 38, Scale::Dorian, {0, 3, 0, 3}, {5, 6, 4, 4}, Drums::Drive, Lead::Square, Bass::Eighths, Pad::Strings, true, true)},
    // Game over, and the quiet before the final fight: slow and sad.
    {"B-5", 22050, 1, MakeStyle(68, 45, Scale::HarmonicMinor, {0, 3, 4, 0}, {5, 3, 1, 4}, Drums::Soft, Lead::Flute, Bass::Whole, Pad::Organ, false, false)},
    // Story: a calm, hopeful talk before the fight.
    {"B-7", 44100, 2, MakeStyle(84, 46, Scale::Major, {0, 3, 5, 4}, {5, 3, 0, 4}, Drums::Soft, Lead::Pluck, Bass::Halves, Pad::Strings, true, false)},
    // After the fight: thoughtful, a little tired.
    {"B-8", 48000, 2, MakeStyle(90, 47, Scale::Minor, {0, 5, 3, 4}, {5, 6, 2, 4}, Drums::Soft, Lead::Pluck, Bass::Quarters, Pad::Organ, false, false, 0.15)},
    // Chapter won, and the ending: warm and proud.
    {"B-9", 44100, 2, MakeStyle(104, 36, Scale::Major, {0, 5, 3, 4}, {3, 4, 2, 5}, Drums::Pop, Lead::Saw, Bass::Quarters, Pad::Strings, true, false)},
    // A boss is near: dark and uneasy.
    {"B-10", 44100, 2, MakeStyle(92, 42, Scale::Phrygian, {0, 1, 0, 6}, {5, 1, 6, 3}, Drums::HalfTime, Lead::Square, Bass::Halves, Pad::Strings, true, false)},
    // Street fights of the first chapters.
    {"B-11", 32000, 2, MakeStyle(136, 45, Scale::Minor, {0, 6, 5, 6}, {3, 4, 5, 6}, Drums::Drive, Lead::Saw, Bass::Eighths, Pad::Strings, false, true)},
    {"B-12", 44100, 2, MakeStyle(140, 40, Scale::Minor, {0, 2, 6, 5}, {3, 5, 4, 4}, Drums::Break, Lead::Square, Bass::Syncopated, Pad::Strings, true, true)},
    // The hardest street fights, and the final fight when its talk ran out.
    {"B-13", 44100, 2, MakeStyle(146, 38, Scale::HarmonicMinor, {0, 5, 3, 4}, {3, 0, 5, 4}, Drums::Drive, Lead::Saw, Bass::Eighths, Pad::Strings, true, true)},
    {"B-14", 44100, 2, MakeStyle(132, 43, Scale::Dorian, {0, 3, 0, 6}, {2, 3, 4, 3}, Drums::Pop, Lead::Square, Bass::Syncopated, Pad::Organ, false, true)},
    {"B-15", 48000, 1, MakeStyle(128, 47, Scale::Minor, {0, 5, 2, 6}, {3, 6, 5, 4}, Drums::Break, Lead::Pluck, Bass::Eighths, Pad::Strings, true, true)},
    {"B-16", 44100, 2, MakeStyle(138, 36, Scale::Minor, {0, 6, 5, 4}, {5, 3, 6, 4}, Drums::Drive, Lead::Saw, Bass::Syncopated, Pad::Strings, false, true)},
    // Boss fights: heavy half time, then march and drive.
    {"B-17", 24000, 2, MakeStyle(150, 40, Scale::Phrygian, {0, 1, 0, 1}, {3, 5, 6, 1}, Drums::HalfTime, Lead::Square, Bass::Eighths, Pad::Strings, false, true)},
    {"B-18", 44100, 2, MakeStyle(144, 42, Scale::HarmonicMinor, {0, 0, 5, 4}, {3, 4, 5, 4}, Drums::March, Lead::Saw, Bass::Eighths, Pad::Strings, true, true)},
    {"B-19", 44100, 2, MakeStyle(156, 37, Scale::Minor, {0, 5, 6, 4}, {5, 6, 0, 0}, Drums::Drive, Lead::Square, Bass::Eighths, Pad::Strings, true, true)},
    // Suspense: a trap is set.
    {"B-21", 44100, 2, MakeStyle(80, 43, Scale::Minor, {0, 3, 5, 4}, {3, 4, 0, 0}, Drums::HalfTime, Lead::Flute, Bass::Halves, Pad::Strings, true, false)},
    // The final fight.
    {"B-22", 44100, 2, MakeStyle(160, 38, Scale::HarmonicMinor, {0, 5, 1, 4}, {3, 4, 5, 4}, Drums::March, Lead::Saw, Bass::Eighths, Pad::Strings, true, true)},
};
// clang-format on

// Composing and encoding a minute of music takes about a second a track, so
// the tracks are made on one thread a core (up to eight); each depends only on its own row.
bool BuildMusic(DataSetWriter& out)
{
    const std::string temp = out.TempDir();
    constexpr size_t count = std::size(kTracks);
    std::vector<std::vector<uint8_t>> mp3(count);
    std::vector<std::string> errors(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < count;) {
            const STrack& t = kTracks[i];
            CMusicSynth::SOptions o;
            o.rate = t.rate;
            o.channels = t.channels;
            o.bitrate = t.rate < 32000 ? 64 : 128;
            o.quality = 7;  // lame's fast mode: well under half the time of its default
            const std::vector<int16_t> pcm =
                CMusicComposer::Compose(t.style, static_cast<uint32_t>(i + 1), t.rate, t.channels);
            mp3[i] = CMusicSynth::EncodeMp3(pcm, o, temp, &errors[i]);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned k = 1; k < threads; ++k)
        pool.emplace_back(work);
    work();
    for (std::thread& th : pool)
        th.join();
    for (size_t i = 0; i < count; ++i) {
        const std::string path = std::string("Bgm\\") + kTracks[i].name + ".mp3";
        if (mp3[i].empty()) {
            std::fprintf(stderr, "data: %s: %s\n", path.c_str(), errors[i].c_str());
            return false;
        }
        if (!out.AddMusic(path, mp3[i])) {
            std::fprintf(stderr, "data: cannot add %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

DataSetModule s_effects{"effects", 50, &BuildEffects};
DataSetModule s_music{"music", 60, &BuildMusic};

}  // namespace
