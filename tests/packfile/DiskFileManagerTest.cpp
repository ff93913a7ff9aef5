// The disk-folder file system through the same interface as a pack.
#include "PackTestSupport.h"
#include "platform/host/HostPath.h"

namespace {

// Builds a fixture holding Param1.txt (5 bytes) and Sprite/hero.spr (300 bytes) under m_dir/root,
// then returns a disk-type manager whose user path is that root, so every relative name resolves
// below it.
class DiskFileManagerTest : public PackTest {
protected:
    IFileManager* Disk()
    {
        std::filesystem::create_directories(m_dir / "root" / "Sprite");
        WriteHostFile(Path("root/Param1.txt"), "param");
        WriteHostFile(Path("root/Sprite/hero.spr"), std::string(300, 's'));
        IFileManager* fm = Make(FM_TYPE_DISK);
        fm->SetUserPath((m_dir / "root").string().c_str());
        return fm;
    }
};

TEST_F(DiskFileManagerTest, OpensReadsAndSeeksBelowTheRoot)
{
    IFileManager* fm = Disk();
    // The disk manager answers the pack-only Create and Open with 1 and never looks at the name.
    EXPECT_EQ(fm->Create("x", 0), 1);
    EXPECT_EQ(fm->Open("x", 0, 0), 1);
    EXPECT_EQ(GetFile(fm, "Param1.txt"), "param");
    EXPECT_EQ(GetFile(fm, "Sprite\\hero.spr"), std::string(300, 's'));
    int id = fm->OpenFile("Sprite\\hero.spr", GENERIC_READ, 0);
    // 300 - 10 = 290, so the read of 32 bytes that follows can only get the last 10.
    EXPECT_EQ(fm->SetFilePointer(id, -10, FILE_END), 290);
    char b[32];
    uint32_t got = 0;
    EXPECT_TRUE(fm->ReadFile(id, b, 32, &got));
    EXPECT_EQ(got, 10u);
    FILETIME c{}, w{};
    EXPECT_TRUE(fm->GetFileTime(id, &c, &w));
    EXPECT_NE(w.dwHighDateTime, 0u);
    EXPECT_TRUE(fm->CloseFile(id));
    // After the close the id is no longer open, so the size is 0 and one usage report is left.
    EXPECT_EQ(fm->GetFileSize(id, nullptr), 0u);
    EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{"유효하지 않은 파일 객체 이다."});
}

TEST_F(DiskFileManagerTest, MissingFileIsSilentUntilItsIdIsUsed)
{
    IFileManager* fm = Disk();
    // With Answer() at 0 a report also shows a box, printed on stderr; opening a missing file
    // leaves no box.
    Answer() = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fm->OpenFile("nothing.txt", GENERIC_READ, 0), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(fm->GetFileSize(-1, nullptr), 0u);
    // The box appears only when the bad id is used, and its caption is the last path that failed
    // to open.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[message box] nothing.txt\n유효하지 않은 파일 객체 이다."),
              std::string::npos);
}

TEST_F(DiskFileManagerTest, SearchesAndFolders)
{
    IFileManager* fm = Disk();
    std::string cwd = plat::HostPath::CurrentFolder();
    // The listing includes "../" even at the user root; folders carry a trailing "/".
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "../", "Param1.txt", "Sprite/"}));
    SPackFindData d{};
    // The upper-case pattern still finds Param1.txt, and a disk entry has no pack offsets, so both
    // positions read 0.
    SPackFind f = fm->FindFirstFile("*.TXT", &d);
    ASSERT_TRUE(f.bFound);
    EXPECT_STREQ(d.szName, "Param1.txt");
    EXPECT_EQ(d.byType, PACK_OBJ_FILE);
    EXPECT_EQ(d.nSize, 5u);
    EXPECT_EQ(d.n64Position, 0u);
    EXPECT_EQ(d.n64EntryPos, 0u);
    EXPECT_FALSE(fm->FindNextFile(&f, &d));
    EXPECT_EQ(f.bFound, 0);
    EXPECT_TRUE(fm->FindClose(&f));

    // An empty folder name succeeds and leaves the current folder where it was.
    EXPECT_TRUE(fm->SetCurrentDirectory(""));
    ASSERT_TRUE(fm->SetCurrentDirectory("Sprite"));
    EXPECT_EQ(GetFile(fm, "hero.spr").size(), 300u);
    char path[4096];
    EXPECT_GT(fm->GetCurrentDirectory(sizeof path, path), 0);
    // The current directory is the full host path with a trailing "/", not a pack-style "Z:\\"
    // path.
    EXPECT_EQ(std::string(path), (m_dir / "root" / "Sprite").string() + "/");
    EXPECT_TRUE(fm->CreateDirectory("new"));
    // Making a folder that is already there fails.
    EXPECT_FALSE(fm->CreateDirectory("new"));
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "root/Sprite/new"));
    EXPECT_TRUE(fm->RemoveDirectory("new"));
    EXPECT_FALSE(fm->SetCurrentDirectory("missing"));
    EXPECT_TRUE(Reported("폴더 변경 실패."));
    // ".." steps back from Sprite to the user root.
    ASSERT_TRUE(fm->SetCurrentDirectory(".."));
    EXPECT_EQ(GetFile(fm, "Param1.txt"), "param");
    ASSERT_TRUE(fm->SetCurrentDirectory("Sprite"));
    // SetRootDirectory goes back to the user path from any depth.
    ASSERT_TRUE(fm->SetRootDirectory());
    EXPECT_EQ(GetFile(fm, "Param1.txt"), "param");
    // The process's working folder never moved.
    EXPECT_EQ(plat::HostPath::CurrentFolder(), cwd);
}

TEST_F(DiskFileManagerTest, WritesAndAccess)
{
    IFileManager* fm = Disk();
    int id = fm->OpenFile("out.bin", GENERIC_WRITE, 0);
    ASSERT_GT(id, 0);
    uint32_t put = 0;
    EXPECT_TRUE(fm->WriteFile(id, "abcdef", 6, &put));
    // Seeking back to 2 and writing "XY" overwrites bytes 2 and 3 of "abcdef", giving "abXYef".
    EXPECT_EQ(fm->SetFilePointer(id, 2, FILE_BEGIN), 2);
    EXPECT_TRUE(fm->WriteFile(id, "XY", 2, &put));
    EXPECT_TRUE(fm->CloseFile(id));
    EXPECT_EQ(ReadHostFile(Path("root/out.bin")), "abXYef");
    EXPECT_EQ(fm->Access("out.bin", 0), 0);
    EXPECT_EQ(fm->Access("out.bin", 6), 0);
    EXPECT_EQ(fm->Access("gone.bin", 0), -1);
    // Mode 1 is refused on an existing file even though modes 0 and 6 succeed.
    EXPECT_EQ(fm->Access("out.bin", 1), -1);
    ASSERT_TRUE(fm->SetCurrentDirectory("Sprite"));
    EXPECT_EQ(fm->Access("hero.spr", 4), 0);  // from the object's own folder
    // What only a pack offers.
    EXPECT_EQ(fm->CreateWriteFile("a", 1), 0);
    EXPECT_EQ(fm->DeleteFile("hero.spr"), 0);
    EXPECT_EQ(fm->Lock(1), 0);
    EXPECT_EQ(fm->GetCurrentFolderPosition(), 0u);
    EXPECT_EQ(fm->ImportFile("a", "b", "c", false), 0);
    char user[300];
    fm->GetUserPath(user);
    EXPECT_EQ(std::string(user), (m_dir / "root").string() + "/");
}

TEST_F(DiskFileManagerTest, EnumerateAllDoesNotFollowLinkedFolders)
{
    IFileManager* fm = Disk();
    // The link points back to root, so a walk that followed it would never end.
    std::filesystem::create_directory_symlink(m_dir / "root", m_dir / "root" / "Sprite" / "loop");
    std::vector<std::string> events;
    fm->EnumerateAll(
        [](int kind, const SPackFindData* d, void* u) {
            static_cast<std::vector<std::string>*>(u)->push_back(std::to_string(kind) + (d ? d->szName : ""));
        },
        "*.*", &events);
    // Kinds are 0 begin, 1 enter, 2 leave and 3 file; "loop" is entered and left with nothing
    // inside, and each folder's subfolders come before its files.
    EXPECT_EQ(events, (std::vector<std::string>{"0", "1Sprite", "1loop", "2", "3hero.spr", "2", "3Param1.txt"}));
    char path[4096];
    fm->GetCurrentDirectory(sizeof path, path);
    // The walk puts the current directory back where it started.
    EXPECT_EQ(std::string(path), (m_dir / "root").string() + "/");
}

// Letters fold where they stand as characters of their own: every ASCII
// letter of a UTF-8 name (the host's), never the trail byte of a CP949
// character in a name that is no UTF-8 (one an older extraction wrote with
// a pack's bytes: 갂 is 81 41, 갵 81 61).
TEST_F(DiskFileManagerTest, SearchesFoldOnlyLettersOfTheirOwn)
{
    IFileManager* fm = Disk();
    std::filesystem::create_directories(m_dir / "root" / "Names");
    const std::string utf8 =
        "\xEA\xB0\x81"
        "a.txt";  // 각a.txt, whose 81 61 would read as 갵 in CP949
    for (const std::string& name : {std::string("\x81\x41.txt"), std::string("\x81\x61.txt"), utf8})
        WriteHostFile(Path("root/Names/" + name), name);
    ASSERT_TRUE(fm->SetCurrentDirectory("Names"));
    // "\x81\x61.TXT" finds only the 81 61 file: its extension folds, but the trail byte 0x61 is
    // not folded, so it never matches the 81 41 file.
    const std::pair<std::string, std::vector<std::string>> searches[] = {
        {"\x81\x61.TXT", {"\x81\x61.txt"}},
        {"\x81\x41.*", {"\x81\x41.txt"}},
        {"\xEA\xB0\x81"
         "A.TXT",
         {utf8}},
        {"*.TXT", {"\x81\x41.txt", "\x81\x61.txt", utf8}},
    };
    for (const auto& [pattern, found] : searches)
        EXPECT_EQ(List(fm, pattern.c_str()), found) << pattern;
}

}  // namespace
