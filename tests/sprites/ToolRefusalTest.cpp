// tavu-tool sprite, map and data given what they cannot use: one message
// and a failure code, never an abort, and no half-made data set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Each case runs the built tool through the shell with stderr sent to a file, then checks the exit
// code and that the expected message is in that text; a folder named like a sprite and an absent
// file both count as unreadable.
TEST(ToolRefusal, FoldersMissingFilesAndUnknownModules)
{
    const std::string tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
    if (!fs::exists(tool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir scratch{"tool-refusal-"};
    const fs::path& dir = scratch.path;
    // A directory with a .spr name, so reading it as a file fails.
    fs::create_directories(dir / "folder.spr");
    const std::string d = dir.string();
    struct Case {
        std::string args;
        int code;
        const char* message;
    } cases[] = {
        {"sprite '" + d + "/folder.spr'", 1, "cannot read"},
        {"sprite '" + d + "/none.spr'", 1, "cannot read"},
        {"map '" + d + "/folder.spr'", 1, "cannot read"},
        {"map '" + d + "/none.syl'", 1, "cannot read"},
        {"data '" + d + "/set' --only scenes,typo", 2, "no module 'typo'"},
    };
    for (const Case& c : cases) {
        const std::string err = (dir / "err.txt").string();
        // Paths are single-quoted for the shell; stdout is discarded.
        const int rc = std::system((tool + " " + c.args + " > /dev/null 2> '" + err + "'").c_str());
        std::stringstream text;
        text << std::ifstream(err).rdbuf();
        // False when a signal, such as an abort, ended the tool; only then is WEXITSTATUS
        // meaningless.
        ASSERT_TRUE(WIFEXITED(rc)) << c.args;
        // Unreadable input gives 1, an unknown module 2.
        EXPECT_EQ(WEXITSTATUS(rc), c.code) << c.args << ": " << text.str();
        EXPECT_NE(text.str().find(c.message), std::string::npos) << c.args << ": " << text.str();
    }
    // The misspelt module made no packs.
    EXPECT_FALSE(fs::exists(dir / "set" / "res" / "Tavu.pk2"));
}

}  // namespace
