// The SDL backend as a module (what the pack library uses): it is loaded
// only once the backend is asked for while SDL is chosen, and a module that
// cannot be loaded is said once and leaves the process headless; and the
// backend a program forces is the one it runs on.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dialog/DialogBackend.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/Platform.h"
#include "platform/dialog/headless/HeadlessDialogBackend.h"
#include "tests/support/ScratchDir.h"

using namespace plat;

namespace {

class SdlModule : public ::testing::Test {
protected:
    void TearDown() override
    {
        DialogBackend::UseSdlModule("");
        Platform::Force(Backend::Headless);
    }
};

bool IsLoaded(const std::string& path)
{
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h != nullptr)
        dlclose(h);
    return h != nullptr;
}

TEST_F(SdlModule, LoadedOnlyWhenTheBackendIsNeededOnSdl)
{
    const std::string folder = std::string(TAVU_BIN_DIR) + "/";
    const std::string module = folder + DialogBackend::SdlModuleFileName();
    if (!std::filesystem::exists(module))
        GTEST_SKIP() << "the SDL backend is not built";
    ASSERT_FALSE(IsLoaded(module));
    EXPECT_FALSE(Platform::HasSdl());
    DialogBackend::UseSdlModule(folder);
    EXPECT_TRUE(Platform::HasSdl());

    // Headless: boxes and the backend come without the module.
    Platform::Force(Backend::Headless);
    EXPECT_EQ(&DialogBackend::Current(), &HeadlessDialogBackend::Get());
    EXPECT_EQ(MessageBoxService::Show(nullptr, "question", "module", MB_YESNO), IDYES);
    EXPECT_FALSE(IsLoaded(module));

    Platform::Force(Backend::Sdl);
    IDialogBackend& sdl = DialogBackend::Current();
    EXPECT_NE(&sdl, &HeadlessDialogBackend::Get());
    EXPECT_TRUE(IsLoaded(module));
    EXPECT_EQ(&DialogBackend::Current(), &sdl);
    EXPECT_TRUE(Platform::HasSdl());
}

// A shared library that is not the module: the C library's maths.
std::string SomeOtherLibrary()
{
    void* libm = dlopen("libm.so.6", RTLD_NOW);
    link_map* map = nullptr;
    std::string path;
    if (libm != nullptr && dlinfo(libm, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr)
        path = map->l_name;
    if (libm != nullptr)
        dlclose(libm);
    return path;
}

TEST_F(SdlModule, OneThatCannotBeLoadedIsSaidOnceAndLeavesItHeadless)
{
    const std::string other = SomeOtherLibrary();
    ASSERT_FALSE(other.empty());
    const struct {
        const char* what;
        // What lies in the module's place: nothing, these bytes, or a copy of
        // another library.
        const char* bytes;
        bool otherLibrary;
        const char* reason;
    } cases[] = {
        {"missing", nullptr, false, "cannot open shared object file"},
        {"not a library", "not a library\n", false, "file too short"},
        {"without the backend's entry", nullptr, true, "undefined symbol: TavuSdlModuleBackend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("sdl-module-");
        const std::string module = (dir / DialogBackend::SdlModuleFileName()).string();
        if (c.bytes != nullptr)
            std::ofstream(module) << c.bytes;
        if (c.otherLibrary)
            std::filesystem::copy_file(other, module);
        DialogBackend::UseSdlModule(dir.str() + "/");
        Platform::Force(Backend::Sdl);
        testing::internal::CaptureStderr();
        EXPECT_EQ(&DialogBackend::Current(), &HeadlessDialogBackend::Get());
        EXPECT_EQ(&DialogBackend::Current(), &HeadlessDialogBackend::Get());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("no window backend (" + module), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_EQ(said.find("no window backend"), said.rfind("no window backend")) << said;
        EXPECT_FALSE(Platform::HasSdl());
    }
}

}  // namespace

TEST(PlatformTest, BackendFollowsSetting)
{
    Platform::Force(Backend::Headless);
    EXPECT_TRUE(Platform::IsHeadless());
}
