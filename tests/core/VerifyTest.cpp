/*
 * Checks the VERIFY and VERIFYMSG macros, MsgBox, CDataFileLog damage reports and Random against
 * the headless dialog platform. The Boxes fixture presets YES as the answer, so a failed check is
 * recorded and the test goes on; each test then reads Record() for caption, style and text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CDataFileLog.h"
#include "core/Random.h"
#include "core/Verify.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"

namespace {

class Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is forced before the record is cleared and the answer preset, so every test
        // starts from an empty record answered YES.
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        plat::MessageBoxService::SetHeadlessAnswer(plat::IDYES);
    }
    void TearDown() override { plat::MessageBoxService::SetHeadlessAnswer(0); }
};

TEST_F(Boxes, VerifyShowsStatementLineAndSource)
{
    void* g_hModule = nullptr;
    bool went_on = false;
    // The failed check is answered YES yet still yields false, so the branch runs; the box names
    // the argument as written, not its value.
    if (!VERIFY_AT(g_hModule, "GameProc", 87))
        went_on = true;
    EXPECT_TRUE(went_on);
    // A passing check adds no box, which is why the record holds exactly one entry.
    EXPECT_TRUE(VERIFY(1 + 1 == 2));
    auto rec = plat::MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].caption, "VERIFY");
    EXPECT_EQ(rec[0].style & plat::MB_TYPEMASK, unsigned{plat::MB_YESNO});
    EXPECT_EQ(rec[0].text,
              "다음문장에서 오류가 발생했습니다.\n\n문장 : g_hModule \n라인 : 87\n파일 : GameProc\n\n"
              "프로그램을 계속 진행 할까요?(YES/NO)");
}

TEST_F(Boxes, VerifyMsgFormatsAndTruncatesLongTexts)
{
    std::string name(1023, 'n');
    // Each name alone is 1023 characters, so the formatted message is cut: the text still begins
    // with the message but stays under 2048 bytes.
    EXPECT_FALSE(VERIFYMSG_AT(false, "RParam", 153, "%s %s 없음", name.c_str(), name.c_str()));
    auto rec = plat::MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].caption, "VERIFYMSG");
    EXPECT_EQ(rec[0].text.rfind("메세지 출력\n\n문장 : nnn", 0), 0u);
    EXPECT_LT(rec[0].text.size(), 2048u);
    EXPECT_FALSE(VERIFYMSG(2 < 1, "value %d", 5));
    EXPECT_NE(plat::MessageBoxService::Record()[1].text.find("문장 : value 5 \n라인 : "), std::string::npos);
}

TEST_F(Boxes, NoEndsTheProcessAtOnceWithAFailureCode)
{
    // With NO preset, the box ends the process with code 1 before std::exit(3) can run, for both
    // VERIFY_AT and a YES/NO MsgBox.
    plat::MessageBoxService::SetHeadlessAnswer(plat::IDNO);
    EXPECT_EXIT(
        {
            (void)VERIFY_AT(false, "GameProc", 87);
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            MsgBox("CLmemoryCycle is not space ", "MessageBox", plat::MB_YESNO);
            std::exit(3);
        },
        ::testing::ExitedWithCode(1), "");
}

// One box per damaged file, the file named as the pack names it: a case
// the pack does not tell apart is the same file, but a CP949 trail byte
// that reads as a letter is part of its character (81 41 and 81 61 are
// two characters).
TEST_F(Boxes, ADamagedFileIsSaidOnceUnderEachNameThePackTellsApart)
{
    CDataFileLog log;
    EXPECT_TRUE(log.ReportDamage("Spr\\Brask.spr", "cut"));
    // Same name apart from letter case, so no second box and false.
    EXPECT_FALSE(log.ReportDamage("SPR\\brask.SPR", "cut"));
    EXPECT_TRUE(log.ReportDamage("Map\\\x81\x41.syl", "cut"));
    EXPECT_TRUE(log.ReportDamage("Map\\\x81\x61.syl", "cut"));
    EXPECT_FALSE(log.ReportDamage("MAP\\\x81\x61.SYL", "cut"));
    auto rec = plat::MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(rec[0].caption, "Spr\\Brask.spr");
    EXPECT_EQ(rec[0].text, "파일읽기 실패! 파일이 손상 된듯하다. (cut)");
}

TEST(RandomTest, SequenceFromSeedZero)
{
    g_nRandSeed = 0;
    int expected[] = {38, 7719, 21238, 2437, 8855, 11797};
    EXPECT_EQ(Random(), expected[0]);
    EXPECT_EQ(g_nRandSeed, 2531011u);
    EXPECT_EQ((g_nRandSeed >> 16) & 1, 0u);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(Random(), expected[i]) << i;
}

}  // namespace
