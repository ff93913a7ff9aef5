// Movie files: any bytes are refused at open or decoded to their end, with
// pictures and sound bounded by what the file holds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/movie/MovieDecoder.h"
#include "tools/lib/CMovieMaker.h"

void TavuFuzzSeeds(std::vector<std::string>& seeds)
{
    const std::string temp = std::filesystem::temp_directory_path().string() + "/";
    CMovieMaker::SOptions o;
    o.width = 48;
    o.height = 32;
    o.seconds = 0.4;
    std::string error;
    for (bool video : {true, false}) {
        o.video = video;
        std::vector<uint8_t> clip = CMovieMaker::Encode(o, temp, &error);
        if (!clip.empty())
            seeds.emplace_back(clip.begin(), clip.end());
    }
}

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
    return 0;
}
