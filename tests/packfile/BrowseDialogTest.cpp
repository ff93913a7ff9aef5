// The browse dialog through the loaded library, headless: the rows it lists
// (printed on stderr), and the folder and file it returns for a scripted
// choice.
#include <stdlib.h>
#include <time.h>

#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

struct SBrowse {
    int result;
    std::string folder, file, log;
};

class BrowseTest : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        fm = Make();
        ASSERT_TRUE(fm->Create(Path("b.pk2").c_str(), 0));
        ASSERT_TRUE(fm->CreateDirectory("Spr"));
        ASSERT_TRUE(PutFile(fm, "Spr\\Player\\Brask.spr", std::string(1572864, 'b')));
        fm->SetRootDirectory();
        ASSERT_TRUE(PutFile(fm, "small.txt", std::string(20, 's')));
        ASSERT_TRUE(PutFile(fm, "half.txt", std::string(500, 'h')));
        ASSERT_TRUE(PutFile(fm, "big.bin", std::string(3000, 'g')));
        // 2024-03-05 (a Tuesday) 06:07:08 UTC on every file of the root.
        const uint64_t ticks = (1709618828ull + 11644473600ull) * 10000000ull;
        FILETIME ft{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32)};
        for (const char* n : {"small.txt", "half.txt", "big.bin"}) {
            int id = fm->OpenFile(n, GENERIC_READ, 0);
            ASSERT_NE(id, -1);
            fm->SetFileTime(id, &ft, &ft);
            fm->CloseFile(id);
        }
    }
    void TearDown() override
    {
        unsetenv("TAVU_BROWSE");
        PackTest::TearDown();
    }
    SBrowse Browse(const char* script, const char* filter = nullptr, bool allowMove = true, bool restore = false)
    {
        setenv("TAVU_BROWSE", script, 1);
        char folder[256] = "unchanged", file[256] = "unchanged";
        SFileDialogParam p{};
        p.bOpen = 1;
        p.pszFilter = filter;
        p.pszFolder = folder;
        p.pszFile = file;
        p.bAllowMove = allowMove;
        p.bRestoreFolder = restore;
        ::testing::internal::CaptureStderr();
        int r = fm->BrowseDialog(&p);
        std::string log = ::testing::internal::GetCapturedStderr();
        return {r, folder, file, log};
    }
    std::string Where()
    {
        char buf[256] = {};
        fm->GetCurrentDirectory(255, buf);
        return buf;
    }
    IFileManager* fm = nullptr;
};

}  // namespace

TEST_F(BrowseTest, RowsShowFoldersFirstThenFilesWithTheirSizeAndTime)
{
    SBrowse b = Browse("cancel");
    EXPECT_EQ(b.result, 0);
    EXPECT_NE(b.log.find("Open: [Spr] | [Folder]  | "), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("Open: small.txt | 0 KB  | 2024-03-05 화 06:07:08"), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("Open: half.txt | 1 KB  | 2024-03-05 화 06:07:08"), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("Open: big.bin | 2 KB  |"), std::string::npos) << b.log;
    EXPECT_LT(b.log.find("[Spr]"), b.log.find("small.txt"));
    EXPECT_EQ(b.folder, "unchanged") << "a cancelled dialog writes nothing";

    SBrowse sub = Browse("dblclick [Spr]; dblclick [Player]; cancel");
    EXPECT_NE(sub.log.find("Open: Brask.spr | 1,536 KB  |"), std::string::npos) << sub.log;
    EXPECT_EQ(Where(), "Z:\\") << "cancelling goes back to the folder it opened in";

    SBrowse filtered = Browse("cancel", "*.txt");
    EXPECT_EQ(filtered.log.find("big.bin"), std::string::npos);
    EXPECT_NE(filtered.log.find("type *.txt"), std::string::npos);
}

TEST_F(BrowseTest, ChoosingAFileReturnsItsFolderAndName)
{
    struct Case {
        const char* script;
        bool allowMove, restore;
        int result;
        const char* folder;
        const char* file;
        const char* after;
    };
    const Case cases[] = {
        {"click half.txt; ok", true, false, 1, "Z:\\", "half.txt", "Z:\\"},
        {"dblclick small.txt", true, false, 1, "Z:\\", "small.txt", "Z:\\"},
        {"dblclick [Spr]; dblclick [Player]; click Brask.spr; ok", true, false, 1, "Z:\\Spr\\Player\\", "Brask.spr",
         "Z:\\Spr\\Player\\"},
        {"dblclick [Spr]; dblclick [Player]; click Brask.spr; ok", true, true, 1, "Z:\\Spr\\Player\\", "Brask.spr",
         "Z:\\"},
        {"dblclick [Spr]; up; name typed.bin; ok", true, false, 1, "Z:\\", "typed.bin", "Z:\\"},
        // Without navigation folders do not open and "Up" does nothing.
        {"dblclick [Spr]; up; click big.bin; ok", false, false, 1, "Z:\\", "big.bin", "Z:\\"},
        // OK with an empty name keeps the dialog open; the script then runs out.
        {"click [Spr]; ok", true, false, 0, "unchanged", "unchanged", "Z:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fm->SetRootDirectory();
        SBrowse b = Browse(c.script, nullptr, c.allowMove, c.restore);
        EXPECT_EQ(b.result, c.result) << b.log;
        EXPECT_EQ(b.folder, c.folder);
        EXPECT_EQ(b.file, c.file);
        EXPECT_EQ(Where(), c.after);
    }
}

// A folder named "Z:" (a pack made elsewhere) is not entered: its name is
// the root's, and entering it would show the root as if it were the folder.
// It is not listed, as ".." is not; a file of that name is.
TEST_F(BrowseTest, AFolderNamedAsTheRootIsNotEntered)
{
    fm->Close();
    PackImage img;
    const uint64_t spr = img.AddFolder(PackImage::ROOT, "Spr");
    img.AddFile(img.AddFolder(spr, "z:"), "in.txt", "in");
    img.AddFile(spr, "Z:", "file");
    img.AddFile(PackImage::ROOT, "root.txt", "root");
    ASSERT_TRUE(img.WriteTo(Path("z.pk2")));
    ASSERT_TRUE(fm->Open(Path("z.pk2").c_str(), 0, 0));
    SBrowse b = Browse("dblclick [Spr]; dblclick [z:]; click root.txt; ok");
    EXPECT_EQ(b.log.find("Open: [z:]"), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("Open: Z: | 0 KB"), std::string::npos) << b.log;
    EXPECT_EQ(b.log.find("Open: root.txt"), b.log.rfind("Open: root.txt")) << "the root is listed once: " << b.log;
    EXPECT_EQ(b.result, 0) << "there is no root.txt in Spr";
    EXPECT_EQ(Where(), "Z:\\");
}

TEST_F(BrowseTest, ClosedObjectsAndDiskFolders)
{
    IFileManager* closed = Make();
    SFileDialogParam p{};
    EXPECT_EQ(closed->BrowseDialog(&p), 0);
    EXPECT_EQ(fm->BrowseDialog(nullptr), 0);

    WriteHostFile(Path("disk.txt"), "on disk");
    IFileManager* disk = Make(FM_TYPE_DISK);
    disk->SetUserPath(m_dir.string().c_str());
    setenv("TAVU_BROWSE", "click disk.txt; ok", 1);
    char folder[256] = {}, file[256] = {};
    p.pszFolder = folder;
    p.pszFile = file;
    ::testing::internal::CaptureStderr();
    const int r = disk->BrowseDialog(&p);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r, 1) << log;
    EXPECT_STREQ(file, "disk.txt");
    char here[256] = {};
    disk->GetCurrentDirectory(255, here);
    EXPECT_STREQ(folder, here);
}

// A pack's names are CP949: one that is also valid UTF-8 ("짜징" is C2 A5
// C2 A1, which UTF-8 reads as "¥¡") is shown as the syllables, is chosen by
// them, and comes back as the pack's own bytes.
TEST_F(BrowseTest, PackNamesAreShownAsCp949)
{
    ASSERT_TRUE(fm->CreateDirectory("\xB1\xDB"));  // 글
    fm->SetRootDirectory();
    ASSERT_TRUE(PutFile(fm, "\xC2\xA5\xC2\xA1.txt", "x"));
    SBrowse b = Browse("dblclick [글]; up; click 짜징.txt; ok");
    EXPECT_EQ(b.result, 1) << b.log;
    EXPECT_NE(b.log.find("Open: 짜징.txt | 0 KB"), std::string::npos) << b.log;
    EXPECT_NE(b.log.find("Open: folder Z:\\글\\,"), std::string::npos) << b.log;
    EXPECT_EQ(b.log.find("¥"), std::string::npos) << b.log;
    EXPECT_EQ(b.file, "\xC2\xA5\xC2\xA1.txt");
}

// The headless listing shows a control byte of a name as \xhh, as pack list
// does: no escape sequence reaches the terminal and a row stays one line;
// the script names the row as it is shown.  The same for a disk folder's
// names (UTF-8).
TEST_F(BrowseTest, ControlBytesInNamesAreListedEscaped)
{
    ASSERT_TRUE(PutFile(fm, "\x1b[31mred\nrow.txt", "x"));
    SBrowse b = Browse("click \\x1b[31mred\\x0arow.txt; ok");
    EXPECT_EQ(b.result, 1) << b.log;
    EXPECT_NE(b.log.find("Open: \\x1b[31mred\\x0arow.txt | 0 KB"), std::string::npos) << b.log;
    EXPECT_EQ(b.log.find('\x1b'), std::string::npos) << b.log;
    EXPECT_EQ(b.file, "\x1b[31mred\nrow.txt");

    WriteHostFile(Path("bell\a.txt"), "on disk");
    IFileManager* disk = Make(FM_TYPE_DISK);
    disk->SetUserPath(m_dir.string().c_str());
    setenv("TAVU_BROWSE", "cancel", 1);
    SFileDialogParam p{};
    ::testing::internal::CaptureStderr();
    disk->BrowseDialog(&p);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Write: bell\\x07.txt | 0 KB"), std::string::npos) << log;
    EXPECT_EQ(log.find('\a'), std::string::npos) << log;
}
