// What a player hears in a fight: the real program, headless on the virtual
// clock, on a freshly generated data set, plays stage 0 with a hero who
// walks and strikes, twice -- once with the effects switched off in the
// options (the music alone), once with the music off (the effects alone) --
// and records the mix (TAVU_AUDIO_RECORD).  Of the 50 ms slices in which
// an effect sounds, the loudest quarter is at least half as loud again as
// the music and the median slice at least 0.8 of it (the old tones and
// noise bursts: 0.78 and 0.56); over the whole fight the effects come to
// at least half the music's level (they came to 0.3 of it).  And they are
// not soft beeps: a quarter of their energy and more lies above 1.5 kHz,
// where the cracks, hisses and rings of blows, blades and pick-ups are
// (the old ones: 3 %).  Neither run, nor a two-minute fight with both on,
// has a sample at full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ScratchDir.h"
#include "tests/support/Spectrum.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMixRate = 44100;
constexpr int kFightStart = 540;  // the step from which the hero fights
constexpr int kSteps = 2700;
constexpr double kListen = 60.0;  // seconds of it, up to the end of the run

// The options: down to the effects (row 2) or music (row 1) switch, right
// (off), down to the last row and out; then the first title item starts
// stage 0 (TAVU_STAGE); Space through the opening; then the hero walks at
// the thugs and strikes, again and again.
std::string Script(int row)
{
    std::string s = "@100 key DOWN tap\n@110 key DOWN tap\n@120 key RETURN tap\n";
    int at = 220;
    for (int r = 0; r < 5; ++r, at += 10) {
        s += "@" + std::to_string(at) + " key DOWN tap\n";
        if (r + 1 == row)
            s += "@" + std::to_string(at + 5) + " key RIGHT tap\n";
    }
    s += "@300 key RETURN tap\n@400 key RETURN tap\n";
    for (int k = 500; k <= 600; k += 20)
        s += "@" + std::to_string(k) + " key SPACE tap\n";
    s += "@700 key RIGHT down\n@712 key RIGHT up\n";
    for (int k = 714; k <= 734; k += 5)
        s += "@" + std::to_string(k) + " key SLASH tap\n";
    s += "@740 key LEFT down\n@746 key LEFT up\n";
    for (int k = 748; k <= 758; k += 5)
        s += "@" + std::to_string(k) + " key SLASH tap\n";
    s += "loop @700 @764\n";
    return s;
}

// The mono mix of the recording's last `seconds` (full scale -1..1).
std::vector<double> LastSeconds(const fs::path& wav, double seconds)
{
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> mono;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF")
        return mono;
    const size_t frames = (bytes.size() - 44) / 4;
    const size_t want = std::min(frames, static_cast<size_t>(seconds * kMixRate));
    for (size_t f = frames - want; f < frames; ++f) {
        const char* p = bytes.data() + 44 + 4 * f;
        const int l = static_cast<int16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
        const int r = static_cast<int16_t>(static_cast<uint8_t>(p[2]) | static_cast<uint8_t>(p[3]) << 8);
        mono.push_back((l + r) / 65536.0);
    }
    return mono;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// The recording's samples, both channels.
std::vector<int16_t> Samples(const fs::path& wav)
{
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        s.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
    return s;
}

int AtFullScale(const std::vector<int16_t>& samples)
{
    return static_cast<int>(
        std::count_if(samples.begin(), samples.end(), [](int16_t v) { return v >= 32767 || v <= -32767; }));
}

// The level (RMS, full scale 1) of the loudest 12 ms of the mono mix above
// 17 kHz, where no sound of the game has anything: the effects are made at
// 22.05 kHz and the tracks' encoding stops below it.  A clipped sum spreads
// its corners over the whole band and shows there.
double LoudestAbove17kHz(const std::vector<int16_t>& stereo)
{
    constexpr size_t n = 512;
    double w2 = 0;
    std::vector<double> window(n);
    for (size_t i = 0; i < n; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / n);
        w2 += window[i] * window[i];
    }
    double worst = 0;
    for (size_t s = 0; 2 * (s + n) <= stereo.size(); s += n / 2) {
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i)
            a[i] = window[i] * (stereo[2 * (s + i)] + stereo[2 * (s + i) + 1]) / 65536.0;
        spectrum::Fft(a);
        double e = 0;
        for (size_t k = n * 17000 / kMixRate; k < n / 2; ++k)
            e += std::norm(a[k]);
        worst = std::max(worst, std::sqrt(2 * e / n / w2));
    }
    return worst;
}

// The data set in dir / "data": the build tree's shared one when CTest names
// it, else one made here.
void PutDataSet(const ScratchDir& dir)
{
    const std::string bin = TAVU_BIN_DIR;
    const fs::path data = dir / "data";
    if (const char* shared = std::getenv("TAVU_TEST_DATA"); shared != nullptr && *shared != '\0') {
        // The build tree's data set, put in place as the end-to-end scripts
        // put it: its packs linked (the game only reads them), the rest
        // copied, as the program may write beside them.
        ASSERT_TRUE(fs::exists(fs::path(shared) / "res" / "Tavu.pk2")) << shared;
        const std::string link = ". " + Quote(std::string(TAVU_SOURCE_DIR) + "/tests/support/data_set.sh") +
                                 " && link_data_set " + Quote(shared) + " " + Quote(data.string());
        ASSERT_EQ(std::system(link.c_str()), 0) << link;
    } else {
        const std::string make = Quote(bin + "/tavu-tool") +
                                 " data --only sprites,maps,params,patterns,scripts,scenes,"
                                 "ranking,select,events,effects,music " +
                                 Quote(data.string()) + " >" + Quote((dir / "data.log").string()) + " 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
}

// The real program plays the fight of Script(row) for `steps` logic steps
// and records the mix to dir / NAME.wav.
void RecordFight(const ScratchDir& dir, const std::string& name, int row, int steps)
{
    const std::string bin = TAVU_BIN_DIR;
    const fs::path input = dir / (name + ".txt");
    std::ofstream(input) << Script(row);
    const fs::path wav = dir / (name + ".wav");
    const std::string cmd = "XDG_RUNTIME_DIR=" + Quote(dir.str()) + " TAVU_PLATFORM=headless TAVU_MSGBOX=no" +
                            " TAVU_STAGE=0 TAVU_SEED=1 TAVU_VIRTUAL_CLOCK=40 TAVU_MAX_STEPS=" + std::to_string(steps) +
                            " TAVU_INPUT=" + Quote(input.string()) + " TAVU_AUDIO_RECORD=" + Quote(wav.string()) + " " +
                            Quote(bin + "/Tavu") + " " + Quote((dir / "data").string()) + " >" +
                            Quote((dir / (name + ".log")).string()) + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

bool ProgramsBuilt()
{
    const std::string bin = TAVU_BIN_DIR;
    return fs::exists(bin + "/Tavu") && fs::exists(bin + "/tavu-tool");
}

}  // namespace

TEST(FightSound, EffectsSitAboveTheMusicAndAreNotBeeps)
{
    if (!ProgramsBuilt())
        GTEST_SKIP() << "Tavu and tavu-tool are not built";
    ScratchDir dir("tavu-fight-sound-");
    ASSERT_NO_FATAL_FAILURE(PutDataSet(dir));
    std::vector<double> alone[2];  // 0: the music alone, 1: the effects alone
    for (int run = 0; run < 2; ++run) {
        const std::string name = "mix" + std::to_string(run);
        ASSERT_NO_FATAL_FAILURE(RecordFight(dir, name, run == 0 ? 2 : 1, kSteps));
        alone[run] = LastSeconds(dir / (name + ".wav"), kListen);
        ASSERT_EQ(alone[run].size(), static_cast<size_t>(kListen * kMixRate)) << name;
        EXPECT_EQ(AtFullScale(Samples(dir / (name + ".wav"))), 0)
            << (run == 0 ? "the music alone" : "the effects alone");
    }
    const std::vector<double>& music = alone[0];
    const std::vector<double>& effects = alone[1];
    const double musicRms = spectrum::Rms(music), effectsRms = spectrum::Rms(effects);
    // The 50 ms slices in which an effect sounds, and their level.
    const size_t slice = kMixRate / 20;
    std::vector<double> sounding;
    for (size_t s = 0; s + slice <= effects.size(); s += slice) {
        const double r = spectrum::Rms(effects, s, s + slice);
        if (r > 0.02)
            sounding.push_back(r);
    }
    ASSERT_GT(sounding.size(), 60u) << "hardly any effect sounded in a minute of fighting";
    std::sort(sounding.begin(), sounding.end());
    const double typical = sounding[sounding.size() / 2], loud = sounding[sounding.size() * 3 / 4];
    const double high = spectrum::ShareIn(effects, kMixRate, 1500, kMixRate / 2.0, 4096);
    std::printf(
        "music alone RMS %.3f; effects alone RMS %.3f over the fight, %.3f in a typical sounding 50 ms "
        "and %.3f in the loudest quarter (%zu of %zu slices); effects' energy above 1.5 kHz %.2f, music's %.2f\n",
        musicRms, effectsRms, typical, loud, sounding.size(), effects.size() / slice, high,
        spectrum::ShareIn(music, kMixRate, 1500, kMixRate / 2.0, 4096));
    EXPECT_GT(musicRms, 0.05) << "no music";
    EXPECT_GE(loud, 1.5 * musicRms) << "the effects are lost under the music";
    EXPECT_GE(typical, 0.8 * musicRms);
    EXPECT_GE(effectsRms, 0.5 * musicRms);
    EXPECT_GE(high, 0.25) << "the effects are dull beeps";
}

// Two minutes of the fight at the default levels (music and effects on, both
// at full volume), blow after blow with the thugs crying out and the music
// under it all: no sample reaches full scale, and no clipped corners spread
// over the band (the clipped sum came to 5,477 samples at full scale, a
// level of 0.026 above 17 kHz at the blows, where the music alone has
// 0.003).
TEST(FightSound, ATwoMinuteFightAtTheDefaultLevelsNeverClips)
{
    if (!ProgramsBuilt())
        GTEST_SKIP() << "Tavu and tavu-tool are not built";
    ScratchDir dir("tavu-fight-levels-");
    ASSERT_NO_FATAL_FAILURE(PutDataSet(dir));
    ASSERT_NO_FATAL_FAILURE(RecordFight(dir, "fight", 0, kFightStart + 120 * 25));
    const std::vector<int16_t> mix = Samples(dir / "fight.wav");
    ASSERT_GE(mix.size(), static_cast<size_t>(2 * 120 * kMixRate));
    const double high = LoudestAbove17kHz(mix);
    std::printf("%d samples at full scale; loudest 12 ms above 17 kHz at %.4f\n", AtFullScale(mix), high);
    EXPECT_EQ(AtFullScale(mix), 0);
    EXPECT_LT(high, 0.012) << "clipped corners";
}
