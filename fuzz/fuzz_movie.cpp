// Movie files: any bytes are refused at open or decoded to their end, with
// pictures and sound bounded by what the file holds; played on the virtual
// clock, the player's pacing only ever moves on.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/host/VirtualClock.h"
#include "platform/movie/MovieDecoder.h"
#include "platform/movie/MoviePlayer.h"
#include "tools/lib/sound/CMovieMaker.h"

// Small clips, so that each run is quick: pictures and sound, pictures
// only, sound only (at another rate), a few pictures each.
void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    const std::string temp = std::filesystem::temp_directory_path().string() + "/";
    struct Clip {
        bool video, audio;
        uint32_t rate;
    } clips[] = {{true, true, 44100}, {true, false, 44100}, {false, true, 22050}};
    std::string error;
    for (const Clip& c : clips) {
        CMovieMaker::SOptions o;
        o.width = 32;
        o.height = 16;
        o.seconds = 0.2;
        o.video = c.video;
        o.audio = c.audio;
        o.rate = c.rate;
        std::vector<uint8_t> clip = CMovieMaker::Encode(o, temp, &error);
        if (!clip.empty())
            seeds.emplace_back(clip.begin(), clip.end());
    }
}

namespace {

// The player reads files: the bytes go through one of this process's own.
void Play(const uint8_t* data, size_t size)
{
    static const std::string path = std::filesystem::temp_directory_path().string() + "/fuzz_movie_" +
                                    std::to_string(std::random_device{}()) + ".mpg";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    plat::ScopedVirtualClock clock;
    plat::MoviePlayer player;
    std::string error;
    if (player.Open(path, plat::PixelFormat::Rgb32, &error)) {
        player.Start();
        int64_t last = 0;
        // A minute of movie time at most per run.
        for (int i = 0; i < 30000 && !player.Finished(); ++i) {
            if (const plat::MovieFrame* f = player.Poll())
                if (f->pixels == nullptr || f->pitch < f->width * 4)
                    __builtin_trap();
            const int64_t now = player.ClockMs();
            if (now < last)
                __builtin_trap();
            last = now;
            clock->Sleep(2);
        }
        player.Close();
    }
    std::filesystem::remove(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::MovieDecoder d;
    std::string error;
    if (!d.OpenMemory(data, size, plat::PixelFormat::Rgb24, 44100, &error))
        return 0;
    // Every packet read moves through the file, so this ends; the bound
    // only keeps one run short.
    for (int i = 0; i < 4000 && d.DecodeMore(); ++i) {
        for (const plat::DecodedPicture& p : d.Pictures())
            if (p.pixels.size() < static_cast<size_t>(p.pitch) * p.height)
                __builtin_trap();
        d.Pictures().clear();
        d.Sound().clear();
    }
    Play(data, size);
    return 0;
}
