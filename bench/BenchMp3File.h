#pragma once
// The benchmarks' music file: 5 minutes of 128 kbit/s joint stereo made with
// sox and lame, kept in the temporary folder between runs.  Empty when the
// tools are missing.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string MakeBenchMp3File()
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tavu-bench-5min-128k.mp3";
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 4000000)
        return path.string();
    const std::filesystem::path wav = std::filesystem::temp_directory_path() / "tavu-bench-5min.wav";
    const std::string cmd = "sox -n -r 44100 -c 2 -b 16 '" + wav.string() +
                            "' synth 300 sine 110:1760 pinknoise tremolo 3 40 gain -6 >/dev/null 2>&1 && "
                            "lame --quiet -t -m j -b 128 '" +
                            wav.string() + "' '" + path.string() + "'";
    const int rc = std::system(cmd.c_str());
    std::filesystem::remove(wav, ec);
    return rc == 0 ? path.string() : std::string();
}
