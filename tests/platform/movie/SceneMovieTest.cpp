// The scenes that play movies: the loading scene's logo and opening, the
// game-clear scene's ending and credits.
#include <filesystem>

#include "MovieFixture.h"
#include "game/CGameProc.h"
#include "game/CPGameClear.h"
#include "game/CPLoad.h"
#include "game/IShellDevices.h"
#include "game/SceneSprites.h"

namespace {

// The pictures shown, split into movies (each starts again at time 0).
std::vector<size_t> PicturesPerMovie(const std::vector<SShown>& shown)
{
    std::vector<size_t> n;
    for (const SShown& s : shown) {
        if (n.empty() || s.ptsMs == 0)
            n.push_back(0);
        ++n.back();
    }
    return n;
}

}  // namespace

class SceneMovieTest : public MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        for (const char* name : {"nalvex.mpg", "opening.mpg", "ending.mpg", "credit.mpg"})
            std::filesystem::copy_file(MovPath("short.mpg"), MovPath(name),
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

// On its 52nd step the loading scene plays the logo, then the opening, then
// asks for the title; the player skips the logo with Space and the opening
// with a click, and the loading still lasts 2000 ms from that step.
TEST_F(SceneMovieTest, LoadingPlaysLogoAndOpeningThenTheTitle)
{
    auto* load = static_cast<CPLoad*>(CPLoad::classCPLoad.CreateObject());
    ASSERT_NE(load, nullptr);
    for (int i = 0; i < CPLoad::LOAD_STEP; ++i)
        load->Act();
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    EXPECT_TRUE(shown.empty());

    Script("500 key SPACE tap\n1000 mouse left down 5 5\n1020 mouse left up 5 5");
    const uint32_t start = clock->Milliseconds();
    load->Act();
    const uint32_t elapsed = clock->Milliseconds() - start;
    const std::vector<size_t> movies = PicturesPerMovie(shown);
    ASSERT_EQ(movies.size(), 2u);
    EXPECT_LT(movies[0], 16u);
    EXPECT_LT(movies[1], 16u);
    EXPECT_GE(elapsed, CPLoad::MIN_LOAD_MS);
    EXPECT_LT(elapsed, CPLoad::MIN_LOAD_MS + 100);
    EXPECT_EQ(g_GameProc.GetNextProcess(), scene::SceneRecord("CPMainPage"));
    EXPECT_EQ(ShellDevices()->BitsPerPixel(), 16);
    delete load;
}

// Unskipped, both movies play to their ends.
TEST_F(SceneMovieTest, GameClearPlaysEndingAndCreditsThenTheRanking)
{
    auto* clear = static_cast<CPGameClear*>(CPGameClear::classCPGameClear.CreateObject());
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->Init());
    const uint32_t start = clock->Milliseconds();
    clear->Act();
    EXPECT_GE(clock->Milliseconds() - start, 4000u);
    EXPECT_EQ(PicturesPerMovie(shown), (std::vector<size_t>{50, 50}));
    // The ranking once it is part of the program; the title until then.
    SClassRecord* ranking = scene::SceneRecord("CPRanking");
    EXPECT_EQ(g_GameProc.GetNextProcess(), ranking != nullptr ? ranking : scene::SceneRecord("CPMainPage"));
    // Later steps do not play them again.
    shown.clear();
    clear->Act();
    EXPECT_TRUE(shown.empty());
    delete clear;
}
