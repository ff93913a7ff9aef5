#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/TerminationSignal.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

class HeadlessBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Force(Backend::Headless);
        MessageBoxService::ClearRecord();
        MessageBoxService::SetHeadlessAnswer(0);
        unsetenv("TAVU_MSGBOX");
        unsetenv("TAVU_MSGBOX_LOG");
    }
    void TearDown() override
    {
        MessageBoxService::SetHeadlessAnswer(0);
        unsetenv("TAVU_MSGBOX");
        unsetenv("TAVU_MSGBOX_LOG");
    }
};

TEST_F(HeadlessBoxes, AnswersFromSettingAndRecordsEveryBox)
{
    struct Case {
        const char* setting;
        unsigned style;
        int answer;
    } cases[] = {
        {nullptr, MB_YESNO, IDYES}, {"yes", MB_YESNO, IDYES}, {"no", MB_YESNO, IDNO},
        {"ok", MB_YESNO, IDYES},    {"no", MB_OK, IDOK},      {nullptr, MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        if (c.setting)
            setenv("TAVU_MSGBOX", c.setting, 1);
        else
            unsetenv("TAVU_MSGBOX");
        EXPECT_EQ(MessageBox(nullptr, "본문", "Caption", c.style), c.answer) << (c.setting ? c.setting : "-");
    }
    auto rec = MessageBoxService::Record();
    ASSERT_EQ(rec.size(), std::size(cases));
    EXPECT_EQ(rec[2].caption, "Caption");
    EXPECT_EQ(rec[2].text, "본문");
    EXPECT_EQ(rec[2].answer, IDNO);
}

// Once Ctrl-C or SIGTERM has come, a question is answered YES whatever the
// setting: a NO would end the program with 1 instead of the signal's code.
// (In a child process: the request cannot be taken back.)
TEST_F(HeadlessBoxes, AProgramThatIsEndingAnswersYes)
{
    EXPECT_EXIT(
        {
            setenv("TAVU_MSGBOX", "no", 1);
            const bool before = MessageBox(nullptr, "질문", "Caption", MB_YESNO) == IDNO;
            TerminationSignal::Raise(SIGTERM);
            const bool after = MessageBox(nullptr, "질문", "Caption", MB_YESNO) == IDYES &&
                               MessageBox(nullptr, "알림", "Caption", MB_OK) == IDOK;
            std::exit(before && after ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessBoxes, AppendsToRecordFileAndWorksFromAnotherThread)
{
    ScratchDir scratch{"msgbox-"};
    const std::string path = (scratch / "record.txt").string();
    setenv("TAVU_MSGBOX_LOG", path.c_str(), 1);
    MessageBoxService::SetHeadlessAnswer(IDNO);
    int answer = 0;
    std::thread t([&] { answer = MessageBox(nullptr, "from a thread", "T", MB_YESNO); });
    t.join();
    EXPECT_EQ(answer, IDNO);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("[T]\nfrom a thread\n[answer NO]"), std::string::npos) << ss.str();
}

// A box's text may come from anywhere (another program's, a pack's names):
// what goes to stderr and the record file holds no control character that
// a terminal would obey (C0, DEL, C1: written as \xhh) and only UTF-8; the
// text keeps its lines, the caption is one line, valid UTF-8 stays as it
// is.  The record keeps what was shown.
TEST_F(HeadlessBoxes, PrintedBoxesHoldNoControlCharacters)
{
    ScratchDir scratch{"msgbox-shown-"};
    const std::string path = (scratch / "record.txt").string();
    setenv("TAVU_MSGBOX_LOG", path.c_str(), 1);
    const char* text = "첫 줄\nname \x1b[2J\xC2\x9B\x7f\t\r\xFF end\n한글";
    const char* caption = "cap\x1b]0;x\x07\ntwo";
    testing::internal::CaptureStderr();
    MessageBox(nullptr, text, caption, MB_OK);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::string shownText = "첫 줄\nname \\x1b[2J\\x9b\\x7f\\x09\\x0d\xEF\xBF\xBD end\n한글";
    const std::string shownCaption = "cap\\x1b]0;x\\x07\\x0atwo";
    EXPECT_EQ(printed, "[message box] " + shownCaption + "\n" + shownText + "\n[answer] OK\n");
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "[" + shownCaption + "]\n" + shownText + "\n[answer OK]\n");
    ASSERT_EQ(MessageBoxService::Record().size(), 1u);
    EXPECT_EQ(MessageBoxService::Record()[0].text, text);
    EXPECT_EQ(MessageBoxService::Record()[0].caption, caption);
}

TEST_F(HeadlessBoxes, RecordKeepsOnlyTheLatestBoxes)
{
    // A run that shows boxes without end (a fuzz campaign, a damaged file
    // met every frame) keeps a record of bounded size: the latest 256.
    for (int i = 0; i < 1000; ++i)
        MessageBox(nullptr, std::to_string(i).c_str(), "C", MB_OK);
    auto rec = MessageBoxService::Record();
    ASSERT_EQ(rec.size(), 256u);
    EXPECT_EQ(rec.front().text, "744");
    EXPECT_EQ(rec.back().text, "999");
}

TEST_F(HeadlessBoxes, QuietModeCountsWhatItWouldHaveWritten)
{
    // The fuzz targets' mode: a box is answered and recorded as ever, but
    // neither stderr nor the record file gets it; it is counted.  Outside
    // the mode every box is written again.
    ScratchDir scratch{"msgbox-quiet-"};
    const std::string path = (scratch / "record.txt").string();
    setenv("TAVU_MSGBOX_LOG", path.c_str(), 1);
    setenv("TAVU_MSGBOX", "no", 1);
    const uint64_t before = MessageBoxService::QuietCount();
    MessageBoxService::SetQuiet(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "quiet one", "Q", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "quiet two", "Q", MB_OK), IDOK);
    const std::string quiet = testing::internal::GetCapturedStderr();
    MessageBoxService::SetQuiet(false);
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(MessageBoxService::QuietCount() - before, 2u);
    EXPECT_FALSE(std::ifstream(path).good());
    ASSERT_EQ(MessageBoxService::Record().size(), 2u);
    EXPECT_EQ(MessageBoxService::Record()[1].text, "quiet two");

    testing::internal::CaptureStderr();
    MessageBox(nullptr, "loud", "L", MB_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message box] L\nloud\n[answer] OK\n");
    EXPECT_EQ(MessageBoxService::QuietCount() - before, 2u);
    EXPECT_TRUE(std::ifstream(path).good());
}
