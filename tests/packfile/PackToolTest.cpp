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
