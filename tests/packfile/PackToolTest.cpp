// tavu-tool pack, run as a modder runs it.
#include <algorithm>
#include <cstdlib>

#include "PackTestSupport.h"
#include "tools/lib/PackImage.h"

namespace {

class PackToolTest : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        m_tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
        if (!std::filesystem::exists(m_tool))
            GTEST_SKIP() << "tavu-tool is not built";
    }
    // Runs "tavu-tool pack ARGS"; the exit code, with stdout and stderr kept.
    int Run(const std::string& args)
    {
        std::string cmd = "'" + m_tool + "' pack " + args + " >'" + Path("stdout") + "' 2>'" + Path("stderr") + "'";
        int rc = std::system(cmd.c_str());
        m_out = ReadHostFile(Path("stdout"));
        m_err = ReadHostFile(Path("stderr"));
        // The shell's status: the exit code in the second byte, a signal in the first.
        return (rc & 0x7F) == 0 ? (rc >> 8) & 0xFF : -1;
    }
    std::string Q(const std::string& name) { return "'" + Path(name) + "'"; }

    std::string m_tool, m_out, m_err;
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
}

// A pack held by a writer is refused, never shared.
TEST_F(PackToolTest, PackInUseIsRefused)
{
    WriteHostFile(Path("a.txt"), "alpha");
    ASSERT_EQ(Run("create " + Q("t.pk2")), 0);
    IFileManager* holder = Make();
    ASSERT_EQ(holder->Open(Path("t.pk2").c_str(), 0, 1), 1);
    for (const std::string& c : {"add " + Q("t.pk2") + " " + Q("a.txt"), "list " + Q("t.pk2"),
                                 "create " + Q("t.pk2")}) {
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
        EXPECT_TRUE((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 1) << target << " " << rc << " "
                                                                  << ReadHostFile(Path("stderr"));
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
    struct Case {
        std::string args;
        const char* path;     // the file to look at afterwards
        std::string before, after;
    } cases[] = {
        {"add 'PACK' " + Q("A.TXT") + " a.txt", "a.txt", std::string(5000, 'o'), std::string(70000, 'n')},
        {"add 'PACK' " + Q("b.txt") + " new/deep/b.txt", "new\\deep\\b.txt", "<missing>", std::string(3000, 'b')},
        {"mkdir 'PACK' m1/m2", "a.txt", std::string(5000, 'o'), std::string(5000, 'o')},
    };
    for (const Case& c : cases) {
        int finished = -1;
        for (int cut = 0; cut < 200 && finished < 0; ++cut) {
            SCOPED_TRACE(c.args + " cut after " + std::to_string(cut) + " writes");
            std::filesystem::copy_file(Path("base.pk2"), Path("t.pk2"), std::filesystem::copy_options::overwrite_existing);
            std::string args = c.args;
            args.replace(args.find("PACK"), 4, Path("t.pk2"));
            std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + lib +
                              "' WRITE_CUTOFF_AFTER=" + std::to_string(cut) + " '" + m_tool + "' pack " + args +
                              " >/dev/null 2>&1";
            int rc = std::system(cmd.c_str());
            if ((rc & 0x7F) == 0 && ((rc >> 8) & 0xFF) == 0)
                finished = cut;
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
    const std::string tree = "d          0 {}\\\nd          0 {}\\효과\\\nf          5 {}\\효과\\소리.txt\n"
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
        Q("mod"),                                              // a folder under its own name
        Q("mod") + " keep/renamed",                            // a folder under a new name
        Q("mod/deep/huge.bin") + " new/sub/huge.bin",          // a file in new folders
        Q("mod/deep/huge.bin") + " keep/huge.bin",             // a file in an existing folder
    };
    for (const std::string& c : cases) {
        EXPECT_EQ(Run("add " + Q("t.pk2") + " " + c), 1) << c;
        ASSERT_EQ(Run("list " + Q("t.pk2")), 0);
        EXPECT_EQ(m_out, before) << c;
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
