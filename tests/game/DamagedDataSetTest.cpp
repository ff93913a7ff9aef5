// The real program on a data set of our own that was damaged afterwards, as
// a player meets it: a pack cut short, missing or not a pack says so in one
// line and one box naming the file and the command that makes the data set,
// and the program ends with 1; a damaged sprite file, stage map, movie,
// music track or sound effect met later gives its one box, and the run does
// not end as a success.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/image/PngFile.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

const std::string kDamagedRunGame = std::string(TAVU_BIN_DIR) + "/Tavu";
const std::string kDamagedRunTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

std::string ReadWholeFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// How often what stands in text.
int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

struct SDamagedRun {
    int code = -1;
    std::string log;    // standard error and output
    std::string boxes;  // the box log
    int boxCount = 0;
};

class DamagedDataSet : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kDamagedRunGame) || !fs::exists(kDamagedRunTool))
            return;
        s_scratch = new ScratchDir("damaged-data-");
        // Enough for the start: the sprite sets, the front-end scenes and the
        // effects (no music tracks, no movies).
        const std::string cmd = "'" + kDamagedRunTool + "' data '" + (s_scratch->path / "good").string() +
                                "' --only sprites,scenes,effects > '" + (s_scratch->path / "data.log").string() +
                                "' 2>&1";
        s_made = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_scratch;
        s_scratch = nullptr;
    }
    void SetUp() override
    {
        if (!fs::exists(kDamagedRunGame) || !fs::exists(kDamagedRunTool))
            GTEST_SKIP() << "Tavu or tavu-tool is not built";
        ASSERT_TRUE(s_made) << ReadWholeFile(s_scratch->path / "data.log");
    }
    // A fresh copy of the good data set, to damage.
    static fs::path Copy(const std::string& name)
    {
        const fs::path to = s_scratch->path / name;
        fs::remove_all(to);
        fs::copy(s_scratch->path / "good", to, fs::copy_options::recursive);
        return to;
    }
    // The game headless on the folder, boxes answered as given (NO ends the
    // program at a question), at most steps logic steps on the virtual clock.
    static SDamagedRun RunGame(const fs::path& folder, const char* answer, int steps, const std::string& env = "")
    {
        const fs::path run = folder / "run", boxes = folder / "boxes.log", log = folder / "game.log";
        fs::create_directories(run);
        fs::remove(boxes);
        const std::string cmd = "env -u TAVU_INPUT -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + run.string() +
                                "' TAVU_PLATFORM=headless TAVU_MSGBOX=" + answer + " TAVU_MSGBOX_LOG='" +
                                boxes.string() + "' TAVU_VIRTUAL_CLOCK=40 TAVU_MAX_STEPS=" + std::to_string(steps) +
                                " " + env + " '" + kDamagedRunGame + "' '" + folder.string() + "' > '" + log.string() +
                                "' 2>&1";
        SDamagedRun r;
        r.code = ExitCodeOf(std::system(cmd.c_str()));
        r.log = ReadWholeFile(log);
        r.boxes = ReadWholeFile(boxes);
        r.boxCount = Occurrences(r.boxes, "[answer");
        return r;
    }
    static int Tool(const std::string& args)
    {
        return std::system(("'" + kDamagedRunTool + "' " + args + " > /dev/null 2>&1").c_str());
    }
    // How many boxes carry the caption.
    static int BoxesNamed(const SDamagedRun& r, const std::string& caption)
    {
        return Occurrences(r.boxes, "[" + caption + "]");
    }

    static ScratchDir* s_scratch;
    static bool s_made;
};
ScratchDir* DamagedDataSet::s_scratch = nullptr;
bool DamagedDataSet::s_made = false;

TEST_F(DamagedDataSet, APackThatCannotBeUsedIsSaidOnceAndEndsWithOne)
{
    struct Case {
        const char* name;
        const char* pack;  // under res/
        int cutTo;         // bytes kept; -1: the file removed, -2: text in its place
        const char* why;
    } cases[] = {
        {"cut main", "Tavu.pk2", 3000000, "res/Tavu.pk2 is damaged"},
        {"cut music", "music.pk2", 1000, "res/music.pk2 is damaged"},
        {"missing music", "music.pk2", -1, "holds no readable res/music.pk2"},
        {"main of text", "Tavu.pk2", -2, "res/Tavu.pk2 cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Copy(std::string("case-") + c.pack + std::to_string(c.cutTo));
        const fs::path pack = folder / "res" / c.pack;
        if (c.cutTo == -1)
            fs::remove(pack);
        else if (c.cutTo == -2)
            std::ofstream(pack, std::ios::binary | std::ios::trunc) << "not a pack\n";
        else
            fs::resize_file(pack, static_cast<std::uintmax_t>(c.cutTo));
        const SDamagedRun r = RunGame(folder, "no", 400);
        EXPECT_EQ(r.code, 1) << r.log;
        EXPECT_EQ(r.boxCount, 1) << r.boxes;
        const std::string make = "tavu-tool data " + folder.string();
        EXPECT_NE(r.boxes.find(c.why), std::string::npos) << r.boxes;
        EXPECT_NE(r.boxes.find(make), std::string::npos) << r.boxes;
        EXPECT_NE(r.log.find("Tavu: "), std::string::npos);
        EXPECT_NE(r.log.find(c.why), std::string::npos) << r.log;
        EXPECT_NE(r.log.find("make the data set with: "), std::string::npos) << r.log;
        EXPECT_EQ(r.log.find("Tavu: scene "), std::string::npos) << r.log;  // no scene started
    }
}

TEST_F(DamagedDataSet, ADamagedHeroSetGivesOneBoxAndTheRunFails)
{
    const fs::path folder = Copy("hero");
    const fs::path x = folder / "x";
    const std::string pack = "'" + (folder / "res" / "Tavu.pk2").string() + "'";
    ASSERT_EQ(Tool("pack extract " + pack + " 'Spr\\Player\\Brask.spr' '" + x.string() + "'"), 0);
    const fs::path spr = x / "Brask.spr";
    fs::resize_file(spr, fs::file_size(spr) / 2);
    ASSERT_EQ(Tool("pack add " + pack + " '" + spr.string() + "' 'Spr\\Player\\Brask.spr'"), 0);

    // YES to every question: the missing music does not end the run.
    const SDamagedRun r = RunGame(folder, "yes", 120);
    EXPECT_NE(r.log.find("Tavu: scene CPMainPage"), std::string::npos) << r.log;  // the sets were loaded
    EXPECT_EQ(BoxesNamed(r, "Spr\\Player\\Brask.spr"), 1) << r.boxes;
    EXPECT_NE(r.boxes.find("파일읽기 실패! 파일이 손상 된듯하다."), std::string::npos) << r.boxes;
    EXPECT_EQ(r.code, 1) << r.log;
    EXPECT_NE(r.log.find("Tavu: ends with exit code 1: the run reported a failure"), std::string::npos) << r.log;
}

// The whole data set (the shared one of the build tree when CTest names it,
// else one of the suite's own): a run that meets no damage ends with 0, so
// the exit code of a damaged one says what the damage did.
class DamagedStageData : public DamagedDataSet {
protected:
    static void SetUpTestSuite()
    {
        if (!fs::exists(kDamagedRunGame) || !fs::exists(kDamagedRunTool))
            return;
        s_stageScratch = new ScratchDir("damaged-stage-");
        if (const char* shared = std::getenv("TAVU_TEST_DATA"); shared != nullptr && *shared != '\0') {
            s_whole = shared;
            s_wholeMade = fs::exists(s_whole / "res" / "Tavu.pk2");
            return;
        }
        s_whole = s_stageScratch->path / "whole";
        const std::string cmd = "'" + kDamagedRunTool + "' data '" + s_whole.string() + "' > /dev/null 2>&1";
        s_wholeMade = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_stageScratch;
        s_stageScratch = nullptr;
    }
    void SetUp() override
    {
        if (!fs::exists(kDamagedRunGame) || !fs::exists(kDamagedRunTool))
            GTEST_SKIP() << "Tavu or tavu-tool is not built";
        ASSERT_TRUE(s_wholeMade) << "no data set in " << s_whole;
    }
    // A program folder of its own on the whole data set: the packs linked
    // (ownMain, ownMusic: a copy of that pack, to damage), every other file
    // copied.
    static fs::path Folder(const std::string& name, bool ownMain, bool ownMusic = false)
    {
        const fs::path to = s_stageScratch->path / name;
        fs::remove_all(to);
        fs::create_directories(to);
        for (const auto& e : fs::recursive_directory_iterator(s_whole)) {
            const fs::path rel = fs::relative(e.path(), s_whole);
            if (e.is_directory())
                fs::create_directories(to / rel);
            else if (rel.extension() == ".pk2" && !(ownMain && rel.filename() == "Tavu.pk2") &&
                     !(ownMusic && rel.filename() == "music.pk2"))
                fs::create_symlink(e.path(), to / rel);
            else if (rel.filename() != ".made-by")
                fs::copy_file(e.path(), to / rel);
        }
        return to;
    }

    static ScratchDir* s_stageScratch;
    static fs::path s_whole;
    static bool s_wholeMade;
};
ScratchDir* DamagedStageData::s_stageScratch = nullptr;
fs::path DamagedStageData::s_whole;
bool DamagedStageData::s_wholeMade = false;

// A movie of no bytes shows the player's box; the game goes on to the title,
// and the run ends with 1 (one that plays its movies ends with 0).
TEST_F(DamagedStageData, AMovieThatIsNoMovieEndsTheRunWithOne)
{
    const fs::path folder = Folder("movie", false);
    const SDamagedRun good = RunGame(folder, "no", 400, "TAVU_END_AFTER=CPLoad");
    EXPECT_EQ(good.code, 0) << good.log;
    EXPECT_EQ(good.boxCount, 0) << good.boxes;

    fs::resize_file(folder / "mov" / "nalvex.mpg", 0);
    const SDamagedRun r = RunGame(folder, "no", 400, "TAVU_END_AFTER=CPLoad");
    EXPECT_EQ(BoxesNamed(r, "PlayWnd Sample"), 1) << r.boxes;
    EXPECT_NE(r.log.find("Tavu: movie opening.mpg"), std::string::npos) << r.log;  // the game went on
    EXPECT_EQ(r.code, 1) << r.log;
    EXPECT_NE(r.log.find("Tavu: ends with exit code 1: the run reported a failure"), std::string::npos) << r.log;
}

// Stage 0's main map cut to 30 % and its first area map of no bytes: one box
// for each file, naming it and the reason, though the stage is entered twice;
// the stage plays without its street and the frames do not trail.
TEST_F(DamagedStageData, ADamagedMapGivesOneBoxPerFileAndTheFramesDoNotTrail)
{
    const fs::path folder = Folder("map", true);
    const fs::path x = folder / "x";
    const std::string pack = "'" + (folder / "res" / "Tavu.pk2").string() + "'";
    const char* const mainMap = "map\\Norrmal-One1-1.syl";
    const char* const areaMap = "map\\Norrmal-One1-2.syl";
    ASSERT_EQ(Tool("pack extract " + pack + " '" + mainMap + "' '" + x.string() + "'"), 0);
    const fs::path cut = x / "Norrmal-One1-1.syl", empty = x / "Norrmal-One1-2.syl";
    fs::resize_file(cut, fs::file_size(cut) * 3 / 10);
    std::ofstream(empty, std::ios::binary | std::ios::trunc).close();
    ASSERT_EQ(Tool("pack add " + pack + " '" + cut.string() + "' '" + mainMap + "'"), 0);
    ASSERT_EQ(Tool("pack add " + pack + " '" + empty.string() + "' '" + areaMap + "'"), 0);

    // Stage 0 from the title; after its dialogue the hero walks right and
    // down, and a frame is captured; then back to the title and in again.
    const fs::path input = folder / "input.txt", caps = folder / "caps";
    fs::create_directories(caps);
    std::ofstream(input) << "@100 key RETURN tap\n@420 key RIGHT down\n@470 key RIGHT up\n@475 key DOWN down\n"
                            "@500 key DOWN up\n@505 capture\n@600 key ESCAPE tap\n@640 key DOWN tap\n"
                            "@660 key RETURN tap\n@800 key RETURN tap\n";
    const SDamagedRun r = RunGame(
        folder, "yes", 900, "TAVU_STAGE=0 TAVU_INPUT='" + input.string() + "' TAVU_CAPTURE='" + caps.string() + "'");
    EXPECT_EQ(Occurrences(r.log, "Tavu: stage 0 at step"), 2) << r.log;
    EXPECT_EQ(BoxesNamed(r, mainMap), 1) << r.boxes;
    EXPECT_EQ(BoxesNamed(r, areaMap), 1) << r.boxes;
    EXPECT_EQ(r.boxCount, 2) << r.boxes;
    EXPECT_NE(r.boxes.find("파일읽기 실패! 파일이 손상 된듯하다. (tile data runs past the end of the file)"),
              std::string::npos)
        << r.boxes;
    EXPECT_NE(r.boxes.find("파일읽기 실패! 파일이 손상 된듯하다. (the file is shorter than its header)"),
              std::string::npos)
        << r.boxes;
    EXPECT_EQ(r.code, 1) << r.log;

    // Below the status panel only the hero is on the black frame: a trail of
    // every place he passed would cover several times his picture.
    std::vector<fs::path> frames;
    for (const auto& e : fs::directory_iterator(caps))
        frames.push_back(e.path());
    ASSERT_EQ(frames.size(), 1u);
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(plat::PngFile::ReadRgb(frames[0].string(), w, h, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    int lit = 0;
    for (int y = 80; y < h; ++y)
        for (int px = 0; px < w; ++px) {
            const uint8_t* p = &rgb[(static_cast<std::size_t>(y) * w + px) * 3];
            lit += (p[0] | p[1] | p[2]) != 0;
        }
    EXPECT_GT(lit, 500);    // the hero is there
    EXPECT_LT(lit, 10000);  // and only once
}

// The title's music replaced by a damaged copy (its first frames, then
// random bytes, 300,000 in all) and four effects of the title damaged: cut,
// of no bytes, with a flipped bit in the tag, and cut inside the header.  The
// track gives its box while the title plays on, each effect its own when
// first asked for (the menu tick twice, the title twice), and nothing more;
// the game goes on to the hero choice, and the run ends with 1.
TEST_F(DamagedStageData, DamagedMusicAndEffectsGiveOneBoxPerFile)
{
    const fs::path folder = Folder("sound", true, true);
    const fs::path x = folder / "x";
    const std::string main = "'" + (folder / "res" / "Tavu.pk2").string() + "'";
    const std::string music = "'" + (folder / "res" / "music.pk2").string() + "'";
    const char* const track = "Bgm\\b-1.mp3";
    ASSERT_EQ(Tool("pack extract " + music + " '" + track + "' '" + x.string() + "'"), 0);
    std::string bytes = ReadWholeFile(x / "b-1.mp3").substr(0, 4 * 418);
    std::mt19937 rng(14);
    while (bytes.size() < 300000)
        bytes += static_cast<char>(rng());
    std::ofstream(x / "b-1.mp3", std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(Tool("pack add " + music + " '" + (x / "b-1.mp3").string() + "' '" + track + "'"), 0);

    struct Effect {
        const char* name;
        std::uintmax_t keep;  // bytes kept, when no bit is flipped
        long flip;            // the byte with a flipped bit, or -1
        const char* why;
    } effects[] = {
        {"E-003", 3000, -1, "the sound runs past the end of the file"},
        {"E-002", 0, -1, "the file is shorter than its header"},
        {"ETC-2", 0, 1, "the file does not start with the sound-effect tag"},
        {"ETC-1", 20, -1, "the file is shorter than its header"},
    };
    for (const Effect& e : effects) {
        const std::string path = std::string("Effect\\") + e.name + ".sss";
        ASSERT_EQ(Tool("pack extract " + main + " '" + path + "' '" + x.string() + "'"), 0) << path;
        const fs::path file = x / (std::string(e.name) + ".sss");
        if (e.flip >= 0) {
            std::string b = ReadWholeFile(file);
            b[static_cast<size_t>(e.flip)] ^= 0x10;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << b;
        } else {
            fs::resize_file(file, e.keep);
        }
        ASSERT_EQ(Tool("pack add " + main + " '" + file.string() + "' '" + path + "'"), 0) << path;
    }

    // The title from about step 55: the menu moved down and up (the tick
    // twice), then its first item; at the hero choice Esc, back to the title
    // and its music.
    const fs::path input = folder / "input.txt";
    std::ofstream(input) << "@250 key DOWN tap\n@260 key UP tap\n@300 key RETURN tap\n@380 key ESCAPE tap\n";
    const SDamagedRun r = RunGame(folder, "no", 450, "TAVU_INPUT='" + input.string() + "'");
    EXPECT_EQ(Occurrences(r.log, "Tavu: scene CPMainPage"), 2) << r.log;
    EXPECT_NE(r.log.find("Tavu: scene CPCharacter"), std::string::npos) << r.log;
    EXPECT_EQ(BoxesNamed(r, track), 1) << r.boxes;
    const std::size_t trackBox = r.boxes.find(std::string("[") + track + "]");
    EXPECT_EQ(r.boxes.find("파일읽기 실패! 파일이 손상 된듯하다. (", trackBox), trackBox + std::strlen(track) + 3)
        << r.boxes;
    for (const Effect& e : effects) {
        const std::string path = std::string("Effect\\") + e.name + ".sss";
        EXPECT_EQ(BoxesNamed(r, path), 1) << path << "\n" << r.boxes;
        EXPECT_NE(r.boxes.find("[" + path + "]\n파일읽기 실패! 파일이 손상 된듯하다. (" + e.why + ")"),
                  std::string::npos)
            << r.boxes;
    }
    EXPECT_EQ(r.boxCount, 5) << r.boxes;
    EXPECT_EQ(r.code, 1) << r.log;
    EXPECT_NE(r.log.find("Tavu: ends with exit code 1: the run reported a failure"), std::string::npos) << r.log;
}

}  // namespace
