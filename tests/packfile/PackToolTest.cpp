// tavu-tool pack, run as a modder runs it.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

class PackToolTest : public PackToolRun {
protected:
    // 3.5 MB of bytes that differ from one mebibyte to the next.
    static std::string BigFile(int step, int run)
    {
        std::string big(3500000, '\0');
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * step + i / run);
        return big;
    }
    // t.pk2 with a.txt ("alpha"), big.bin and sub\c.txt ("charlie").
    bool MakeThreeFilePack(const std::string& big)
    {
        IFileManager* fm = Make();
        const bool ok = fm->Create(Path("t.pk2").c_str(), 0) == 1 && PutFile(fm, "a.txt", "alpha") &&
                        PutFile(fm, "big.bin", big) && PutFile(fm, "sub\\c.txt", "charlie");
        fm->Close();
        return ok;
    }
};

TEST_F(PackToolTest, CreateAddListCatExtractRemove)
{
    std::filesystem::create_directories(m_dir / "mod" / "Sprite");
    WriteHostFile(Path("mod/Sprite/hero.spr"), std::string(2000, 'h'));
    WriteHostFile(Path("mod/Param1.txt"), "params");
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("mod")), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("mod/Param1.txt") + " 'res\\Param2.txt'"), 0) << m_err;
    ASSERT_EQ(Run("mkdir " + Q("t.pk2") + " map/Stage1"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("t.pk2")), 0) << m_err;
    EXPECT_EQ(m_out,
              "d          0 mod\\\n"
              "d          0 mod\\Sprite\\\n"
              "f       2000 mod\\Sprite\\hero.spr\n"
              "f          6 mod\\Param1.txt\n"
              "d          0 res\\\n"
              "f          6 res\\Param2.txt\n"
              "d          0 map\\\n"
              "d          0 map\\Stage1\\\n");
    EXPECT_EQ(m_err, "");
    ASSERT_EQ(Run("list " + Q("t.pk2") + " mod/Sprite"), 0);
    EXPECT_EQ(m_out, "f       2000 hero.spr\n");
    ASSERT_EQ(Run("cat " + Q("t.pk2") + " 'RES\\param2.txt'"), 0);
    EXPECT_EQ(m_out, "params");
    ASSERT_EQ(Run("extract " + Q("t.pk2") + " " + Q("out")), 0) << m_err;
    EXPECT_EQ(ReadHostFile(Path("out/mod/Sprite/hero.spr")), std::string(2000, 'h'));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "out/map/Stage1"));
    ASSERT_EQ(Run("extract " + Q("t.pk2") + " mod/Sprite " + Q("out2")), 0) << m_err;
    EXPECT_EQ(ReadHostFile(Path("out2/Sprite/hero.spr")), std::string(2000, 'h'));
    ASSERT_EQ(Run("rm " + Q("t.pk2") + " mod"), 0) << m_err;
    ASSERT_EQ(Run("rm " + Q("t.pk2") + " res/Param2.txt"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("t.pk2")), 0);
    EXPECT_EQ(m_out, "d          0 res\\\nd          0 map\\\nd          0 map\\Stage1\\\n");
}

TEST_F(PackToolTest, FailuresGiveOneLineAndNonZero)
{
    PackImage img;
    img.AddFile(PackImage::ROOT, "f", "x");
    img.Put64(PackImage::EntryAt(PackImage::ROOT, 1) + 106, 1ull << 40);  // data outside the file
    ASSERT_TRUE(img.WriteTo(Path("bad.pk2")));
    WriteHostFile(Path("junk.pk2"), std::string(3000, 'j'));
    const std::string cases[] = {
        "list " + Q("missing.pk2"),
        "list " + Q("junk.pk2"),
        "cat " + Q("bad.pk2") + " f",
        "cat " + Q("bad.pk2") + " nothing",
        "rm " + Q("bad.pk2") + " nothing",
        "add " + Q("bad.pk2") + " " + Q("no-such-file"),
        "extract " + Q("bad.pk2") + " f " + Q("out"),
    };
    for (const std::string& c : cases) {
        EXPECT_EQ(Run(c), 1) << c;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << c << "\n" << m_err;
        EXPECT_EQ(m_err.rfind("tavu-tool pack: ", 0), 0u) << m_err;
    }
    EXPECT_EQ(Run("frobnicate x.pk2"), 2);
    EXPECT_EQ(Run("create"), 2);
    EXPECT_EQ(Run("create --force"), 2);
    // A pack that does not open says why, in the system's words.
    std::filesystem::create_directories(m_dir / "folder.pk2");
    for (const auto& [pack, reason] :
         {std::pair{Q("missing.pk2"), "(No such file or directory)"}, std::pair{Q("folder.pk2"), "(Is a directory)"}}) {
        EXPECT_EQ(Run("list " + pack), 1) << pack;
        EXPECT_EQ(m_err, "tavu-tool pack: cannot open " + pack.substr(1, pack.size() - 2) + ": 팩 파일을 열수 없다. " +
                             reason + "\n");
    }
}

// A pack held by a writer is refused, never shared.
TEST_F(PackToolTest, PackInUseIsRefused)
{
    WriteHostFile(Path("a.txt"), "alpha");
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    IFileManager* holder = Make();
    ASSERT_EQ(holder->Open(Path("t.pk2").c_str(), 0, 1), 1);
    for (const std::string& c :
         {"add " + Q("t.pk2") + " " + Q("a.txt"), "list " + Q("t.pk2"), "create " + Q("t.pk2")}) {
        EXPECT_EQ(Run(c), 1) << c;
        EXPECT_NE(m_err.find("pack is in use"), std::string::npos) << m_err;
    }
    holder->Close();
    EXPECT_EQ(Run("add " + Q("t.pk2") + " " + Q("a.txt")), 0) << m_err;
}

// The entry write at the close fails (the file may not grow that far): the
// command fails, and a replaced file keeps its old content.
TEST_F(PackToolTest, FailedEntryWriteFailsTheCommand)
{
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prlimit is not installed";
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("t.pk2").c_str(), 0), 1);
    // A gap at the start of the data for the new bytes, and the folder's
    // block far behind it.
    ASSERT_TRUE(PutFile(fm, "big.bin", std::string(200000, 'b')));
    ASSERT_TRUE(fm->CreateDirectory("sub"));
    ASSERT_TRUE(PutFile(fm, "sub\\small.txt", "old"));
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(fm->DeleteFile("big.bin"));
    fm->Close();
    WriteHostFile(Path("small.txt"), std::string(100, 'n'));
    const std::string limited = "sh -c \"trap '' XFSZ; exec prlimit --fsize=100000 '" + m_tool + "' pack ";
    for (const char* target : {"sub/small.txt", "sub/other.txt"}) {
        std::string cmd = limited + "add '" + Path("t.pk2") + "' '" + Path("small.txt") + "' " + target + "\" 2>'" +
                          Path("stderr") + "'";
        int rc = std::system(cmd.c_str());
        EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1)
            << target << " " << rc << " " << ReadHostFile(Path("stderr"));
    }
    ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 0), 1);
    EXPECT_EQ(GetFile(fm, "sub\\small.txt"), "old");
    EXPECT_EQ(GetFile(fm, "sub\\other.txt"), "<missing>");
}

// Killed between any two of its writes, a change leaves the pack whole:
// a replaced file is the old one or the new one, an added file is absent or
// complete, and the pack takes changes afterwards.
TEST_F(PackToolTest, KilledAtAnyWriteTheOldOrTheNewStays)
{
    const std::string lib = TAVU_WRITE_CUTOFF_LIB;
    if (!std::filesystem::exists(lib))
        GTEST_SKIP() << "the write cut-off library is not built";
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("base.pk2").c_str(), 0), 1);
    // 19 entries in the root: a new one needs a second block.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(PutFile(fm, ("f" + std::to_string(i)).c_str(), "x"));
    ASSERT_TRUE(PutFile(fm, "a.txt", std::string(5000, 'o')));
    fm->Close();
    WriteHostFile(Path("A.TXT"), std::string(70000, 'n'));
    WriteHostFile(Path("b.txt"), std::string(3000, 'b'));
    std::filesystem::create_directories(m_dir / "in");
    WriteHostFile(Path("in/a.txt"), std::string(9000, 'i'));
    struct Case {
        std::string args;
        const char* path;  // the file to look at afterwards
        std::string before, after;
    } cases[] = {
        {"add 'PACK' " + Q("A.TXT") + " a.txt", "a.txt", std::string(5000, 'o'), std::string(70000, 'n')},
        {"add 'PACK' " + Q("b.txt") + " new/deep/b.txt", "new\\deep\\b.txt", "<missing>", std::string(3000, 'b')},
        {"mkdir 'PACK' m1/m2", "a.txt", std::string(5000, 'o'), std::string(5000, 'o')},
        // The same name on disk and in the pack: the library's own import.
        {"add 'PACK' " + Q("in/a.txt") + " a.txt", "a.txt", std::string(5000, 'o'), std::string(9000, 'i')},
    };
    // Killed at the write, or that write and every later one failing as on
    // a full disk (then the command fails, with exit code 1).
    for (const char* fault : {"", " WRITE_CUTOFF_ERRNO=28"}) {
        for (const Case& c : cases) {
            int finished = -1;
            for (int cut = 0; cut < 200 && finished < 0; ++cut) {
                SCOPED_TRACE(c.args + " cut after " + std::to_string(cut) + " writes" + fault);
                std::filesystem::copy_file(Path("base.pk2"), Path("t.pk2"),
                                           std::filesystem::copy_options::overwrite_existing);
                std::string args = c.args;
                args.replace(args.find("PACK"), 4, Path("t.pk2"));
                std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + lib +
                                  "' WRITE_CUTOFF_AFTER=" + std::to_string(cut) + fault + " '" + m_tool + "' pack " +
                                  args + " >/dev/null 2>&1";
                int rc = std::system(cmd.c_str());
                if ((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 0) {
                    finished = cut;
                } else if (fault[0] != '\0') {
                    EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1) << rc;
                }
                IFileManager* check = Make();
                ASSERT_EQ(check->Open(Path("t.pk2").c_str(), 0, 1), 1);
                std::string got = GetFile(check, c.path);
                EXPECT_TRUE(got == c.before || got == c.after) << got.size() << " bytes";
                if (finished >= 0) {
                    EXPECT_EQ(got, c.after);
                }
                Reports().clear();
                EXPECT_TRUE(PutFile(check, "later.txt", "later"));
                EXPECT_TRUE(Texts(FMCB_ERROR).empty());
                check->Close();
            }
            EXPECT_GT(finished, 0) << c.args;
        }
    }
}

// A replace whose data cannot all be written (the file may not grow that
// far) fails and keeps the old file whole, through the library's import (the
// same name on disk) and through the tool's own copy (another name); a new
// file that cannot be written is not added.
TEST_F(PackToolTest, FailedDataWriteKeepsTheOldFile)
{
    if (std::system("command -v prlimit >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prlimit is not installed";
    std::string old(3000000, '\0'), fresh(2500000, '\0');
    for (size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<char>(i * 7 + i / 1000);
    for (size_t i = 0; i < fresh.size(); ++i)
        fresh[i] = static_cast<char>(i * 13 + 5);
    WriteHostFile(Path("old.bin"), old);
    std::filesystem::create_directories(m_dir / "new");
    WriteHostFile(Path("new/a.bin"), fresh);
    WriteHostFile(Path("new/other.bin"), fresh);
    const std::string limited = "sh -c \"trap '' XFSZ; exec prlimit --fsize=4096000 '" + m_tool + "' pack ";
    for (const char* source : {"new/a.bin", "new/other.bin"}) {
        ASSERT_EQ(Run("create " + Q("p.pk2")), 0);
        ASSERT_EQ(Run("add " + Q("p.pk2") + " " + Q("old.bin") + " 'D\\a.bin'"), 0) << m_err;
        for (const char* target : {"D\\a.bin", "D\\b.bin"}) {
            SCOPED_TRACE(std::string(source) + " to " + target);
            std::string cmd = limited + "add '" + Path("p.pk2") + "' '" + Path(source) + "' '" + target + "'\" 2>'" +
                              Path("stderr") + "'";
            int rc = std::system(cmd.c_str());
            EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1) << rc << " " << ReadHostFile(Path("stderr"));
        }
        IFileManager* fm = Make();
        ASSERT_EQ(fm->Open(Path("p.pk2").c_str(), 0, 1), 1);
        EXPECT_TRUE(GetFile(fm, "D\\a.bin") == old) << source;
        EXPECT_EQ(GetFile(fm, "D\\b.bin"), "<missing>") << source;
        EXPECT_TRUE(PutFile(fm, "D\\later.txt", "later"));
        EXPECT_TRUE(Texts(FMCB_ERROR).empty());
        fm->Close();
    }
}

// A disk file that does not read as its size said (a file of /proc tells
// size 0 and gives more): the add fails and the file it was to replace
// keeps its old content, through the library's import and the tool's copy.
TEST_F(PackToolTest, DiskFileThatReadsOtherThanItsSizeKeepsTheOldFile)
{
    if (!std::filesystem::exists("/proc/self/status"))
        GTEST_SKIP() << "no /proc";
    ASSERT_EQ(Run("create " + Q("p.pk2")), 0);
    WriteHostFile(Path("old.txt"), "old");
    for (const char* name : {"status", "other"}) {
        ASSERT_EQ(Run("add " + Q("p.pk2") + " " + Q("old.txt") + " " + name), 0) << m_err;
        EXPECT_EQ(Run("add " + Q("p.pk2") + " /proc/self/status " + name), 1) << name;
        ASSERT_EQ(Run("cat " + Q("p.pk2") + " " + name), 0) << m_err;
        EXPECT_EQ(m_out, "old") << name;
    }
}

// create replaces a pack, but a file that is no pack only when told to;
// extract writes over no file unless told to, and then over all of them.
TEST_F(PackToolTest, NothingIsWrittenOverWithoutForce)
{
    for (const std::string& bytes : {std::string("notes, not a pack\n"), std::string()}) {
        WriteHostFile(Path("notes.txt"), bytes);
        EXPECT_EQ(Run("create " + Q("notes.txt")), 1);
        EXPECT_NE(m_err.find("is not a pack"), std::string::npos) << m_err;
        EXPECT_NE(m_err.find("--force"), std::string::npos) << m_err;
        EXPECT_EQ(ReadHostFile(Path("notes.txt")), bytes);
    }
    EXPECT_EQ(Run("create --force " + Q("notes.txt")), 0) << m_err;
    EXPECT_EQ(std::filesystem::file_size(Path("notes.txt")), 2816u);
    WriteHostFile(Path("a.txt"), "alpha");
    ASSERT_EQ(Run("add " + Q("notes.txt") + " " + Q("a.txt") + " sub/a.txt"), 0);
    EXPECT_EQ(Run("create " + Q("notes.txt")), 0) << "a pack is replaced";
    EXPECT_EQ(std::filesystem::file_size(Path("notes.txt")), 2816u);

    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    WriteHostFile(Path("b.txt"), "bravo");
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("a.txt") + " sub/a.txt"), 0);
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("b.txt") + " sub/deeper/b.txt"), 0);
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("b.txt") + " top.txt"), 0);
    std::filesystem::create_directories(m_dir / "out" / "sub");
    WriteHostFile(Path("out/sub/a.txt"), "mine");
    WriteHostFile(Path("out/top.txt"), "my top");
    // The whole pack, a folder, a file: each would write over a file of
    // mine, so nothing is written.
    for (const std::string& what : {std::string(), std::string(" sub"), std::string(" top.txt")}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Run("extract " + Q("t.pk2") + what + " " + Q("out")), 1);
        EXPECT_NE(m_err.find("exists"), std::string::npos) << m_err;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
        EXPECT_EQ(ReadHostFile(Path("out/sub/a.txt")), "mine");
        EXPECT_EQ(ReadHostFile(Path("out/top.txt")), "my top");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "sub" / "deeper"));
    }
    ASSERT_EQ(Run("extract " + Q("t.pk2") + " sub/deeper " + Q("out")), 0) << m_err;
    EXPECT_EQ(ReadHostFile(Path("out/deeper/b.txt")), "bravo");
    ASSERT_EQ(Run("extract --force " + Q("t.pk2") + " " + Q("out")), 0) << m_err;
    EXPECT_EQ(ReadHostFile(Path("out/sub/a.txt")), "alpha");
    EXPECT_EQ(ReadHostFile(Path("out/top.txt")), "bravo");
    EXPECT_EQ(ReadHostFile(Path("out/sub/deeper/b.txt")), "bravo");
}

// A name whose bytes CP949 cannot decode is listed with a replacement
// character where they stand, and the rest of the listing goes on.
TEST_F(PackToolTest, UndecodableNamesAreListed)
{
    PackImage img;
    img.AddFile(PackImage::ROOT, "name\xA2\xE8", "x");
    img.AddFile(PackImage::ROOT, "AB\xA2\xE8xz", "yy");
    ASSERT_TRUE(img.WriteTo(Path("odd.pk2")));
    ASSERT_EQ(Run("list " + Q("odd.pk2")), 0) << m_err;
    EXPECT_EQ(m_out, "f          1 name\uFFFD\nf          2 AB\uFFFDxz\n");
}

// A control byte in a name is listed escaped: every entry stays on a line
// of its own.
TEST_F(PackToolTest, ControlBytesInNamesAreListedEscaped)
{
    PackImage img;
    const uint64_t folder = img.AddFolder(PackImage::ROOT, "tab\tbed");
    img.AddFile(folder, "two\nlines", "x");
    img.AddFile(PackImage::ROOT, "bell\a\x7f\r", "yy");
    ASSERT_TRUE(img.WriteTo(Path("odd.pk2")));
    ASSERT_EQ(Run("list " + Q("odd.pk2")), 0) << m_err;
    EXPECT_EQ(m_out,
              "d          0 tab\\x09bed\\\n"
              "f          1 tab\\x09bed\\two\\x0alines\n"
              "f          2 bell\\x07\\x7f\\x0d\n");
}

// An extraction that cannot write a file whole (a full disk: the write-cut
// library fails the N-th write and the later ones) leaves no cut or empty
// file under any name: each file is there whole, or as it was before (a
// file of DIR it was to replace), or not at all.  The message names the
// first file that failed and the system's reason.
TEST_F(PackToolTest, ExtractThatCannotFinishLeavesNoCutFile)
{
    const std::string lib = TAVU_WRITE_CUTOFF_LIB;
    if (!std::filesystem::exists(lib))
        GTEST_SKIP() << "the write cut-off library is not built";
    const std::string big = BigFile(7, 1000);
    ASSERT_TRUE(MakeThreeFilePack(big));
    // The files in the order the extraction writes them, and its writes to
    // each (one a mebibyte).
    struct File {
        const char* path;
        const std::string* bytes;
        int writes;
    };
    const std::string alpha = "alpha", charlie = "charlie", mine = "mine";
    const File files[] = {{"a.txt", &alpha, 1}, {"big.bin", &big, 4}, {"sub/c.txt", &charlie, 1}};
    for (const char* fails : {"", " WRITE_CUTOFF_FAILS=1"}) {
        for (int cut = 0; cut < 6; ++cut) {
            SCOPED_TRACE("writes through: " + std::to_string(cut) + fails);
            const std::filesystem::path out = m_dir / "out";
            std::filesystem::remove_all(out);
            std::filesystem::create_directories(out);
            WriteHostFile((out / "big.bin").string(), mine);
            const std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + lib +
                                    "' WRITE_CUTOFF_ERRNO=28 WRITE_CUTOFF_AFTER=" + std::to_string(cut) + fails + " '" +
                                    m_tool + "' pack extract --force '" + Path("t.pk2") + "' '" + out.string() +
                                    "' 2>'" + Path("stderr") + "'";
            const int rc = std::system(cmd.c_str());
            EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1) << rc;
            const std::string err = ReadHostFile(Path("stderr"));
            EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
            int before = 0;
            for (const File& f : files) {
                const std::filesystem::path p = out / f.path;
                const bool first = before <= cut && cut < before + f.writes;
                const bool whole = cut >= before + f.writes || (fails[0] != '\0' && !first);
                if (first) {
                    EXPECT_NE(err.find(p.string()), std::string::npos) << f.path << " not named: " << err;
                }
                if (whole) {
                    EXPECT_TRUE(ReadHostFile(p.string()) == *f.bytes) << f.path;
                } else if (f.bytes == &big) {
                    EXPECT_EQ(ReadHostFile(p.string()), mine);
                } else {
                    EXPECT_FALSE(std::filesystem::exists(p)) << f.path;
                }
                before += f.writes;
            }
            // No temporary file left behind.
            for (const auto& e : std::filesystem::recursive_directory_iterator(out)) {
                EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
            }
        }
    }
}

// Ctrl-C or SIGTERM at any point of an extraction (raised at its N-th file
// operation): the tool ends with 130 or 143, each file is there whole or
// not at all (the file of DIR it was to replace as it was), and no
// temporary file is left behind.
TEST_F(PackToolTest, SignalledExtractLeavesNoTemporaryFile)
{
    const std::string lib = TAVU_SIGNAL_AFTER_CALLS_LIB;
    if (!std::filesystem::exists(lib))
        GTEST_SKIP() << "the signal library is not built";
    const std::string big = BigFile(5, 999);
    ASSERT_TRUE(MakeThreeFilePack(big));
    const std::string alpha = "alpha", charlie = "charlie", mine = "mine";
    const std::pair<const char*, const std::string*> files[] = {
        {"a.txt", &alpha}, {"big.bin", &big}, {"sub/c.txt", &charlie}};
    for (int sig : {SIGINT, SIGTERM}) {
        int finished = -1;
        for (int n = 0; n < 200 && finished < 0; ++n) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " at operation " + std::to_string(n));
            const std::filesystem::path out = m_dir / "out";
            std::filesystem::remove_all(out);
            std::filesystem::create_directories(out);
            WriteHostFile((out / "big.bin").string(), mine);
            const std::string cmd =
                "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + lib +
                "' SIGNAL_AFTER_CALLS=" + std::to_string(n) + " SIGNAL_NUMBER=" + std::to_string(sig) + " '" + m_tool +
                "' pack extract --force '" + Path("t.pk2") + "' '" + out.string() + "' 2>'" + Path("stderr") + "'";
            const int rc = std::system(cmd.c_str());
            if ((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 0) {
                finished = n;  // no signal: the extraction needs fewer operations
            } else {
                EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 128 + sig)
                    << rc << " " << ReadHostFile(Path("stderr"));
            }
            for (const auto& [path, bytes] : files) {
                const std::filesystem::path p = out / path;
                if (!std::filesystem::exists(p))
                    continue;
                // Read in one piece (ReadHostFile takes a byte at a time).
                std::string got(std::filesystem::file_size(p), '\0');
                std::ifstream(p, std::ios::binary).read(got.data(), static_cast<std::streamsize>(got.size()));
                const std::string& kept = path == std::string("big.bin") ? mine : *bytes;
                EXPECT_TRUE(got == *bytes || got == kept) << path << " is cut: " << got.size() << " bytes";
            }
            for (const auto& e : std::filesystem::recursive_directory_iterator(out)) {
                EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
            }
        }
        EXPECT_GT(finished, 10) << "the extraction was never signalled";
    }
}

// A pack deeper than the library makes folders is listed and extracted to
// the bottom.
TEST_F(PackToolTest, DeepPackIsListedAndExtractedWhole)
{
    PackImage img;
    uint64_t folder = PackImage::ROOT;
    for (int level = 0; level < 300; ++level)
        folder = img.AddFolder(folder, "d");
    img.AddFile(folder, "bottom.txt", "deep");
    ASSERT_TRUE(img.WriteTo(Path("deep.pk2")));
    ASSERT_EQ(Run("list " + Q("deep.pk2")), 0) << m_err;
    EXPECT_EQ(std::count(m_out.begin(), m_out.end(), '\n'), 301);
    std::string bottom;
    for (int level = 0; level < 300; ++level)
        bottom += "d\\";
    EXPECT_NE(m_out.find("f          4 " + bottom + "bottom.txt\n"), std::string::npos);
    ASSERT_EQ(Run("extract " + Q("deep.pk2") + " " + Q("out")), 0) << m_err;
    std::string disk = Path("out");
    for (int level = 0; level < 300; ++level)
        disk += "/d";
    EXPECT_EQ(ReadHostFile(disk + "/bottom.txt"), "deep");
}

// Pack names are CP949; the tool shows and takes them as UTF-8.
TEST_F(PackToolTest, KoreanNamesAreTypedAndShownAsUtf8)
{
    WriteHostFile(Path("a.txt"), "sound");
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("a.txt") + " '효과/소리.txt'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("t.pk2")), 0) << m_err;
    EXPECT_EQ(m_out, "d          0 효과\\\nf          5 효과\\소리.txt\n");
    ASSERT_EQ(Run("cat " + Q("t.pk2") + " '효과\\소리.txt'"), 0) << m_err;
    EXPECT_EQ(m_out, "sound");
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 0), 1);
    EXPECT_EQ(GetFile(fm, "\xC8\xBF\xB0\xFA\\\xBC\xD2\xB8\xAE.txt"), "sound");
}

// Disk names are UTF-8 too: a folder's Korean children are stored in CP949,
// under the folder's own name and under a new one, and adding again
// replaces them rather than adding a second copy.
TEST_F(PackToolTest, KoreanDiskNamesAreStoredAsCp949)
{
    std::filesystem::create_directories(Path("mod/효과"));
    WriteHostFile(Path("mod/효과/소리.txt"), "sound");
    WriteHostFile(Path("mod/음악.txt"), "music");
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    for (const std::string target : {"", " copy", " copy"}) {
        ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("mod") + target), 0) << m_err;
        EXPECT_EQ(m_err, "");
    }
    ASSERT_EQ(Run("list " + Q("t.pk2")), 0) << m_err;
    const std::string tree =
        "d          0 {}\\\nd          0 {}\\효과\\\nf          5 {}\\효과\\소리.txt\n"
        "f          5 {}\\음악.txt\n";
    std::string expected;
    for (const char* top : {"mod", "copy"}) {
        std::string t = tree;
        for (size_t at; (at = t.find("{}")) != std::string::npos;)
            t.replace(at, 2, top);
        expected += t;
    }
    EXPECT_EQ(m_out, expected);
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 0), 1);
    EXPECT_EQ(GetFile(fm, "mod\\\xC8\xBF\xB0\xFA\\\xBC\xD2\xB8\xAE.txt"), "sound");
    EXPECT_EQ(GetFile(fm, "copy\\\xC0\xBD\xBE\xC7.txt"), "music");
}

TEST_F(PackToolTest, FailedAddTakesBackWhatItMade)
{
    // A sparse file too large for a pack makes each add fail part-way.
    std::filesystem::create_directories(Path("mod/deep"));
    WriteHostFile(Path("mod/ok.txt"), "fine");
    WriteHostFile(Path("mod/deep/huge.bin"), "");
    std::filesystem::resize_file(Path("mod/deep/huge.bin"), 5ull << 30);
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    ASSERT_EQ(Run("mkdir " + Q("t.pk2") + " keep"), 0);
    ASSERT_EQ(Run("list " + Q("t.pk2")), 0);
    const std::string before = m_out;
    const std::string cases[] = {
        Q("mod"),                                      // a folder under its own name
        Q("mod") + " keep/renamed",                    // a folder under a new name
        Q("mod/deep/huge.bin") + " new/sub/huge.bin",  // a file in new folders
        Q("mod/deep/huge.bin") + " keep/huge.bin",     // a file in an existing folder
    };
    for (const std::string& c : cases) {
        EXPECT_EQ(Run("add " + Q("t.pk2") + " " + c), 1) << c;
        ASSERT_EQ(Run("list " + Q("t.pk2")), 0);
        EXPECT_EQ(m_out, before) << c;
    }
}

// A pack name that the library would read as a pattern ("*.spr" finds
// Brask.spr) is refused wherever it stands in what add writes, and a plain
// name is refused where a read of it finds an entry whose name is a pattern
// (a pack made before such names were refused): the pack keeps what it had.
TEST_F(PackToolTest, AddTakesNoOtherEntryForTheOneNamed)
{
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    WriteHostFile(Path("brask.bin"), "brask");
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("brask.bin") + " Brask.spr"), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("brask.bin") + " Spr.d/in.txt"), 0) << m_err;
    PackImage img;
    img.AddFile(PackImage::ROOT, "*.spr", "wild");
    ASSERT_TRUE(img.WriteTo(Path("wild.pk2")));
    std::filesystem::create_directories(m_dir / "disk" / "stars");
    WriteHostFile(Path("new.bin"), "new bytes");
    WriteHostFile(Path("disk/*.spr"), "star");
    WriteHostFile(Path("disk/stars/*.txt"), "star");
    const std::string pattern = "검색 패턴으로 읽히는 이름은 쓸수 없다.";
    const std::string shadowed = "(new.spr)를 찾으면 검색 패턴인 이름의 항목(*.spr)이 먼저 찾아진다.";
    const struct {
        const char* pack;
        std::string args;  // after "add PACK"
        std::string says;
    } cases[] = {
        {"t.pk2", Q("new.bin") + " '*.spr'", pattern},
        {"t.pk2", Q("new.bin") + " 'Brask.*'", pattern},
        {"t.pk2", Q("new.bin") + " '*.d/in.txt'", pattern},
        {"t.pk2", Q("new.bin") + " 'Brask.*/x.bin'", pattern},
        {"t.pk2", Q("disk/*.spr"), pattern},  // a disk file under its own name
        {"t.pk2", Q("disk/stars"), pattern},  // a folder holding one
        {"wild.pk2", Q("new.bin") + " new.spr", shadowed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ASSERT_EQ(Run("list " + Q(c.pack)), 0) << m_err;
        const std::string before = m_out;
        EXPECT_EQ(Run("add " + Q(c.pack) + " " + c.args), 1);
        EXPECT_NE(m_err.find(c.says), std::string::npos) << m_err;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
        ASSERT_EQ(Run("list " + Q(c.pack)), 0) << m_err;
        EXPECT_EQ(m_out, before);
    }
    // A plain name still replaces its own file, whatever the case.
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("new.bin") + " BRASK.SPR"), 0) << m_err;
    ASSERT_EQ(Run("cat " + Q("t.pk2") + " brask.spr"), 0) << m_err;
    EXPECT_EQ(m_out, "new bytes");
}

// "Z:" names the root wherever the library meets it in a path: inside a
// path given to add, mkdir or extract, or right behind the leading one in a
// path given to cat or rm, it is refused, with one line, and the pack keeps
// what it had (a leading "Z:" is the root the path starts at; a bare one
// names it as "Z:\" does).  A folder of that name in a pack made elsewhere
// is not extracted: the root is never copied in its place; cat and rm name
// it as ".\Z:" at the root.
TEST_F(PackToolTest, ARootNameInsideAPathIsRefused)
{
    WriteHostFile(Path("imp.txt"), "important");
    WriteHostFile(Path("other.txt"), "other");
    ASSERT_EQ(Run("create " + Q("z.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("z.pk2") + " " + Q("imp.txt") + " important.txt"), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("z.pk2") + " " + Q("other.txt") + " 'Z:\\mods\\other.txt'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("z.pk2")), 0);
    const std::string before = m_out;
    const std::string cases[] = {
        "add " + Q("z.pk2") + " " + Q("other.txt") + " 'mods\\Z:\\important.txt'",
        "add " + Q("z.pk2") + " " + Q("other.txt") + " mods/z:",
        "add " + Q("z.pk2") + " " + Q("other.txt") + " 'Z:\\z:\\important.txt'",
        "mkdir " + Q("z.pk2") + " 'w\\z:'",
        "mkdir " + Q("z.pk2") + " 'w/Z:/deeper'",
        "extract " + Q("z.pk2") + " 'mods\\Z:\\important.txt' " + Q("out"),
        "cat " + Q("z.pk2") + " 'Z:\\Z:\\important.txt'",
        "rm " + Q("z.pk2") + " 'z:/Z:/important.txt'",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Run(c), 1);
        EXPECT_NE(m_err.find("\"Z:\" names the root of the pack and may only start a pack path"), std::string::npos)
            << m_err;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
        ASSERT_EQ(Run("list " + Q("z.pk2")), 0);
        EXPECT_EQ(m_out, before);
        ASSERT_EQ(Run("cat " + Q("z.pk2") + " important.txt"), 0);
        EXPECT_EQ(m_out, "important");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out"));
    }

    PackImage img;
    const uint64_t mods = img.AddFolder(PackImage::ROOT, "mods");
    img.AddFile(PackImage::ROOT, "important.txt", "important");
    img.AddFile(img.AddFolder(mods, "Z:"), "in.txt", "in");
    img.AddFile(mods, "kept.txt", "kept");
    ASSERT_TRUE(img.WriteTo(Path("made.pk2")));
    for (const std::string& what : {std::string(), std::string("mods ")}) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(m_dir / "out");
        EXPECT_EQ(Run("extract " + Q("made.pk2") + " " + what + Q("out")), 1);
        EXPECT_NE(m_err.find("(Z:) 쓸수 없는 이름이다."), std::string::npos) << m_err;
        EXPECT_EQ(ReadHostFile(Path("out/mods/kept.txt")), "kept");
        EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "mods" / "Z:"));
    }
    // The stored folder is listed, read and removed as itself.
    ASSERT_EQ(Run("cat " + Q("made.pk2") + " 'mods\\Z:\\in.txt'"), 0) << m_err;
    EXPECT_EQ(m_out, "in");
    ASSERT_EQ(Run("rm " + Q("made.pk2") + " 'mods\\Z:'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("made.pk2")), 0) << m_err;
    EXPECT_EQ(m_out, "d          0 mods\\\nf          4 mods\\kept.txt\nf          9 important.txt\n");

    // An entry "Z:" of the root: "Z:\Z:\important.txt" is refused, not read
    // or removed as the root's own; ".\Z:" names it.
    PackImage root;
    root.AddFile(root.AddFolder(PackImage::ROOT, "Z:"), "important.txt", "inner");
    root.AddFile(PackImage::ROOT, "important.txt", "the root's");
    ASSERT_TRUE(root.WriteTo(Path("root.pk2")));
    for (const std::string& c :
         {"cat " + Q("root.pk2") + " 'Z:\\Z:\\important.txt'", "rm " + Q("root.pk2") + " 'Z:\\Z:\\important.txt'"}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Run(c), 1);
        EXPECT_NE(m_err.find(".\\Z:"), std::string::npos) << m_err;
        EXPECT_EQ(m_out, "");
        EXPECT_EQ(ReadHostFile(Path("root.pk2")), root.Bytes());
    }
    ASSERT_EQ(Run("cat " + Q("root.pk2") + " '.\\Z:\\important.txt'"), 0) << m_err;
    EXPECT_EQ(m_out, "inner");
    ASSERT_EQ(Run("rm " + Q("root.pk2") + " './Z:'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("root.pk2")), 0) << m_err;
    EXPECT_EQ(m_out, "f         10 important.txt\n");

    // A bare "Z:" is the folder a file goes into, as "Z:\" is.
    ASSERT_EQ(Run("add " + Q("root.pk2") + " " + Q("other.txt") + " 'Z:'"), 0) << m_err;
    ASSERT_EQ(Run("cat " + Q("root.pk2") + " other.txt"), 0) << m_err;
    EXPECT_EQ(m_out, "other");
}

// An entry named Z: (which a path reads as the root), at the root or
// deeper, is listed as .\Z:, and every path list prints names its entry
// again: cat reads it, extract writes it out, rm removes it.
TEST_F(PackToolTest, WhatListPrintsNamesTheEntryAgain)
{
    PackImage img;
    img.AddFile(img.AddFolder(PackImage::ROOT, "Z:"), "important.txt", "inner");
    img.AddFile(img.AddFolder(img.AddFolder(PackImage::ROOT, "mods"), "z:"), "in.txt", "in");
    img.AddFile(PackImage::ROOT, "important.txt", "the root's");
    ASSERT_TRUE(img.WriteTo(Path("z.pk2")));
    ASSERT_EQ(Run("list " + Q("z.pk2")), 0) << m_err;
    EXPECT_EQ(m_out,
              "d          0 .\\Z:\\\n"
              "f          5 .\\Z:\\important.txt\n"
              "d          0 mods\\\n"
              "d          0 mods\\.\\z:\\\n"
              "f          2 mods\\.\\z:\\in.txt\n"
              "f         10 important.txt\n");
    const std::pair<const char*, const char*> files[] = {
        {".\\Z:\\important.txt", "inner"}, {"mods\\.\\z:\\in.txt", "in"}, {"important.txt", "the root's"}};
    for (const auto& [listed, bytes] : files) {
        SCOPED_TRACE(listed);
        ASSERT_EQ(Run("cat " + Q("z.pk2") + " '" + listed + "'"), 0) << m_err;
        EXPECT_EQ(m_out, bytes);
        std::filesystem::remove_all(m_dir / "out");
        ASSERT_EQ(Run("extract " + Q("z.pk2") + " '" + listed + "' " + Q("out")), 0) << m_err;
        const std::string path = listed;
        EXPECT_EQ(ReadHostFile(Path("out/" + path.substr(path.rfind('\\') + 1))), bytes);
    }
    ASSERT_EQ(Run("rm " + Q("z.pk2") + " '.\\Z:'"), 0) << m_err;
    ASSERT_EQ(Run("rm " + Q("z.pk2") + " 'mods\\.\\z:'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("z.pk2")), 0) << m_err;
    EXPECT_EQ(m_out, "d          0 mods\\\nf         10 important.txt\n");
}

// The pack's walks enter no folder whose name begins with "." (a pack made
// elsewhere may hold one): list says so as a warning, extract writes the
// rest and fails, naming each; files so named are listed and extracted.
TEST_F(PackToolTest, FoldersTheWalkPassesOverAreNamed)
{
    PackImage img;
    img.AddFile(img.AddFolder(PackImage::ROOT, ".cache"), "c.bin", "cached");
    const uint64_t mods = img.AddFolder(PackImage::ROOT, "mods");
    img.AddFile(img.AddFolder(mods, "..git"), "HEAD", "head");
    img.AddFile(mods, "a.txt", "alpha");
    img.AddFile(mods, ".hidden.txt", "hidden");
    img.AddFile(PackImage::ROOT, ".cfg", "config");
    ASSERT_TRUE(img.WriteTo(Path("h.pk2")));
    const std::string cache =
        "Z:\\.cache\\: a folder whose name begins with \".\" is passed over by the pack's walks; it was not ";
    const std::string git =
        "Z:\\mods\\..git\\: a folder whose name begins with \".\" is passed over by the pack's walks; it was not ";

    ASSERT_EQ(Run("list " + Q("h.pk2")), 0) << m_err;
    EXPECT_EQ(m_out,
              "d          0 mods\\\n"
              "f          5 mods\\a.txt\n"
              "f          6 mods\\.hidden.txt\n"
              "f          6 .cfg\n");
    EXPECT_EQ(m_err, "tavu-tool pack: warning: " + cache + "listed\ntavu-tool pack: warning: " + git + "listed\n");
    ASSERT_EQ(Run("list " + Q("h.pk2") + " mods"), 0) << m_err;
    EXPECT_EQ(m_err, "tavu-tool pack: warning: " + git + "listed\n");

    struct Case {
        const char* args;  // between the pack and DIR
        std::string said;
        std::vector<std::pair<std::string, std::string>> written;  // DIR's files
    };
    const Case cases[] = {
        {"",
         "cannot extract all of the pack: " + cache + "extracted; 1 more failed",
         {{"mods/a.txt", "alpha"}, {"mods/.hidden.txt", "hidden"}, {".cfg", "config"}}},
        {"mods",
         "cannot extract mods: " + git + "extracted",
         {{"mods/a.txt", "alpha"}, {"mods/.hidden.txt", "hidden"}}},
        // Named, such a folder is extracted as any other.
        {"'.cache'", "", {{".cache/c.bin", "cached"}}},
    };
    for (const bool force : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.args) + (force ? " --force" : ""));
            std::filesystem::remove_all(m_dir / "out");
            const int rc =
                Run(std::string("extract ") + (force ? "--force " : "") + Q("h.pk2") + " " + c.args + " " + Q("out"));
            if (c.said.empty()) {
                EXPECT_EQ(rc, 0) << m_err;
                EXPECT_EQ(m_err, "");
            } else {
                EXPECT_EQ(rc, 1);
                EXPECT_EQ(m_err, "tavu-tool pack: " + c.said + "\n");
            }
            std::vector<std::pair<std::string, std::string>> found;
            for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir / "out"))
                if (e.is_regular_file())
                    found.emplace_back(std::filesystem::relative(e.path(), m_dir / "out").string(),
                                       ReadHostFile(e.path().string()));
            std::sort(found.begin(), found.end());
            std::vector<std::pair<std::string, std::string>> written = c.written;
            std::sort(written.begin(), written.end());
            EXPECT_EQ(found, written);
        }
    }
    EXPECT_EQ(ReadHostFile(Path("h.pk2")), img.Bytes());
}

// Damage a search does not show fails list, extract, add, mkdir, rm and
// browse alike, the report naming the entry, and the pack is left as it
// was: an entry whose type byte is none of the format's, data past the
// pack's end, a folder block over a file's data, a free "." or "..".
TEST_F(PackToolTest, DamageTheSearchesDoNotShowFailsEveryCommand)
{
    struct Case {
        const char* what;
        void (*damage)(PackImage&, uint64_t mods, uint64_t file);
        const char* says;
    };
    const Case cases[] = {
        {"a file of type 9", [](PackImage& img, uint64_t, uint64_t file) { img.Put8(file, 9); },
         "(Z:\\mods\\f.txt) 알수 없는 종류(9)의 항목이다."},
        {"a folder of type 65",
         [](PackImage& img, uint64_t, uint64_t) { img.Put8(PackImage::EntryAt(PackImage::ROOT, 1), 65); },
         "(Z:\\mods) 알수 없는 종류(65)의 항목이다."},
        {"data past the end", [](PackImage& img, uint64_t, uint64_t file) { img.Put32(file + 114, 1u << 20); },
         "(Z:\\mods\\f.txt) 파일 데이터가 팩을 벗어 났다."},
        {"data over a folder block",
         [](PackImage& img, uint64_t mods, uint64_t file) { img.Put64(file + 106, mods + 100); },
         "(Z:\\mods\\, Z:\\mods\\f.txt) 팩의 영역이 서로 겹친다."},
        {"the root's . free", [](PackImage& img, uint64_t, uint64_t) { img.Put8(PackImage::ROOT, 0); },
         "(Z:\\) 폴더의 . 항목이 없다."},
        {"a folder's .. free",
         [](PackImage& img, uint64_t mods, uint64_t) { img.Put8(PackImage::EntryAt(mods, 1), 0); },
         "(Z:\\mods) 폴더의 .. 항목이 없다."},
    };
    WriteHostFile(Path("new.txt"), "new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackImage img;
        const uint64_t mods = img.AddFolder(PackImage::ROOT, "mods");
        const uint64_t file = img.AddFile(mods, "f.txt", "the file");
        img.AddFile(PackImage::ROOT, "top.txt", "top");
        c.damage(img, mods, file);
        ASSERT_TRUE(img.WriteTo(Path("d.pk2")));
        std::filesystem::remove_all(m_dir / "out");
        for (const std::string& command :
             {"list " + Q("d.pk2"), "extract " + Q("d.pk2") + " " + Q("out"), "add " + Q("d.pk2") + " " + Q("new.txt"),
              "mkdir " + Q("d.pk2") + " new", "rm " + Q("d.pk2") + " top.txt"}) {
            SCOPED_TRACE(command);
            EXPECT_EQ(Run(command), 1);
            EXPECT_NE(m_err.find(c.says), std::string::npos) << m_err;
            EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
            EXPECT_EQ(ReadHostFile(Path("d.pk2")), img.Bytes());
        }
        // The browse dialog says it too (headless, its box on stderr), and
        // the command fails however the dialog ends.
        const std::string browse = "TAVU_PLATFORM=headless TAVU_BROWSE='click top.txt;ok' '" + m_tool + "' browse " +
                                   Q("d.pk2") + " >/dev/null 2>" + Q("stderr");
        const int rc = std::system(browse.c_str());
        m_err = ReadHostFile(Path("stderr"));
        EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1) << rc << " " << m_err;
        EXPECT_NE(m_err.find("[message box]"), std::string::npos) << m_err;
        EXPECT_NE(m_err.find(c.says), std::string::npos) << m_err;
    }
}

TEST_F(PackToolTest, LargeImportShowsProgress)
{
    WriteHostFile(Path("big.bin"), std::string(9u << 20, 'b'));
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("t.pk2") + " " + Q("big.bin")), 0) << m_err;
    EXPECT_NE(m_err.find("pack: big.bin 50%"), std::string::npos) << m_err;
    EXPECT_NE(m_err.find("pack: big.bin 100%"), std::string::npos) << m_err;
}

}  // namespace
