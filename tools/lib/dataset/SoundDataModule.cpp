// Data-set modules of the sound: the 58 effect files of the effect table in
// the main pack ("Effect\E-001.sss" ...) and the music pack's tracks.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/Thread.h"
#include "sound/EffectTable.h"
#include "tools/lib/dataset-texts/DataSetModule.h"
#include "tools/lib/sound/CEffectSynth.h"
#include "tools/lib/sound/CMusicComposer.h"
#include "tools/lib/sound/CMusicSynth.h"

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

// clang-format off
const STrack kTracks[] = {
    // Title: a bold theme, minor with a lift in section B.
    {"b-1", 44100, 2, Style{.bpm = 124, .root = 40, .scale = Scale::Minor, .chordsA = {0, 5, 2, 6}, .chordsB = {3, 4, 5, 6},
                      .drums = Drums::Pop, .lead = Lead::Saw, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = false}},
    // Ranking: bright, swung and pleased with itself.
    {"B-2", 44100, 2, Style{.bpm = 112, .root = 41, .scale = Scale::Major, .chordsA = {0, 4, 5, 3}, .chordsB = {3, 4, 2, 5},
                      .drums = Drums::Break, .lead = Lead::Square, .bass = Bass::Syncopated, .pad = Pad::Organ, .arpeggio = false, .busy = true, .swing = 0.18}},
    // Chapter select and options: an easy mixolydian groove.
    {"b-3", 44100, 2, Style{.bpm = 100, .root = 43, .scale = Scale::Mixolydian, .chordsA = {0, 6, 3, 0}, .chordsB = {5, 3, 4, 4},
                      .drums = Drums::Pop, .lead = Lead::Flute, .bass = Bass::Quarters, .pad = Pad::Strings, .arpeggio = true, .busy = false, .swing = 0.1}},
    // Character select, and the talk before a boss-only stage: eager, pushing on.
    {"B-4", 44100, 2, Style{.bpm = 128, .root = 38, .scale = Scale::Dorian, .chordsA = {0, 3, 0, 3}, .chordsB = {5, 6, 4, 4},
                      .drums = Drums::Drive, .lead = Lead::Square, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    // Game over, and the quiet before the final fight: slow and sad.
    {"B-5", 22050, 1, Style{.bpm = 68, .root = 45, .scale = Scale::HarmonicMinor, .chordsA = {0, 3, 4, 0}, .chordsB = {5, 3, 1, 4},
                      .drums = Drums::Soft, .lead = Lead::Flute, .bass = Bass::Whole, .pad = Pad::Organ, .arpeggio = false, .busy = false}},
    // Story: a calm, hopeful talk before the fight.
    {"B-7", 44100, 2, Style{.bpm = 84, .root = 46, .scale = Scale::Major, .chordsA = {0, 3, 5, 4}, .chordsB = {5, 3, 0, 4},
                      .drums = Drums::Soft, .lead = Lead::Pluck, .bass = Bass::Halves, .pad = Pad::Strings, .arpeggio = true, .busy = false}},
    // After the fight: thoughtful, a little tired.
    {"B-8", 48000, 2, Style{.bpm = 90, .root = 47, .scale = Scale::Minor, .chordsA = {0, 5, 3, 4}, .chordsB = {5, 6, 2, 4},
                      .drums = Drums::Soft, .lead = Lead::Pluck, .bass = Bass::Quarters, .pad = Pad::Organ, .arpeggio = false, .busy = false, .swing = 0.15}},
    // Chapter won, and the ending: warm and proud.
    {"B-9", 44100, 2, Style{.bpm = 104, .root = 36, .scale = Scale::Major, .chordsA = {0, 5, 3, 4}, .chordsB = {3, 4, 2, 5},
                      .drums = Drums::Pop, .lead = Lead::Saw, .bass = Bass::Quarters, .pad = Pad::Strings, .arpeggio = true, .busy = false}},
    // A boss is near: dark and uneasy.
    {"B-10", 44100, 2, Style{.bpm = 92, .root = 42, .scale = Scale::Phrygian, .chordsA = {0, 1, 0, 6}, .chordsB = {5, 1, 6, 3},
                      .drums = Drums::HalfTime, .lead = Lead::Square, .bass = Bass::Halves, .pad = Pad::Strings, .arpeggio = true, .busy = false}},
    // Street fights, chapter by chapter.
    {"B-11", 32000, 2, Style{.bpm = 136, .root = 45, .scale = Scale::Minor, .chordsA = {0, 6, 5, 6}, .chordsB = {3, 4, 5, 6},
                      .drums = Drums::Drive, .lead = Lead::Saw, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = false, .busy = true}},
    {"B-12", 44100, 2, Style{.bpm = 140, .root = 40, .scale = Scale::Minor, .chordsA = {0, 2, 6, 5}, .chordsB = {3, 5, 4, 4},
                      .drums = Drums::Break, .lead = Lead::Square, .bass = Bass::Syncopated, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    // The hardest street fights, and the final fight when its talk ran out.
    {"B-13", 44100, 2, Style{.bpm = 146, .root = 38, .scale = Scale::HarmonicMinor, .chordsA = {0, 5, 3, 4}, .chordsB = {3, 0, 5, 4},
                      .drums = Drums::Drive, .lead = Lead::Saw, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    {"B-14", 44100, 2, Style{.bpm = 132, .root = 43, .scale = Scale::Dorian, .chordsA = {0, 3, 0, 6}, .chordsB = {2, 3, 4, 3},
                      .drums = Drums::Pop, .lead = Lead::Square, .bass = Bass::Syncopated, .pad = Pad::Organ, .arpeggio = false, .busy = true}},
    {"B-15", 48000, 1, Style{.bpm = 128, .root = 47, .scale = Scale::Minor, .chordsA = {0, 5, 2, 6}, .chordsB = {3, 6, 5, 4},
                      .drums = Drums::Break, .lead = Lead::Pluck, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    {"B-16", 44100, 2, Style{.bpm = 138, .root = 36, .scale = Scale::Minor, .chordsA = {0, 6, 5, 4}, .chordsB = {5, 3, 6, 4},
                      .drums = Drums::Drive, .lead = Lead::Saw, .bass = Bass::Syncopated, .pad = Pad::Strings, .arpeggio = false, .busy = true}},
    // Boss fights: heavy half time, then march and drive.
    {"B-17", 24000, 2, Style{.bpm = 150, .root = 40, .scale = Scale::Phrygian, .chordsA = {0, 1, 0, 1}, .chordsB = {3, 5, 6, 1},
                      .drums = Drums::HalfTime, .lead = Lead::Square, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = false, .busy = true}},
    {"B-18", 44100, 2, Style{.bpm = 144, .root = 42, .scale = Scale::HarmonicMinor, .chordsA = {0, 0, 5, 4}, .chordsB = {3, 4, 5, 4},
                      .drums = Drums::March, .lead = Lead::Saw, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    {"B-19", 44100, 2, Style{.bpm = 156, .root = 37, .scale = Scale::Minor, .chordsA = {0, 5, 6, 4}, .chordsB = {5, 6, 0, 0},
                      .drums = Drums::Drive, .lead = Lead::Square, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
    // Suspense: a trap is set.
    {"B-21", 44100, 2, Style{.bpm = 80, .root = 43, .scale = Scale::Minor, .chordsA = {0, 3, 5, 4}, .chordsB = {3, 4, 0, 0},
                      .drums = Drums::HalfTime, .lead = Lead::Flute, .bass = Bass::Halves, .pad = Pad::Strings, .arpeggio = true, .busy = false}},
    // The final fight.
    {"B-22", 44100, 2, Style{.bpm = 160, .root = 38, .scale = Scale::HarmonicMinor, .chordsA = {0, 5, 1, 4}, .chordsB = {3, 4, 5, 4},
                      .drums = Drums::March, .lead = Lead::Saw, .bass = Bass::Eighths, .pad = Pad::Strings, .arpeggio = true, .busy = true}},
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
    // One encoder for each CPU this run may use (taskset narrows it), at most 8.
    const unsigned threads = std::clamp(plat::Thread::UsableCpus(), 1u, 8u);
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
