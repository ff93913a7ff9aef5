#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/WinMain.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/host/InstanceLock.h"
#include "platform/window/MediaVersion.h"
#include "platform/window/Window.h"
#include "tests/support/ScratchDir.h"

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Platform::Force(plat::Backend::Headless);
        plat::MessageBoxService::ClearRecord();
        // A lock folder of this test's own, so a game running elsewhere
        // does not count as the first instance.
        scratch = std::make_unique<ScratchDir>("startup-");
        dir = scratch->path;
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // The start checks only that both packs can be read before the lock.
        std::filesystem::create_directories(dir / "game" / "res");
        for (const char* pack : {"Tavu.pk2", "music.pk2"}) {
            std::FILE* f = std::fopen((dir / "game" / "res" / pack).c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("pack", f);
            std::fclose(f);
        }
        folder = (dir / "game").string();
    }
    void TearDown() override
    {
        plat::MediaVersion::ClearHeadlessAnswer();
        scratch.reset();
    }
    std::unique_ptr<ScratchDir> scratch;
    std::filesystem::path dir;
    std::string folder;
};

// A second start ends at once, as a second instance should, but says in one
// line why: a copy left running elsewhere would otherwise make every start
// silently do nothing.
TEST_F(Startup, SecondInstanceLeavesAtOnceSayingWhy)
{
    plat::InstanceLock first;
    ASSERT_TRUE(first.Acquire(INSTANCE_NAME));
    char prog[] = "Tavu";
    char* argv[] = {prog, folder.data(), nullptr};
    ::testing::internal::CaptureStderr();
    const int code = WinMain(2, argv);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    EXPECT_EQ(plat::Window::Main(), nullptr);  // no window was made
    const std::string lockFile = plat::InstanceLock::LockFilePath(INSTANCE_NAME);
    EXPECT_EQ(lockFile.rfind(dir.string(), 0), 0u) << lockFile;
    EXPECT_EQ(said, "Tavu: another copy of the game is running (it holds " + lockFile + "); this one ends\n");
}

// A kill during a save leaves the save's temporary file beside the ranking
// or the progress file: the next start removes it, once it knows it is the
// only copy running (a second start leaves the first one's saves alone).
TEST_F(Startup, LeftoversOfACutSaveGoAtTheNextStart)
{
    const std::filesystem::path game = dir / "game";
    const auto put = [](const std::filesystem::path& p, const char* text) {
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    put(game / "ranking.Dat", "kept");
    put(game / "Ovlt.ssv", "3");
    char prog[] = "Tavu";
    char* argv[] = {prog, folder.data(), nullptr};
    plat::MediaVersion::SetHeadlessAnswer(plat::MediaVersion::Status::NoLibrary, 0);  // the start ends there
    for (bool second : {true, false}) {
        SCOPED_TRACE(second ? "a second start" : "the only copy");
        put(game / "ranking.Dat.new", "half a rankin");
        put(game / "Ovlt.ssv.new", "");
        plat::InstanceLock first;
        if (second) {
            ASSERT_TRUE(first.Acquire(INSTANCE_NAME));
        }
        ::testing::internal::CaptureStderr();
        WinMain(2, argv);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::filesystem::exists(game / "ranking.Dat.new"), second);
        EXPECT_EQ(std::filesystem::exists(game / "Ovlt.ssv.new"), second);
        EXPECT_TRUE(std::filesystem::exists(game / "ranking.Dat"));
        EXPECT_TRUE(std::filesystem::exists(game / "Ovlt.ssv"));
    }
    // A folder of that name is no leftover of ours.
    std::filesystem::create_directory(game / "Ovlt.ssv.new");
    ::testing::internal::CaptureStderr();
    WinMain(2, argv);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::is_directory(game / "Ovlt.ssv.new"));
}

TEST_F(Startup, MediaVersionGate)
{
    struct Case {
        plat::MediaVersion::Status status;
        uint32_t version;
        const char* box;  // null: accepted
    } cases[] = {
        {plat::MediaVersion::Status::NoLibrary, 0, "dsetup.dll 화일을 찾을수 없습니다."},
        {plat::MediaVersion::Status::NoVersion, 0, "다이렉트X 버젼을 찾을수 없습니다."},
        {plat::MediaVersion::Status::Ok, 0, "다이렉트X 버젼을 찾을수 없습니다."},
        {plat::MediaVersion::Status::Ok, 0x40006, "다이렉트X 7.0 이상 버전을 먼저 설치하세요."},
        {plat::MediaVersion::Status::Ok, 0x40007, nullptr},
        {plat::MediaVersion::Status::Ok, 0x90000, nullptr},
    };
    for (const Case& c : cases) {
        plat::MessageBoxService::ClearRecord();
        plat::MediaVersion::SetHeadlessAnswer(c.status, c.version);
        EXPECT_EQ(CheckMediaVersion(), c.box == nullptr) << c.version;
        auto boxes = plat::MessageBoxService::Record();
        if (c.box == nullptr) {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(boxes[0].caption, "Tavu");
        EXPECT_EQ(boxes[0].style & plat::MB_TYPEMASK, plat::MB_OK);
    }
    // The program itself stops there, before any window, with the failure
    // code.
    plat::MessageBoxService::ClearRecord();
    plat::MediaVersion::SetHeadlessAnswer(plat::MediaVersion::Status::NoLibrary, 0);
    char prog[] = "Tavu";
    char* argv[] = {prog, folder.data(), nullptr};
    EXPECT_EQ(WinMain(2, argv), 1);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
    EXPECT_EQ(plat::Window::Main(), nullptr);
}

}  // namespace

// The virtual clock's setting takes digits alone, each number within its
// range as written: one beyond 32 bits used to be taken by its low bits
// (2^32 + 40 as 40 ms).
TEST(VirtualClockSetting, TakesOnlyNumbersWithinTheirRanges)
{
    struct Case {
        const char* value;
        bool ok;
        uint32_t step, pace;
    } cases[] = {
        {"40", true, 40, 0},
        {"40:10", true, 40, 10},
        {"1:0", true, 1, 0},
        {"1000:1000", true, 1000, 1000},
        {"0040:0010", true, 40, 10},
        {"4294967336", false, 0, 0},
        {"40:4294967306", false, 0, 0},
        {"99999999999999999999999", false, 0, 0},
        {"0", false, 0, 0},
        {"1001", false, 0, 0},
        {"40:1001", false, 0, 0},
        {"+40", false, 0, 0},
        {" 40", false, 0, 0},
        {"40:", false, 0, 0},
        {":10", false, 0, 0},
        {"40:10:5", false, 0, 0},
        {"40x", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t step = 7, pace = 7;
        EXPECT_EQ(ReadVirtualClock(c.value, step, pace), c.ok) << c.value;
        EXPECT_EQ(step, c.ok ? c.step : 7u) << c.value;
        EXPECT_EQ(pace, c.ok ? c.pace : 7u) << c.value;
    }
}
