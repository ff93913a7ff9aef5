// tavu-tool data over a data set already in place: a run that fails (a
// module whose encoder fails), is ended by Ctrl-C or SIGTERM, or is killed
// leaves the old data set byte for byte as it was, and what it made goes
// (at once, or at the start of the next run); a run of some modules
// replaces their files and keeps every other entry of the packs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

const std::string kDataTool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
// Where a run makes its files, beside their final places.
constexpr const char kStage[] = ".tavu-data-new";

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file and folder below root, with the files' bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(e.path(), root).string();
        all[rel] = e.is_directory() ? "<folder>" : ChildProcess::ReadFile(e.path().string());
    }
    return all;
}

// The paths whose bytes differ between two snapshots, or that one of them
// lacks ("" when none).
std::string Differences(const std::map<std::string, std::string>& now, const std::map<std::string, std::string>& before)
{
    std::string out;
    for (const auto& [path, bytes] : now) {
        const auto it = before.find(path);
        if (it == before.end() || it->second != bytes)
            out += (it == before.end() ? "new " : "changed ") + path + "\n";
    }
    for (const auto& [path, bytes] : before)
        if (now.count(path) == 0)
            out += "gone " + path + "\n";
    return out;
}

bool HasStage(const fs::path& root)
{
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename() == kStage)
            return true;
    return false;
}

// A FIFO whose buffer is full and never read: a program that writes its
// standard output there stops at its first flush, mid-run, until it is
// signalled.
class CFullPipe {
public:
    explicit CFullPipe(const std::string& path)
    {
        ::mkfifo(path.c_str(), 0600);
        m_read = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        const int w = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        const char byte = 0;
        while (w >= 0 && ::write(w, &byte, 1) == 1) {
        }
        if (w >= 0)
            ::close(w);
    }
    ~CFullPipe()
    {
        if (m_read >= 0)
            ::close(m_read);
    }
    bool Ready() const { return m_read >= 0; }

private:
    int m_read = -1;
};

class DataRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kDataTool))
            GTEST_SKIP() << "tavu-tool is not built";
        // An old data set: packs holding an entry of a modder's each, plain
        // files of our own bytes, and a file of the user's beside them.
        for (const char* f : {"res/0.dat", "Brask.txt", "mov/nalvex.mpg", "notes.txt", "mod.txt"})
            Write(m_old / f, std::string("old ") + f);
        for (const char* pack : {"res/Tavu.pk2", "res/music.pk2"}) {
            const std::string path = (m_old / pack).string();
            ASSERT_TRUE(RunsCleanly({kDataTool, "pack", "create", path}));
            ASSERT_TRUE(RunsCleanly({kDataTool, "pack", "add", path, (m_old / "mod.txt").string(), "Mods\\mod.txt"}));
        }
        m_before = Snapshot(m_old);
    }
    bool RunsCleanly(const std::vector<std::string>& argv) const
    {
        ChildProcess tool(argv, {}, Out("setup-out"), Out("setup-err"));
        return tool.WaitExit() && tool.Ended() == "exit 0";
    }
    // The pack's listing, as `pack list` prints it.
    std::string Listing(const char* pack) const
    {
        ChildProcess tool({kDataTool, "pack", "list", (m_old / pack).string()}, {}, Out("list"), Out("list-err"));
        return tool.WaitExit() && tool.Ended() == "exit 0" ? ChildProcess::ReadFile(Out("list")) : "(no listing)";
    }
    std::vector<std::string> Args(const std::string& only) const
    {
        return {kDataTool, "data", m_old.string(), "--only", only};
    }
    std::string Out(const std::string& name) const { return (m_scratch / name).string(); }

    ScratchDir m_scratch{"data-run-"};
    const fs::path m_old = m_scratch / "game";
    std::map<std::string, std::string> m_before;
};

// A module that fails (its encoder, ffmpeg, fails) after others have made
// their files: nothing of the old set changes and nothing made is left.
TEST_F(DataRun, FailingModuleKeepsTheOldDataSet)
{
    const fs::path fake = m_scratch / "fake-bin";
    Write(fake / "ffmpeg", "#!/bin/sh\nexit 1\n");
    fs::permissions(fake / "ffmpeg", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    ChildProcess tool(Args("params,scripts,movies"), {"PATH=" + fake.string() + ":" + (path ? path : "/usr/bin:/bin")},
                      Out("out"), Out("err"));
    ASSERT_TRUE(tool.WaitExit());
    EXPECT_EQ(tool.Ended(), "exit 1");
    const std::string err = ChildProcess::ReadFile(Out("err"));
    EXPECT_NE(err.find("module 'movies' failed"), std::string::npos) << err;
    EXPECT_TRUE(Snapshot(m_old) == m_before) << err;
}

// Ctrl-C or SIGTERM in the middle of a run (stopped at its first output
// line, after the scripts module made its files).  The signal is taken by
// whichever thread the system picks: the main one, whose write to the full
// pipe it breaks off, or another one, while the main thread stays blocked
// in that write.
TEST_F(DataRun, SignalledRunKeepsTheOldDataSet)
{
    for (int sig : {SIGINT, SIGTERM}) {
        for (bool mainThread : {true, false}) {
            SCOPED_TRACE(std::to_string(sig) + (mainThread ? " to the main thread" : " to another thread"));
            const std::string fifo = Out("fifo-" + std::to_string(sig) + (mainThread ? "m" : "o"));
            CFullPipe pipe(fifo);
            ASSERT_TRUE(pipe.Ready());
            ChildProcess tool(Args("scripts,movies"), {}, fifo, Out("err"));
            const std::string task = "/proc/" + std::to_string(tool.Pid()) + "/task/";
            ASSERT_TRUE(tool.WaitFor([&] {
                // Blocked in its write to the pipe (where the system tells).
                const std::string where = ChildProcess::ReadFile(task + std::to_string(tool.Pid()) + "/wchan");
                return fs::exists(m_old / kStage / "Brask.txt") &&
                       (where.find("pipe_write") != std::string::npos || where.empty() || where == "0");
            })) << ChildProcess::ReadFile(Out("err"));
            pid_t other = 0;
            for (const auto& e : fs::directory_iterator(task))
                if (const pid_t tid = static_cast<pid_t>(std::stol(e.path().filename().string())); tid != tool.Pid())
                    other = tid;
            if (mainThread) {
                ::syscall(SYS_tgkill, tool.Pid(), tool.Pid(), sig);
            } else {
                ASSERT_NE(other, 0) << "no thread but the main one";
                ::syscall(SYS_tgkill, tool.Pid(), other, sig);
            }
            ASSERT_TRUE(tool.WaitExit());
            EXPECT_EQ(tool.Ended(), "exit " + std::to_string(128 + sig));
            EXPECT_TRUE(Snapshot(m_old) == m_before) << ChildProcess::ReadFile(Out("err"));
        }
    }
}

// Ctrl-C or SIGTERM while an encoder runs (the movies' ffmpeg, a stand-in
// that waits to be ended; the music's lame runs the same way, but its music
// is slow to compose under the sanitizers): the encoder ends with the run,
// which ends with 130 or 143 and leaves the old data set as it was.
TEST_F(DataRun, SignalWhileEncodingEndsTheEncoders)
{
    const fs::path fake = m_scratch / "fake-bin", started = m_scratch / "started";
    Write(fake / "ffmpeg", "#!/bin/sh\n: > '" + started.string() + "'/$$\nexec sleep 120\n");
    fs::permissions(fake / "ffmpeg", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    const std::string env = "PATH=" + fake.string() + ":" + (path ? path : "/usr/bin:/bin");
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        fs::remove_all(started);
        fs::create_directories(started);
        ChildProcess tool(Args("movies"), {env}, Out("out"), Out("err"));
        ASSERT_TRUE(tool.WaitFor([&] { return !fs::is_empty(started); })) << ChildProcess::ReadFile(Out("err"));
        tool.Signal(sig);
        ASSERT_TRUE(tool.WaitExit()) << "the encoder holds the run up";
        EXPECT_EQ(tool.Ended(), "exit " + std::to_string(128 + sig)) << ChildProcess::ReadFile(Out("err"));
        EXPECT_EQ(Differences(Snapshot(m_old), m_before), "") << ChildProcess::ReadFile(Out("err"));
        for (const auto& e : fs::directory_iterator(started)) {
            const pid_t pid = static_cast<pid_t>(std::stol(e.path().filename().string()));
            EXPECT_TRUE(ChildProcess::Eventually([&] { return ChildProcess::Gone(pid); }))
                << "the encoder " << pid << " runs on";
        }
    }
}

// A killed run leaves its files beside the old set (which stays as it
// was), and a second run meanwhile is refused; the next run removes them,
// and a whole run puts its own files in place.
TEST_F(DataRun, KilledRunIsClearedByTheNextOne)
{
    {
        CFullPipe pipe(Out("fifo"));
        ASSERT_TRUE(pipe.Ready());
        ChildProcess tool(Args("scripts,movies"), {}, Out("fifo"), Out("err"));
        ASSERT_TRUE(tool.WaitFor([&] { return fs::exists(m_old / kStage / "Brask.txt"); }))
            << ChildProcess::ReadFile(Out("err"));
        ChildProcess second(Args("params"), {}, Out("out2"), Out("err2"));
        ASSERT_TRUE(second.WaitExit());
        EXPECT_EQ(second.Ended(), "exit 1");
        EXPECT_NE(ChildProcess::ReadFile(Out("err2")).find("another 'tavu-tool data'"), std::string::npos)
            << ChildProcess::ReadFile(Out("err2"));
        EXPECT_TRUE(fs::exists(m_old / kStage / "Brask.txt")) << "the second run took the first one's files";
        tool.Signal(SIGKILL);
        ASSERT_TRUE(tool.WaitExit());
    }
    ASSERT_TRUE(HasStage(m_old));
    std::map<std::string, std::string> after = Snapshot(m_old);
    std::erase_if(after, [](const auto& e) { return e.first.find(kStage) != std::string::npos; });
    EXPECT_TRUE(after == m_before);

    ChildProcess next(Args("params"), {}, Out("out3"), Out("err3"));
    ASSERT_TRUE(next.WaitExit());
    ASSERT_EQ(next.Ended(), "exit 0") << ChildProcess::ReadFile(Out("err3"));
    EXPECT_FALSE(HasStage(m_old));
    after = Snapshot(m_old);
    EXPECT_NE(after["res/Tavu.pk2"], m_before["res/Tavu.pk2"]);
    for (const char* kept : {"res/music.pk2", "res/0.dat", "Brask.txt", "mov/nalvex.mpg", "notes.txt"}) {
        EXPECT_EQ(after[kept], m_before[kept]) << kept;
    }
}

// A run of some modules over a data set in place: their entries replace
// those of the same names, every other entry of the packs stays (a
// modder's among them), and a pack none of them writes into is not
// touched.  A pack in place that is no pack is refused, not made afresh.
TEST_F(DataRun, OnlyKeepsEveryOtherEntryOfThePacks)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first run" : "again, over its own files");
        ChildProcess tool(Args("params"), {}, Out("out"), Out("err"));
        ASSERT_TRUE(tool.WaitExit());
        ASSERT_EQ(tool.Ended(), "exit 0") << ChildProcess::ReadFile(Out("err"));
        const std::string listing = Listing("res/Tavu.pk2");
        for (const char* entry : {"Mods\\mod.txt", "Param1.txt", "Param2.txt", "Param3.txt"})
            EXPECT_NE(listing.find(entry), std::string::npos) << entry << " is missing:\n" << listing;
        EXPECT_EQ(Differences(Snapshot(m_old), m_before), "changed res/Tavu.pk2\n");
    }
    // The parameter files are what a run into an empty folder makes.
    ChildProcess fresh({kDataTool, "data", (m_scratch / "fresh").string(), "--only", "params"}, {}, Out("out"),
                       Out("err"));
    ASSERT_TRUE(fresh.WaitExit());
    for (const char* param : {"Param1.txt", "Param3.txt"}) {
        ChildProcess kept({kDataTool, "pack", "cat", (m_old / "res/Tavu.pk2").string(), param}, {}, Out("kept"),
                          Out("err"));
        ChildProcess made({kDataTool, "pack", "cat", (m_scratch / "fresh/res/Tavu.pk2").string(), param}, {},
                          Out("made"), Out("err"));
        ASSERT_TRUE(kept.WaitExit() && made.WaitExit());
        EXPECT_EQ(ChildProcess::ReadFile(Out("kept")), ChildProcess::ReadFile(Out("made"))) << param;
    }

    Write(m_old / "res/Tavu.pk2", "not a pack");
    m_before = Snapshot(m_old);
    ChildProcess refused(Args("params"), {}, Out("out"), Out("err"));
    ASSERT_TRUE(refused.WaitExit());
    EXPECT_EQ(refused.Ended(), "exit 1");
    const std::string err = ChildProcess::ReadFile(Out("err"));
    EXPECT_NE(err.find("to keep its other entries"), std::string::npos) << err;
    EXPECT_EQ(Differences(Snapshot(m_old), m_before), "");
    // Modules that write no pack leave it to the user.
    ChildProcess scripts(Args("scripts"), {}, Out("out"), Out("err"));
    ASSERT_TRUE(scripts.WaitExit());
    EXPECT_EQ(scripts.Ended(), "exit 0") << ChildProcess::ReadFile(Out("err"));
    EXPECT_EQ(Snapshot(m_old)["res/Tavu.pk2"], "not a pack");
}

}  // namespace
