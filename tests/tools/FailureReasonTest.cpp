// A file the programs cannot use is named with the reason: the system's
// words when it does not open ("No such file or directory", "Is a
// directory"), what is wrong with it when it does ("it holds no playable
// frame of MPEG audio", "is a file, not a folder"), never an internal code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace {

const std::string kReasonTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
const std::string kReasonGame = std::string(TAVU_BIN_DIR) + "/Tavu";

// Each case runs as its own child process and must end with exit 1, which these programs give for
// a file they cannot use, as against exit 2 for a usage error in ToolUsageTest.
TEST(FailureReasons, WhatCannotBeUsedIsNamedWithWhy)
{
    // GTEST_SKIP returns from the test body, so if the first program is missing the whole test is
    // skipped without checking the second.
    for (const std::string& p : {kReasonTool, kReasonGame})
        if (!std::filesystem::exists(p))
            GTEST_SKIP() << p << " is not built";
    ScratchDir dir("failure-reason-");
    // None of these names is ever created: missing is a base that each case extends with its own
    // suffix, so every case names a different file that does not exist, and the last checks use
    // the same base.
    const std::string missing = (dir / "nosuch").string();
    const std::string folder = (dir / "folder").string();
    const std::string text = (dir / "notes.txt").string();
    std::filesystem::create_directories(folder);
    // The file opens fine but holds none of the formats, so its cases fail on content, not on
    // opening.
    std::ofstream(text) << "not audio, not a map, not a pack\n";
    const std::string pack = (dir / "empty.pk2").string();
    {
        // The tool itself makes the pack, and it must succeed, so the case that plays Bgm\none.mp3
        // from it fails on the missing entry and not on the pack.
        ChildProcess create({kReasonTool, "pack", "create", pack}, {}, (dir / "out").string(), (dir / "err").string());
        ASSERT_TRUE(create.WaitExit());
        ASSERT_EQ(create.Ended(), "exit 0") << ChildProcess::ReadFile((dir / "err").string());
    }
    // These are the texts strerror gives on glibc for ENOENT and EISDIR, appended after the file
    // name.
    const std::string noFile = ": No such file or directory";
    const std::string aFolder = ": Is a directory";
    struct Case {
        // This refers to one of the namespace-level paths, which outlive the cases array.
        const std::string& program;
        std::vector<std::string> args;
        std::string said;  // a line of stderr holds it
    };
    // The expected text is matched as a substring anywhere in stderr, so the last game case can
    // stop at "(No such file" and leave the rest of the system's message open.
    const Case cases[] = {
        {kReasonTool, {"browse", missing + ".pk2"}, "browse: cannot open " + missing + ".pk2" + noFile},
        {kReasonTool, {"browse", text}, "browse: " + text + ": not a pack"},
        {kReasonTool, {"map", missing + ".syl"}, "map: cannot read " + missing + ".syl" + noFile},
        {kReasonTool, {"map", folder}, "map: cannot read " + folder + aFolder},
        {kReasonTool, {"sprite", missing + ".spr"}, "sprite: cannot read " + missing + ".spr" + noFile},
        {kReasonTool,
         {"sprite", folder, "0", "0", "0", "-o", missing + ".png"},
         "sprite: cannot read " + folder + aFolder},
        {kReasonTool, {"compile", "--dump", missing + ".dat"}, "compile: cannot open " + missing + ".dat" + noFile},
        {kReasonTool, {"compile", "--dump", folder}, "compile: cannot open " + folder + aFolder},
        {kReasonTool, {"run", missing + ".dat", "--steps", "3"}, "run: cannot open " + missing + ".dat" + noFile},
        {kReasonTool,
         {"decode", missing + ".mp3", missing + ".raw"},
         "decode: cannot open " + missing + ".mp3" + noFile},
        {kReasonTool,
         {"decode", text, missing + ".raw"},
         "decode: " + text + ": it holds no playable frame of MPEG audio"},
        {kReasonTool, {"play", missing + ".mp3"}, "play: cannot open " + missing + ".mp3" + noFile},
        {kReasonTool, {"play", folder}, "play: cannot open " + folder + aFolder},
        {kReasonTool, {"play", text}, "play: cannot play " + text + ": it holds no playable frame of MPEG audio"},
        {kReasonTool,
         {"play", pack + ":Bgm\\none.mp3"},
         "play: cannot play " + pack + ":Bgm\\none.mp3: the pack holds no file"},
        {kReasonTool, {"play", missing + ".pk2:a.mp3"}, "play: cannot open " + missing + ".pk2" + noFile},
        {kReasonGame, {text}, "Tavu: the program folder " + text + " is a file, not a folder"},
        {kReasonGame, {missing}, "Tavu: the program folder " + missing + " does not exist"},
        {kReasonGame, {folder}, "Tavu: the program folder " + folder + " holds no readable res/Tavu.pk2 (No such file"},
    };
    for (const Case& c : cases) {
        std::string line = std::filesystem::path(c.program).filename().string();
        for (const std::string& a : c.args)
            line += " " + a;
        SCOPED_TRACE(line);
        std::vector<std::string> argv{c.program};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const std::string out = (dir / "out").string(), err = (dir / "err").string();
        // Every child gets a headless platform and an XDG_RUNTIME_DIR inside the scratch folder;
        // err is read back as soon as the child has ended, before the next case reuses the same
        // file.
        ChildProcess child(argv, {"TAVU_PLATFORM=headless", "XDG_RUNTIME_DIR=" + dir.str()}, out, err);
        ASSERT_TRUE(child.WaitExit());
        EXPECT_EQ(child.Ended(), "exit 1");
        const std::string said = ChildProcess::ReadFile(err);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        // No stderr may contain "(error ", even when the expected phrase is also there.
        EXPECT_EQ(said.find("(error "), std::string::npos) << said;
    }
    // The decode and sprite cases name outputs beside missing, and neither may exist, so a failed
    // read must come before any output is made.
    EXPECT_FALSE(std::filesystem::exists(missing + ".raw"));
    EXPECT_FALSE(std::filesystem::exists(missing + ".png"));
}

}  // namespace
