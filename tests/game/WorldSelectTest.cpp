#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Keys.h"
#include "ShellFixture.h"
#include "display/CGMessage.h"
#include "game/CPCharacter.h"
#include "game/CPMission.h"
#include "game/CPWorldSelect.h"
#include "game/CProgressFile.h"
#include "game/GamePacks.h"
#include "platform/host/FileReplace.h"
#include "sprites/CGSprManager.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CSelectSprites.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A number the 32-bit value does not hold is damage, as letters are: it
// leaves the value as it was instead of giving its low bits.
TEST(ProgressFile, TextIsReadAsTheFirstNumberThatTheValueHolds)
{
    struct Case {
        std::string text;
        bool read;
        uint32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"526344", true, 526344},
        {" \t\r\n 771", true, 771},
        {"+12", true, 12},
        {"-1", true, 0xFFFFFFFFu},
        {"12abc 34", true, 12},
        {"4294967295", true, 0xFFFFFFFFu},
        {"-2147483648", true, 0x80000000u},
        {"4294967297", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999999", false, 0},
        {"-99999999999999999999999999", false, 0},
        {"0000000000000000000000000000000000000000007", true, 7},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {"- 5", false, 0},
        {std::string("\0"
                     "5",
                     2),
         false, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(CProgressFile::Parse(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), v), c.read)
            << '"' << c.text << '"';
        EXPECT_EQ(v, c.read ? c.value : 0xDEADBEEF) << '"' << c.text << '"';
    }
}

TEST(ProgressFile, MissingFileIsCreatedAndNothingElseIsEverOverwritten)
{
    ScratchDir dir{"progress-"};
    const std::string file = (dir.path / "Ovlt.ssv").string();
    uint32_t v = 77;
    EXPECT_EQ(CProgressFile::Load(file, v), CProgressFile::Result::Created);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(ReadText(file), "0");

    // Text that holds no number: the value stays, the file keeps its bytes.
    WriteText(file, "zz");
    v = 77;
    EXPECT_EQ(CProgressFile::Load(file, v), CProgressFile::Result::NoNumber);
    EXPECT_EQ(v, 77u);
    EXPECT_EQ(ReadText(file), "zz");

    // Many blanks before the number span several reads.
    WriteText(file, std::string(10000, ' ') + "1539");
    EXPECT_EQ(CProgressFile::Load(file, v), CProgressFile::Result::Read);
    EXPECT_EQ(v, 1539u);

    ASSERT_TRUE(CProgressFile::Save(file, 0x0303));
    EXPECT_EQ(ReadText(file), "771");
    ASSERT_TRUE(CProgressFile::Save(file, 0xFFFFFFFFu));
    EXPECT_EQ(ReadText(file), "-1");
    // A save that cannot finish keeps the old progress.
    fs::create_directory(plat::FileReplace::TempName(file));
    EXPECT_FALSE(CProgressFile::Save(file, 5));
    EXPECT_EQ(ReadText(file), "-1");

    // A folder that cannot hold the file, and a folder in the file's place:
    // the progress is 0 and nothing is written.
    const fs::path missing = dir.path / "gone" / "Ovlt.ssv";
    v = 77;
    EXPECT_EQ(CProgressFile::Load(missing.string(), v), CProgressFile::Result::Unusable);
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    const fs::path folder = dir.path / "sub";
    fs::create_directory(folder);
    v = 77;
    EXPECT_EQ(CProgressFile::Load(folder.string(), v), CProgressFile::Result::Unusable);
    EXPECT_EQ(v, 0u);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(ProgressFile, EachDifficultyHasItsByteCountedUpToTheLastChapter)
{
    struct Case {
        uint32_t progress;
        int chapter[4];  // Easy, Normal, Hard, and a difficulty outside them
    };
    const Case cases[] = {
        {0x000603, {3, 6, 0, 0}},
        {0x080808, {8, 8, 8, 0}},
        {0xFFFFFFFF, {8, 8, 8, 0}},  // "-1" in a damaged file
        {0x00FF09, {8, 8, 0, 0}},
    };
    for (const Case& c : cases)
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(CProgressFile::Chapter(c.progress, d), c.chapter[d]) << std::hex << c.progress << " at " << d;
}

class WorldSelect : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pack.Put("SPR\\EIF\\savemenu.spr", CSelectSprites::SaveMenu());
        savedPack = g_pPackFile;
        g_pPackFile = &pack;
        ASSERT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
        g_Message.ClearEvents();
        g_pGameManager->m_szPath = dir.path.string() + "/";
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        g_pPackFile = savedPack;
    }
    CPWorldSelect* Start()
    {
        g_GameProc.ChangeProcess(&CPWorldSelect::classCPWorldSelect);
        Steps(1);
        return static_cast<CPWorldSelect*>(g_GameProc.GetProcess());
    }
    int Count(int effect) const
    {
        return static_cast<int>(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), effect));
    }
    // Whether chapter c's button is on screen: its top edge differs from the
    // background beside it (the background changes only from row to row).
    bool ButtonShown(int c) const
    {
        const int x = 124 + 102 * (c % 5), y = 191 + 170 * (c / 5) - CSelectSprites::BUTTON_H / 2 + 8;
        return dev->Pixel(x, y) != dev->Pixel(8, y);
    }

    ScratchDir dir{"progress-"};
    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
};

TEST_F(WorldSelect, FileValuesGiveTheChaptersShownAndTheStageChosen)
{
    struct Case {
        const char* file;  // null: no file
        int difficulty;
        int last;           // highest chapter that can be chosen
        int16_t stage;      // the first stage of that chapter
        uint32_t progress;  // the value kept after the read
    };
    const Case cases[] = {
        {"1539", 0, 3, 6, 1539},  // 3 on Easy, 6 on Normal, 0 on Hard
        {"1539", 1, 6, 12, 1539},     {"1539", 2, 0, 0, 1539},       {"7", 0, 7, 19, 7},
        {"526344", 1, 8, 22, 526344}, {"-1", 1, 8, 22, 0xFFFFFFFFu},  // damaged: shown as all, kept as it is
        {"text", 1, 4, 8, 0x0404},                                    // no number: the value before the read
        {nullptr, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(no file)") + " at " + std::to_string(c.difficulty));
        const fs::path file = dir.path / "Ovlt.ssv";
        fs::remove(file);
        if (c.file != nullptr)
            WriteText(file, c.file);
        g_pMissionCfg->m_dwProgress = 0x0404;
        g_pGameManager->m_nDifficulty = static_cast<int16_t>(c.difficulty);
        dev->m_Effects.clear();

        CPWorldSelect* w = Start();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(dev->m_Music.back(), "Bgm\\b-3.mp3");
        EXPECT_EQ(g_pMissionCfg->m_dwProgress, c.progress);
        EXPECT_EQ(g_pMissionCfg->m_nChapter, c.last);
        EXPECT_EQ(ReadText(file), c.file ? c.file : "0");
        Steps(1);
        for (int ch = 0; ch < CPWorldSelect::CHAPTERS; ++ch)
            EXPECT_EQ(ButtonShown(ch), ch <= c.last) << "chapter " << ch;

        // Left at the first chapter refuses; right runs up to the last one.
        PostKey(SCAN_LEFT);
        for (int i = 0; i < 10; ++i)
            PostKey(SCAN_RIGHT);
        Steps(1);
        EXPECT_EQ(w->m_nSelect, c.last);
        EXPECT_EQ(Count(48), c.last);
        EXPECT_EQ(Count(51), 1 + 10 - c.last);
        for (int ch = 0; ch <= c.last; ++ch)
            EXPECT_EQ(w->m_Button[ch].m_nFrame, ch == c.last ? 1 : 0);

        PostKey(SCAN_ENTER);
        for (int i = 0; i < 200 && g_GameProc.GetNextProcess() == nullptr; ++i)
            Steps(1);
        EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
        EXPECT_EQ(g_pMissionCfg->m_nStage, c.stage);
        EXPECT_EQ(Count(22), 2);
        EXPECT_EQ(Count(26), 1);
        g_GameProc.ReleaseProcess();
    }
}

TEST_F(WorldSelect, ConfirmationRunsItsPicturesInTurnAndOnlyTheChoiceTakesInput)
{
    WriteText(dir.path / "Ovlt.ssv", "526344");
    CPWorldSelect* w = Start();
    PostKey(SCAN_RIGHT);
    PostKey(SCAN_ENTER);
    Steps(1);
    ASSERT_EQ(w->m_nState, CPWorldSelect::ST_CURSOR);
    EXPECT_EQ(w->m_Cursor.m_nSeq, 0);
    // The cursor passes its last frame, then is held CURSOR_HOLD steps.
    const int cursorSteps = CSelectSprites::CURSOR_FRAMES + CPWorldSelect::CURSOR_HOLD;
    Steps(cursorSteps - 1);
    EXPECT_EQ(w->m_nState, CPWorldSelect::ST_CURSOR);
    EXPECT_EQ(w->m_Cursor.m_nFrame, CSelectSprites::CURSOR_FRAMES - 1);
    PostKey(SCAN_LEFT);  // ignored from here on
    PostKey(SCAN_ESCAPE);
    Steps(1);
    EXPECT_EQ(w->m_nState, CPWorldSelect::ST_CURSOR_CONFIRM);
    EXPECT_EQ(w->m_Cursor.m_nSeq, 1);
    for (int i = 0; i < 200 && w->m_nState != CPWorldSelect::ST_CONFIRM; ++i)
        Steps(1);
    EXPECT_EQ(w->m_nState, CPWorldSelect::ST_CONFIRM);
    for (int i = 0; i < 200 && g_GameProc.GetNextProcess() == nullptr; ++i)
        Steps(1);
    EXPECT_EQ(w->m_nSelect, 1);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 2);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMission::classCPMission);
}

TEST_F(WorldSelect, EscapeLeadsBackWhileChoosing)
{
    CPWorldSelect* w = Start();
    ASSERT_NE(w, nullptr);
    PostKey(SCAN_ESCAPE);
    for (int i = 0; i < 50 && g_GameProc.GetNextProcess() == nullptr; ++i)
        Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPCharacter::classCPCharacter);
    EXPECT_EQ(g_pMissionCfg->m_nStage, 0);
}

}  // namespace
