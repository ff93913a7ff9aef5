#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/WinMain.h"
#include "platform/InstanceLock.h"
#include "platform/MediaVersion.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/Window.h"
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
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        // The start checks only that the main pack can be read.
        std::filesystem::create_directories(dir / "game" / "res");
        std::FILE* f = std::fopen((dir / "game" / "res" / "Tavu.pk2").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("pack", f);
        std::fclose(f);
        folder = (dir / "game").string();
    }
    void TearDown() override
    {
        plat::MediaVersion::ClearHeadlessAnswer();
    }
    ScratchDir scratch{"startup-"};
    const std::filesystem::path dir = scratch.path;
    std::string folder;
};

TEST_F(Startup, SecondInstanceLeavesAtOnceAndSilently)
{
    plat::InstanceLock first;
    ASSERT_TRUE(first.Acquire(INSTANCE_NAME));
    char prog[] = "Tavu";
    char* argv[] = {prog, folder.data(), nullptr};
    EXPECT_EQ(WinMain(2, argv), 0);
    EXPECT_TRUE(plat::MessageBoxService::Record().empty());
    EXPECT_EQ(plat::Window::Main(), nullptr);  // no window was made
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
    // The program itself stops there with exit code 0, before any window.
    plat::MessageBoxService::ClearRecord();
    plat::MediaVersion::SetHeadlessAnswer(plat::MediaVersion::Status::NoLibrary, 0);
    char prog[] = "Tavu";
    char* argv[] = {prog, folder.data(), nullptr};
    EXPECT_EQ(WinMain(2, argv), 0);
    EXPECT_EQ(plat::MessageBoxService::Record().size(), 1u);
    EXPECT_EQ(plat::Window::Main(), nullptr);
}

}  // namespace
