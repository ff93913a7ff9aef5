/*
 * Checks the ranking table end to end: the 16-byte record format, how CRankingFile reads short
 * files and replaces the file on save, the digit helpers the ranking scene draws with, and the
 * game-over and ranking scenes run step by step on the shell fixture. The Ranking fixture puts
 * both scene sprite sets into an in-memory pack and swaps it in for the global pack. It also
 * points the game folder at a scratch folder, so ranking.Dat lives there. Tests post keys, call
 * Steps, then compare scene fields, saved bytes and screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "ShellFixture.h"
#include "display/CGMessage.h"
#include "entities/EntityTypes.h"
#include "game/CPGameOver.h"
#include "game/CPMainPage.h"
#include "game/CPRanking.h"
#include "game/CRankingFile.h"
#include "game/GamePacks.h"
#include "game/SceneSprites.h"
#include "platform/host/FileReplace.h"
#include "platform/window/ScanCodes.h"
#include "sprites/CGSprManager.h"
#include "sprites/SprTypes.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/pack/CBytesFileManager.h"
#include "tools/lib/sprites/CRankingSprites.h"

namespace fs = std::filesystem;

namespace {

// Default keys: player 1 on the keypad with . and /, player 2 on G J Y H Z X.
constexpr int P1_LEFT = 75, P1_RIGHT = 77, P1_UP = 72, P1_DOWN = 80, P1_B = 53;
// Only the keys these tests press are named; they are the scan codes of the default key tables
// checked in SettingsTest.
constexpr int P2_UP = 21, P2_RIGHT = 36, P2_DOWN = 35, P2_B = 45;

// Arguments come score first, but the braces follow the record's field order: slot, three letter
// codes, score, stage, hero, which is also the byte order the encoding test expects.
SRankRecord Rec(int32_t score, uint16_t a = 0, uint16_t b = 0, uint16_t c = 0, uint16_t stage = 0, uint16_t hero = 0,
                uint16_t slot = 0)
{
    return SRankRecord{slot, {a, b, c}, score, stage, hero};
}

// Compares every byte of both records, so a differing slot or hero alone makes them unequal.
bool Same(const SRankRecord& a, const SRankRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A missing file reads as an empty vector, since the stream fails and both iterators are then at
// the end.
std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Creates or truncates the file and writes the bytes unchanged.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes a save of these rows writes: the rows go to the front of a full zeroed table of
// CRankingFile::RECORDS records and the whole table is encoded, so two rows still give a
// full-length file.
std::vector<uint8_t> FileOf(std::initializer_list<SRankRecord> rows)
{
    SRankRecord r[CRankingFile::RECORDS] = {};
    std::copy(rows.begin(), rows.end(), r);
    const CRankingFile::Bytes b = CRankingFile::Encode(r);
    return {b.begin(), b.end()};
}

TEST(RankingFile, RecordsAreSixteenLittleEndianBytesAndAnyLengthIsRead)
{
    const SRankRecord in[6] = {Rec(0x01020304, 1, 2, 3, 22, 1, 9), Rec(-10), Rec(345, 63, 62, 26)};
    const CRankingFile::Bytes b = CRankingFile::Encode(in);
    // Record 0 byte by byte: slot 9, letters 1, 2, 3, score 0x01020304 low byte first, stage 22,
    // hero 1, each field little-endian.
    const uint8_t first[16] = {9, 0, 1, 0, 2, 0, 3, 0, 4, 3, 2, 1, 22, 0, 1, 0};
    EXPECT_EQ(std::memcmp(b.data(), first, 16), 0);
    const uint8_t minus10[4] = {0xF6, 0xFF, 0xFF, 0xFF};
    // Record 1 starts at byte 16 and its score sits 8 bytes into it, so -10 appears at byte 24 in
    // two's complement.
    EXPECT_EQ(std::memcmp(b.data() + 24, minus10, 4), 0);

    struct Case {
        size_t size;
        int whole;  // records read whole
    };
    // Only whole 16-byte records count: 15 bytes give none, 40 give two, and 500 still give six
    // because bytes past the table are ignored.
    for (const Case c : {Case{0, 0}, Case{15, 0}, Case{16, 1}, Case{40, 2}, Case{96, 6}, Case{500, 6}}) {
        std::vector<uint8_t> bytes(b.begin(), b.end());
        // At least one byte keeps data() usable in the zero-length case; for 500 the bytes past
        // the 96 encoded ones are 0xAB.
        bytes.resize(std::max<size_t>(c.size, 1), 0xAB);
        SRankRecord out[6];
        // The 0x55 fill shows which records Decode touches.
        std::memset(out, 0x55, sizeof out);
        CRankingFile::Decode(bytes.data(), c.size, out);
        // A record read whole must equal its input, one with no bytes in range must come out
        // zeroed, and one cut short must not be zeroed. For 40 bytes: records 0 and 1 match,
        // record 2 has 8 bytes and is not all zero, records 3 to 5 are zero.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Same(out[i], i < c.whole ? in[i] : SRankRecord{}), i < c.whole || c.size <= size_t(16 * i))
                << "size " << c.size << " record " << i;
    }
}

TEST(RankingFile, MissingFileIsCreatedAndAFailedSaveKeepsTheOldTable)
{
    ScratchDir dir{"ranking-"};
    const std::string file = (dir.path / "ranking.Dat").string();
    SRankRecord r[6];
    // Loading a missing file succeeds, creates it empty and gives a zero table.
    ASSERT_TRUE(CRankingFile::Load(file, r));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    for (const SRankRecord& x : r)
        EXPECT_TRUE(Same(x, SRankRecord{}));

    r[0] = Rec(777, 7, 7, 7);
    ASSERT_TRUE(CRankingFile::Save(file, r));
    const std::vector<uint8_t> saved = ReadAll(file);
    // A save writes the whole table, not just the changed row.
    EXPECT_EQ(saved, FileOf({Rec(777, 7, 7, 7)}));

    // What a save cut short by a kill left at the temporary name goes with
    // the next save, a link included (whose target is not written through).
    const std::string temp = plat::FileReplace::TempName(file);
    const std::string other = (dir.path / "other.txt").string();
    const std::string otherText = "not the ranking";
    std::ofstream(other, std::ios::binary) << otherText;
    fs::create_symlink(other, temp);
    r[0] = Rec(778, 7, 7, 7);
    ASSERT_TRUE(CRankingFile::Save(file, r));
    // The link at the temporary name is gone and the ranking is a regular file again, while the
    // link's target keeps its text.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(ReadAll(file), FileOf({Rec(778, 7, 7, 7)}));
    EXPECT_EQ(ReadAll(other), std::vector<uint8_t>(otherText.begin(), otherText.end()));
    // Puts the 777 table back so the failed save below can be compared with saved.
    r[0] = Rec(777, 7, 7, 7);
    ASSERT_TRUE(CRankingFile::Save(file, r));

    // A save that cannot finish (its temporary name is taken by a folder)
    // leaves the file as it was.
    fs::create_directory(plat::FileReplace::TempName(file));
    r[0] = Rec(1);
    // The save reports failure and the earlier 777 table stays on disk.
    EXPECT_FALSE(CRankingFile::Save(file, r));
    EXPECT_EQ(ReadAll(file), saved);

    // A folder in the file's place is neither read nor replaced.
    const std::string folder = (dir.path / "sub").string();
    fs::create_directory(folder);
    // A folder at the file's path fails both ways and is left untouched, with no temporary file
    // made beside it.
    EXPECT_FALSE(CRankingFile::Load(folder, r));
    EXPECT_FALSE(CRankingFile::Save(folder, r));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(plat::FileReplace::TempName(folder)));
}

TEST(RankingScene, DigitsShownForScoresAndStages)
{
    std::string shown;
    // ScoreDigit(score, d) gives digit d counted from the ones, so d from 6 down to 0 spells seven
    // digits with leading zeros.
    for (int d = 6; d >= 0; --d)
        shown += static_cast<char>('0' + CPRanking::ScoreDigit(345, d));
    EXPECT_EQ(shown, "0000345");
    shown.clear();
    for (int d = 6; d >= 0; --d)
        shown += static_cast<char>('0' + CPRanking::ScoreDigit(-1, d));
    EXPECT_EQ(shown, "4967295");  // the low seven digits of 4294967295

    struct Case {
        uint16_t stage, chapter;
    };
    // ChapterDigit gives the chapter shown for a stage; 13, 18, 23 and 65535 fall back to the
    // second argument, here 5. Stages 0 to 11 fit stage / 2 + 1, 12 gives 7, 19 and 21 give 8, 22
    // gives 9.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{11, 6}, Case{12, 7}, Case{19, 8}, Case{21, 8},
                         Case{22, 9}, Case{13, 5}, Case{18, 5}, Case{23, 5}, Case{65535, 5}})
        EXPECT_EQ(CPRanking::ChapterDigit(c.stage, 5), c.chapter) << c.stage;
}

// The sprite sets go in under the two paths the scenes ask for, spelled as each asks. The pack
// pointer is restored only after ShellTest::TearDown has released the scene and deleted the sprite
// manager made here.
class Ranking : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        pack.Put("Spr\\EIF\\Ranking.spr", CRankingSprites::Ranking());
        pack.Put("SPR\\EIF\\Gameover.spr", CRankingSprites::GameOver());
        savedPack = g_pPackFile;
        g_pPackFile = &pack;
        ASSERT_NE(new CGSprManager, nullptr);
        g_pSprManager->ResetSprList();
        g_Message.ClearEvents();
        // The trailing separator matters: the tests expect the ranking file at folder/ranking.Dat.
        g_pGameManager->m_szPath = folder.path.string() + "/";
        file = folder.path / "ranking.Dat";
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        g_pPackFile = savedPack;
    }
    // All keys are queued before the next step, and one Steps(1) consumes them all, so a run of
    // presses acts in a single logic step.
    void Keys(std::initializer_list<int> scans)
    {
        for (int scan : scans)
            PostKey(scan);
    }
    // Steps until the ranking's state changes; how many it took.
    int StepsInState(const CPRanking* r, int limit = 2000)
    {
        // n includes the step on which the state changed; the loop also stops once a next scene is
        // requested, or at the limit.
        const int32_t state = r->m_nState;
        int n = 0;
        while (n < limit && r->m_nState == state && g_GameProc.GetNextProcess() == nullptr) {
            Steps(1);
            ++n;
        }
        return n;
    }
    // The switch's idle step runs the new scene's first logic step too.
    CPRanking* StartRanking()
    {
        // ChangeProcess only requests the switch; the step makes the ranking current and runs its
        // first logic step, which already loads or creates the file.
        g_GameProc.ChangeProcess(&CPRanking::classCPRanking);
        Steps(1);
        return static_cast<CPRanking*>(g_GameProc.GetProcess());
    }
    // Runs until the scene asks for the next one.
    void UntilLeaving(int limit = 2000)
    {
        for (int i = 0; i < limit && g_GameProc.GetNextProcess() == nullptr; ++i)
            Steps(1);
    }
    // Player 1 is always Brask and player 2 Velmaron; in the saved files their hero field comes
    // out 0 and 1.
    void Players(bool one, int32_t score0, int32_t score1 = 0)
    {
        g_pMissionCfg->m_bOnePlayer = one ? 1 : 0;
        g_pMissionCfg->m_Player[0].m_nType = ETT_BRASK;
        g_pMissionCfg->m_Player[0].m_nScore = score0;
        g_pMissionCfg->m_Player[1].m_nType = ETT_VELMARON;
        g_pMissionCfg->m_Player[1].m_nScore = score1;
    }
    // Row sources: 0 to 5 are stored records in file order, 6 is player 1 and 7 is player 2.
    std::vector<int> RowSlots(const CPRanking* r) const
    {
        std::vector<int> v;
        for (int i = 0; i < CPRanking::TABLE; ++i)
            v.push_back(r->Row(i).m_nSlot);
        return v;
    }

    ScratchDir folder{"ranking-"};
    fs::path file;
    CBytesFileManager pack;
    IFileManager* savedPack = nullptr;
};

TEST_F(Ranking, GameOverLeadsToNameEntryOfBothPlayersAndTheFileHoldsTheirNames)
{
    // Six stored records; the two-player scores 345 and 700000 push out 100 and 50.
    WriteAll(file, FileOf({Rec(9000000, 1, 2, 3, 22, 1, 40), Rec(500000, 4, 5, 6, 5), Rec(300), Rec(200), Rec(100),
                           Rec(50)}));
    Players(false, 345, 700000);
    g_pMissionCfg->m_nStage = 12;

    g_GameProc.ChangeProcess(&CPGameOver::classCPGameOver);
    Steps(1);
    ASSERT_TRUE(g_GameProc.GetProcess()->IsKindOf(&CPGameOver::classCPGameOver));
    // The game-over scene plays B-5 and effects 52 and 53 once each on its first step.
    EXPECT_EQ(dev->m_Music.back(), "Bgm\\B-5.mp3");
    EXPECT_EQ(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), 52), 1);
    EXPECT_EQ(std::count(dev->m_Effects.begin(), dev->m_Effects.end(), 53), 1);
    EXPECT_NE(dev->Pixel(320, 240), 0);  // the picture is drawn
    Keys({P2_B});                        // either player's command leaves
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPRanking::classCPRanking);
    Steps(1);

    auto* r = static_cast<CPRanking*>(g_GameProc.GetProcess());
    ASSERT_TRUE(r->IsKindOf(&CPRanking::classCPRanking));
    EXPECT_EQ(dev->m_Music.back(), "Bgm\\B-2.mp3");
    EXPECT_EQ(g_pMissionCfg->m_Player[0].m_nScore, 0);  // the records were reset
    EXPECT_EQ(g_pMissionCfg->m_Player[1].m_nScore, 0);
    // Rows by score: 9000000, 700000 (player 2), 500000, 345 (player 1), 300, 200.
    EXPECT_EQ(RowSlots(r), (std::vector<int>{0, 7, 1, 6, 2, 3}));
    EXPECT_EQ(r->m_bDone[0], 0);
    EXPECT_EQ(r->m_bDone[1], 0);

    Keys({SCAN_ENTER});  // a command ends the showing
    Steps(1);
    ASSERT_EQ(r->m_nState, CPRanking::ST_ENTRY);
    // Player 1: C, the blank, code 61 (up from 0 goes to 62, down from 62 to
    // the blank; the cursor stops at both ends).
    Keys({P1_DOWN, P1_DOWN, P1_RIGHT, P1_UP, P1_DOWN, P1_RIGHT, P1_RIGHT, P1_DOWN, P1_LEFT, P1_LEFT, P1_LEFT, P1_RIGHT,
          P1_RIGHT, P1_UP, P1_UP, P1_UP});
    // Player 2, at the same time: A, 9 (code 35), ] (code 62).
    Keys({P2_RIGHT});
    // Twenty-eight ups from code 0: the first wraps to 62 and the other 27 count down to 35.
    for (int i = 0; i < 28; ++i)
        Keys({P2_UP});
    // Right moves to the third letter, where up from 0 wraps to 62.
    Keys({P2_RIGHT, P2_UP});
    Steps(1);
    const uint16_t p1[3] = {2, 63, 61};
    const uint16_t p2[3] = {0, 35, 62};
    EXPECT_EQ(std::vector<uint16_t>(r->m_Record[6].m_nLetter, r->m_Record[6].m_nLetter + 3),
              std::vector<uint16_t>(p1, p1 + 3));
    EXPECT_EQ(std::vector<uint16_t>(r->m_Record[7].m_nLetter, r->m_Record[7].m_nLetter + 3),
              std::vector<uint16_t>(p2, p2 + 3));
    // Player 1 finishes; the state stays in entry while player 2 still edits.
    Keys({P1_B});
    Steps(5);
    EXPECT_EQ(r->m_nState, CPRanking::ST_ENTRY);  // waits for player 2
    Keys({P1_UP, P2_B});                          // player 1's entry is done: the up changes nothing
    Steps(1);
    EXPECT_EQ(r->m_nState, CPRanking::ST_FINAL);
    EXPECT_EQ(r->m_Record[6].m_nLetter[2], 61);

    // The file is written on reaching the final state. Each slot is rewritten to its row's source
    // (stored index, or 6 and 7 for the players), so the first record's 40 becomes 0. The players
    // carry stage 12 and their hero.
    EXPECT_EQ(ReadAll(file),
              FileOf({Rec(9000000, 1, 2, 3, 22, 1, 0), Rec(700000, 0, 35, 62, 12, 1, 7), Rec(500000, 4, 5, 6, 5, 0, 1),
                      Rec(345, 2, 63, 61, 12, 0, 6), Rec(300, 0, 0, 0, 0, 0, 2), Rec(200, 0, 0, 0, 0, 0, 3)}));
    EXPECT_FALSE(fs::exists(plat::FileReplace::TempName(file.string())));
    // From the final state a command asks for the main page.
    Keys({P2_DOWN});
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
}

TEST_F(Ranking, GameOverLeavesByItselfOnItsTwoHundredFiftySecondStep)
{
    Players(true, 0);
    g_GameProc.ChangeProcess(&CPGameOver::classCPGameOver);
    Steps(1);  // the switch, and the first step of the scene
    // After the switch step, 250 more steps leave no request; it comes on the next one, the 252nd
    // idle step overall.
    Steps(250);
    EXPECT_EQ(g_GameProc.GetNextProcess(), nullptr);
    Steps(1);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPRanking::classCPRanking);
}

TEST_F(Ranking, LowScoreOfOnePlayerLeavesTheTableAsItWasButForTheSlots)
{
    // Every stored slot is 33, to show that a save rewrites them to row indexes.
    WriteAll(file, FileOf({Rec(600, 1, 1, 1, 3, 0, 33), Rec(500, 2, 2, 2, 0, 0, 33), Rec(400), Rec(300), Rec(200),
                           Rec(100, 9, 9, 9, 20, 1, 33)}));
    Players(true, 99, 1000000);  // player 2's record is not read in a one-player game
    CPRanking* r = StartRanking();
    EXPECT_EQ(RowSlots(r), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Both are done at once: 99 is below the table and player 2 takes no part, so no name is asked
    // for.
    EXPECT_EQ(r->m_bDone[0], 1);
    EXPECT_EQ(r->m_bDone[1], 1);
    // Player 2's score is left as it was, unlike in the two-player run.
    EXPECT_EQ(g_pMissionCfg->m_Player[1].m_nScore, 1000000);
    // The showing lasts the start step plus 100 more.
    EXPECT_EQ(1 + StepsInState(r), 101);
    EXPECT_EQ(StepsInState(r), 1);  // nobody enters a name
    EXPECT_EQ(r->m_nState, CPRanking::ST_FINAL);
    EXPECT_EQ(ReadAll(file),
              FileOf({Rec(600, 1, 1, 1, 3, 0, 0), Rec(500, 2, 2, 2, 0, 0, 1), Rec(400, 0, 0, 0, 0, 0, 2),
                      Rec(300, 0, 0, 0, 0, 0, 3), Rec(200, 0, 0, 0, 0, 0, 4), Rec(100, 9, 9, 9, 20, 1, 5)}));
    // The final state runs 101 steps before asking for the main page.
    EXPECT_EQ(StepsInState(r), 101);
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
}

// Scores are signed: with stored ones below the placeholder's -10, the
// absent player of a one-player game is still never in the table, and the
// file keeps the six real results, best first.
TEST_F(Ranking, TheAbsentPlayerNeverEntersTheTable)
{
    struct Case {
        std::vector<int32_t> stored;
        int32_t score;
        std::vector<int> rows;
    } cases[] = {
        {{600, 500, 400, 300, -20, -30}, 99, {0, 1, 2, 3, 6, 4}},
        {{-11, -12, -13, -14, -15, -16}, -50, {0, 1, 2, 3, 4, 5}},
        {{-11, -12, -13, -14, -15, -16}, -10, {6, 0, 1, 2, 3, 4}},  // the player's score is the placeholder's
        {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, INT32_MIN, {6, 5, 4, 3, 2, 1}},
    };
    // Case 1: 99 lands between 300 and -20, and the absent player's -10 is not placed above -20.
    // Case 2: every stored score and the player's -50 are below -10. Case 3: -10 ties the
    // placeholder and the player still comes first. Case 4: with all tied at INT32_MIN the player
    // leads and stored rows come 5 down to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        SRankRecord stored[CRankingFile::RECORDS] = {};
        for (int i = 0; i < CRankingFile::RECORDS; ++i)
            stored[i] = Rec(c.stored[i]);
        const CRankingFile::Bytes bytes = CRankingFile::Encode(stored);
        WriteAll(file, {bytes.begin(), bytes.end()});
        Players(true, c.score);
        CPRanking* r = StartRanking();
        EXPECT_EQ(RowSlots(r), c.rows);
        // InTable(SLOT_PLAYER1) stays false in every case, even where the placeholder score would
        // outrank stored rows.
        EXPECT_FALSE(r->InTable(CPRanking::SLOT_PLAYER1));
        EXPECT_EQ(r->m_bDone[1], 1);
        Keys({SCAN_ENTER});  // the showing ends, and the player's name is taken as it is
        Steps(1);
        Keys({P1_B});
        Steps(1);
        ASSERT_EQ(r->m_nState, CPRanking::ST_FINAL);
        const std::vector<uint8_t> saved = ReadAll(file);
        ASSERT_EQ(saved.size(), 96u);
        for (int row = 0; row < CPRanking::TABLE; ++row) {
            int32_t score = 0;
            // The score is bytes 8 to 11 of each 16-byte record; source 6 in a row means the
            // player.
            std::memcpy(&score, &saved[16 * row + 8], 4);
            EXPECT_EQ(score, c.rows[row] == 6 ? c.score : c.stored[c.rows[row]]) << row;
        }
        // Releasing the scene lets the next case start a fresh ranking from its own file.
        g_GameProc.ReleaseProcess();
    }
}

TEST_F(Ranking, NameEntryEndsAfterAThousandStepsWithTheNameAsItStands)
{
    // A missing file: the table starts from zeros and the file is created.
    Players(true, 300);
    g_pMissionCfg->m_nStage = 22;
    CPRanking* r = StartRanking();
    EXPECT_TRUE(fs::exists(file));
    // Against six zero records, 300 ranks first.
    EXPECT_EQ(RowSlots(r)[0], 6);
    // The showing again lasts the start step plus 100.
    EXPECT_EQ(1 + StepsInState(r), 101);
    ASSERT_EQ(r->m_nState, CPRanking::ST_ENTRY);
    // With no key the entry runs 1001 steps, counting the one that ends it, and the name stays at
    // codes 0, 0, 0.
    EXPECT_EQ(StepsInState(r), 1001);
    EXPECT_EQ(r->m_nState, CPRanking::ST_FINAL);
    // The zero rows come 1, 5, 4, 3, 2 as the sort leaves equal scores, and stored record 0 drops
    // out.
    EXPECT_EQ(ReadAll(file), FileOf({Rec(300, 0, 0, 0, 22, 0, 6), Rec(0, 0, 0, 0, 0, 0, 1), Rec(0, 0, 0, 0, 0, 0, 5),
                                     Rec(0, 0, 0, 0, 0, 0, 4), Rec(0, 0, 0, 0, 0, 0, 3), Rec(0, 0, 0, 0, 0, 0, 2)}));
}

TEST_F(Ranking, EqualScoresArePlacedAsTheSortPlacesThem)
{
    WriteAll(file, FileOf({Rec(500), Rec(400), Rec(300), Rec(200), Rec(100), Rec(0)}));
    Players(true, 300);
    CPRanking* r = StartRanking();
    // 300 ties stored slot 2 and is placed after it: 500, 400, 300, the player, 200, 100; 0 drops
    // out.
    EXPECT_EQ(RowSlots(r), (std::vector<int>{0, 1, 2, 6, 3, 4}));

    // With an empty table a score of 0 is second, behind stored slot 1.
    fs::remove(file);
    g_pMissionCfg->m_Player[0].m_nScore = 0;
    r = StartRanking();
    // All tied at 0: slot 1 first, then the player, then slots 5 down to 2.
    EXPECT_EQ(RowSlots(r), (std::vector<int>{1, 6, 5, 4, 3, 2}));
}

TEST_F(Ranking, DamagedFileDrawsNothingForCodesPastTheBlankAndKeepsWhatItHas)
{
    // 40 bytes: two whole records with codes, stages and heroes out of range.
    std::vector<uint8_t> bytes = FileOf({Rec(900, 64, 1000, 65535, 65535, 65535), Rec(800, 63, 63, 63, 40000, 2)});
    // The same records with every letter code at the blank, to compare the drawn frames.
    std::vector<uint8_t> blanks = FileOf({Rec(900, 63, 63, 63, 65535, 65535), Rec(800, 63, 63, 63, 40000, 2)});
    bytes.resize(40);
    blanks.resize(40);
    Players(true, -20);

    auto frame = [&](const std::vector<uint8_t>& content) {
        WriteAll(file, content);
        CPRanking* r = StartRanking();
        StepsInState(r);  // past the slide-in; nobody enters the table
        StepsInState(r);
        EXPECT_EQ(r->m_nState, CPRanking::ST_FINAL);
        // One more step draws a frame of the final state before the area is read.
        Steps(1);
        std::vector<uint16_t> px;
        for (int y = 140; y < 250; ++y)
            for (int x = 130; x < 250; ++x)
                px.push_back(dev->Pixel(x, y));
        return px;
    };
    const std::vector<uint16_t> damaged = frame(bytes);
    // Saved whole, with every byte of the damaged records kept but the slots.
    std::vector<uint8_t> saved = ReadAll(file);
    ASSERT_EQ(saved.size(), 96u);
    // Bytes 0-1 and 16-17 are the slots, the only bytes of these records the save changes.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 2, saved.begin() + 16),
              std::vector<uint8_t>(bytes.begin() + 2, bytes.begin() + 16));
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 18, saved.begin() + 32),
              std::vector<uint8_t>(bytes.begin() + 18, bytes.begin() + 32));
    // Codes past the blank draw exactly as the blank does, with the same out-of-range stage and
    // hero in both files.
    EXPECT_EQ(damaged, frame(blanks));
    // Code 0 draws a visible letter, so the compared area does cover the names.
    EXPECT_NE(damaged, frame(FileOf({Rec(900, 0, 0, 0, 65535, 65535), Rec(800, 63, 63, 63, 40000, 2)})));
}

TEST_F(Ranking, AProgramFolderThatRefusesTheFileStartsFromZerosAndWritesNothing)
{
    fs::create_directory(file);  // the name is taken by a folder
    Players(true, 100);
    CPRanking* r = StartRanking();
    // m_bFileOk is 0: the load was refused, the table starts from zeros and the player ranks
    // first.
    EXPECT_EQ(r->m_bFileOk, 0);
    EXPECT_EQ(RowSlots(r)[0], 6);
    UntilLeaving();
    EXPECT_EQ(g_GameProc.GetNextProcess(), &CPMainPage::classCPMainPage);
    // The folder survives, no temporary file is left and no message box was recorded.
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(plat::FileReplace::TempName(file.string())));
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
}

TEST_F(Ranking, SceneSetsHoldEveryPictureTheScenesDrawAndTheCharactersDiffer)
{
    struct Case {
        const char* file;
        std::vector<int> seqs;  // sequences of animation 0, 1, ...
    };
    // The ranking set last: its characters are looked at below.
    const Case sets[] = {{"SPR\\EIF\\Gameover.spr", {1, 1, 1}},
                         {"Spr\\EIF\\Ranking.spr", {1, 26, 10, 27, 6, 26, 10, 27}}};
    for (const Case& c : sets) {
        // Each set is loaded alone; the ranking set stays loaded for the picture check below.
        g_pSprManager->ReleaseSceneSets();
        scene::LoadSet(c.file);
        CSprAni ani;
        scene::SetUp(ani, 0);
        // The animation count first, then each animation's sequence count.
        ASSERT_EQ(g_pSprManager->GetAnimCount(&ani), c.seqs.size()) << c.file;
        for (size_t a = 0; a < c.seqs.size(); ++a) {
            scene::SetUp(ani, static_cast<uint16_t>(a));
            EXPECT_EQ(g_pSprManager->GetSeqCount(&ani), c.seqs[a]) << c.file << " anim " << a;
        }
    }

    // Each letter, digit and symbol is its own picture, old and new ones
    // apart.
    std::vector<uint16_t> canvas(640 * 480);
    g_pCanvas = canvas.data();
    // The pitch is in bytes: 640 pixels of two bytes each.
    g_nCanvasPitch = 1280;
    std::vector<std::vector<uint16_t>> seen;
    // Animations 1, 2, 3 and 5, 6, 7 hold the 26, 10 and 27 characters of the old and new styles;
    // 0 and 4 are left out.
    for (uint16_t anim : {1, 2, 3, 5, 6, 7}) {
        CSprAni ani;
        scene::SetUp(ani, anim);
        for (uint16_t seq = 0; seq < g_pSprManager->GetSeqCount(&ani); ++seq) {
            std::fill(canvas.begin(), canvas.end(), 0);
            scene::SetUp(ani, anim, seq);
            g_pSprManager->DrawSprite(&ani, 100, 100, SPR_DRAW_NORMAL, 0, 0, 0, true);
            std::vector<uint16_t> tile;
            // A 30 by 40 pixel cut around the draw point (100, 100); each must differ from every
            // earlier one.
            for (int y = 80; y < 120; ++y)
                tile.insert(tile.end(), canvas.begin() + y * 640 + 85, canvas.begin() + y * 640 + 115);
            EXPECT_EQ(std::count(seen.begin(), seen.end(), tile), 0) << "anim " << anim << " seq " << seq;
            seen.push_back(tile);
        }
    }
    // The global canvas pointer must not outlive this vector.
    g_pCanvas = nullptr;
    // 2 × (26 + 10 + 27) = 126 distinct pictures.
    EXPECT_EQ(seen.size(), 2u * (26 + 10 + 27));
}

}  // namespace
