// Every tavu-tool command that writes, under a file-size limit (ulimit -f):
// the write that goes past it fails, and the command says so with the
// system's reason and exits 1 instead of dying of SIGXFSZ (exit 153) with
// nothing said.  A file it was writing is not left cut under its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "tools/lib/art/CSprBuilder.h"
#include "tools/lib/art/CSylBuilder.h"
#include "tools/lib/pack/PackImage.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

namespace fs = std::filesystem;

namespace {

const std::string kLimitTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";

void PutBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PutBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    PutBytes(path, std::string(bytes.begin(), bytes.end()));
}

struct SRun {
    std::string ended;  // "exit N" or "signal N"
    std::string err;
};

// Runs tavu-tool with ARGS in FOLDER, its file-size limit set to LIMIT
// bytes (as ulimit -f does) and ENV added: standard output to the file OUT
// in FOLDER (limited too; /dev/null when ""), standard error to a pipe the
// test reads (not limited, so the message gets out).
SRun RunLimited(const fs::path& folder, uint64_t limit, const std::vector<std::string>& args,
                const std::string& out = "", const std::vector<std::string>& env = {})
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    std::vector<std::string> argv{kLimitTool};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess tool([&] {
        ::close(pipeFds[0]);
        const rlimit r{limit, limit};
        const int o = ::open(out.empty() ? "/dev/null" : (folder / out).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::chdir(folder.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &r) != 0 || o < 0 || ::dup2(o, 1) < 0 ||
            ::dup2(pipeFds[1], 2) < 0)
            return 126;
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> cargs;
        for (const std::string& a : argv)
            cargs.push_back(const_cast<char*>(a.c_str()));
        cargs.push_back(nullptr);
        ::execv(cargs[0], cargs.data());
        return 127;
    });
    ::close(pipeFds[1]);
    SRun run;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        run.err.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    run.ended = tool.WaitExit() ? tool.Ended() : "running";
    return run;
}

// A pack of 40 small files (its listing is over a KiB) and one of 300 kB.
PackImage SomePack(const std::string& big)
{
    PackImage img;
    for (int i = 0; i < 40; ++i)
        img.AddFile(PackImage::ROOT, "file-" + std::to_string(i) + ".txt", "small");
    img.AddFile(PackImage::ROOT, "big.bin", big);
    return img;
}

std::vector<uint8_t> SomeSprite() { return CSprBuilder::Square(20, 0x8430); }

std::string SomeMpegAudio()
{
    CMp3FrameWriter::Header h;
    h.layer = 2;
    h.bitrateIndex = 10;
    h.sampleIndex = 1;
    // 20 frames (480 ms): the player takes a track of a few frames for a
    // damaged one.
    std::string bytes;
    for (int i = 0; i < 20; ++i)
        bytes += CMp3FrameWriter::Layer12Frame(h, CMp3FrameWriter::Body{3, 0, 20, 2, false});
    return bytes;
}

const char kScript[] =
    "#MirelAIScriptFilesVer1--\n#InitializingInformation--\n#PatternData--\n"
    "0:(wait:10)(if:((tdd:0,80)&(rnd:50)),(attack:1),(jump:5,45))\n  (goto:1)\n1:(wait:5)(goto:0)\n";

TEST(ToolWriteLimit, EveryWritingCommandReportsTheFailedWrite)
{
    if (!fs::exists(kLimitTool))
        GTEST_SKIP() << "tavu-tool is not built";
    ScratchDir scratch("tool-write-limit-");
    const fs::path dir = scratch.path;
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + i / 977);
    ASSERT_TRUE(SomePack(big).WriteTo((dir / "p.pk2").string()));
    PutBytes(dir / "big.bin", big);
    PutBytes(dir / "in.mp2", SomeMpegAudio());
    PutBytes(dir / "s.spr", SomeSprite());
    CSylBuilder map;
    map.object.grid.Resize(4, 4, 0);
    map.grid.Resize(4, 4, 0);
    PutBytes(dir / "m.syl", map.Build());
    PutBytes(dir / "Boss.txt", std::string(kScript));
    fs::create_directories(dir / "folder");
    PutBytes(dir / "folder" / "a.txt", std::string("alpha"));
    // Unlimited: an empty pack to change, and a compiled code to read.
    const uint64_t none = RLIM_INFINITY;
    ASSERT_EQ(RunLimited(dir, none, {"pack", "create", "empty.pk2"}).ended, "exit 0");
    fs::copy_file(dir / "p.pk2", dir / "old.pk2");
    PutBytes(dir / "notes.txt", std::string(5000, 'n'));
    ASSERT_EQ(RunLimited(dir, none, {"compile", "Boss.txt"}).ended, "exit 0");
    // A limit the compiled code fits under and its log does not.
    const uint64_t codeSize = fs::file_size(dir / "Boss.txt.out"), logSize = fs::file_size(dir / "Boss.txt.err");
    ASSERT_GT(logSize, codeSize + 1);
    fs::rename(dir / "Boss.txt.out", dir / "Boss.out");

    struct Case {
        uint64_t limit;                 // bytes
        std::vector<std::string> args;  // after the tool's name
        std::string out;                // where standard output goes ("" for nowhere)
        std::string made;               // a file the command may not leave cut ("" for none)
        std::vector<std::string> env = {};
        std::string kept = "";  // a file the command was to replace, which stays as it was
    } cases[] = {
        {0, {"--help"}, "out.txt", ""},
        {0, {"--version"}, "out.txt", ""},
        {0, {"pack", "list", "p.pk2"}, "out.txt", ""},
        {0, {"pack", "cat", "p.pk2", "big.bin"}, "out.txt", ""},
        {2048, {"pack", "create", "new.pk2"}, "", "new.pk2"},
        {2048, {"pack", "create", "old.pk2"}, "", "", {}, "old.pk2"},
        {2048, {"pack", "create", "--force", "notes.txt"}, "", "", {}, "notes.txt"},
        // An empty pack is 2816 bytes; a folder adds a block of 2560.
        {4096, {"pack", "mkdir", "empty.pk2", "a/b"}, "", ""},
        {100000, {"pack", "add", "empty.pk2", "big.bin"}, "", ""},
        {100000, {"pack", "extract", "p.pk2", "x"}, "", "x/big.bin"},
        {0, {"decode", "in.mp2", "out.raw"}, "", "out.raw"},
        {0, {"decode", "--wav", "in.mp2", "out.wav"}, "", "out.wav"},
        // The recording is cut well past its header.
        {4096, {"play", "--record", "rec.wav", "in.mp2"}, "", "rec.wav", {"TAVU_PLATFORM=headless"}},
        {0, {"sprite", "s.spr"}, "out.txt", ""},
        {0, {"sprite", "s.spr", "0", "0", "0", "-o", "s.png"}, "", "s.png"},
        {0, {"map", "m.syl"}, "out.txt", ""},
        {0, {"map", "m.syl", "-o", "m.png"}, "", "m.png"},
        {0, {"compile", "Boss.txt"}, "", ""},
        {codeSize + 1, {"compile", "Boss.txt"}, "", ""},
        {0, {"compile", "--dump", "Boss.out"}, "out.txt", ""},
        {0, {"run", "Boss.out", "--steps", "50"}, "out.txt", ""},
        {0, {"browse", "folder"}, "out.txt", "", {"TAVU_PLATFORM=headless", "TAVU_BROWSE=click a.txt;ok"}},
        // The parameter files go into the main pack; the script sources
        // (over 3 KiB) are plain files.
        {10000, {"data", "d1", "--only", "params"}, "out.txt", ""},
        {3072, {"data", "d2", "--only", "scripts"}, "out.txt", ""},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const std::string& a : c.args)
            words += " " + a;
        SCOPED_TRACE(words);
        const std::string before = c.kept.empty() ? "" : ChildProcess::ReadFile((dir / c.kept).string());
        const SRun r = RunLimited(dir, c.limit, c.args, c.out, c.env);
        EXPECT_EQ(r.ended, "exit 1") << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        if (!c.made.empty()) {
            EXPECT_FALSE(fs::exists(dir / c.made));
        }
        if (!c.kept.empty()) {
            EXPECT_TRUE(ChildProcess::ReadFile((dir / c.kept).string()) == before) << c.kept << " changed";
        }
        // Nor a temporary file beside it.
        for (const std::string& file : {c.made, c.kept}) {
            if (file.empty())
                continue;
            const std::string name = (dir / file).filename().string();
            for (const auto& e : fs::directory_iterator((dir / file).parent_path())) {
                EXPECT_TRUE(e.path().filename() == name || e.path().filename().string().find(name) == std::string::npos)
                    << e.path();
            }
        }
    }
    // A data run that fails leaves no folder it made.
    EXPECT_FALSE(fs::exists(dir / "d1"));
    EXPECT_FALSE(fs::exists(dir / "d2"));
}

}  // namespace
