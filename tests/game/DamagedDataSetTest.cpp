// The real program on a data set of our own that was damaged afterwards, as
// a player meets it: a pack cut short, missing or not a pack says so in one
// line and one box naming the file and the command that makes the data set,
// and the program ends with 1; a damaged sprite file met later gives its one
// box, and the run does not end as a success.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
    static SDamagedRun RunGame(const fs::path& folder, const char* answer, int steps)
    {
        const fs::path run = folder / "run", boxes = folder / "boxes.log", log = folder / "game.log";
        fs::create_directories(run);
        fs::remove(boxes);
        const std::string cmd = "env -u TAVU_INPUT -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + run.string() +
                                "' TAVU_PLATFORM=headless TAVU_MSGBOX=" + answer + " TAVU_MSGBOX_LOG='" +
                                boxes.string() + "' TAVU_VIRTUAL_CLOCK=40 TAVU_MAX_STEPS=" + std::to_string(steps) +
                                " '" + kDamagedRunGame + "' '" + folder.string() + "' > '" + log.string() + "' 2>&1";
        SDamagedRun r;
        r.code = ExitCodeOf(std::system(cmd.c_str()));
        r.log = ReadWholeFile(log);
        r.boxes = ReadWholeFile(boxes);
        for (std::size_t at = r.boxes.find("[answer"); at != std::string::npos; at = r.boxes.find("[answer", at + 1))
            ++r.boxCount;
        return r;
    }
    static int Tool(const std::string& args)
    {
        return std::system(("'" + kDamagedRunTool + "' " + args + " > /dev/null 2>&1").c_str());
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
    int named = 0;
    for (std::size_t at = r.boxes.find("[Spr\\Player\\Brask.spr]"); at != std::string::npos;
         at = r.boxes.find("[Spr\\Player\\Brask.spr]", at + 1))
        ++named;
    EXPECT_EQ(named, 1) << r.boxes;
    EXPECT_NE(r.boxes.find("파일읽기 실패! 파일이 손상 된듯하다."), std::string::npos) << r.boxes;
    EXPECT_EQ(r.code, 1) << r.log;
    EXPECT_NE(r.log.find("Tavu: ends with exit code 1: the run reported a failure"), std::string::npos) << r.log;
}

}  // namespace
