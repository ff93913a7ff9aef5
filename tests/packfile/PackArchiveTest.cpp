// Pack archive operations: files, folders, placement, search, lock, import
// and export, and the refusals that keep a pack whole.
#include <cstring>

#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

class PackArchiveTest : public PackTest {
protected:
    // A newly made pack opened for reading and writing; each fixture method works on its own file
    // under m_dir.
    IFileManager* NewPack(const char* name = "p.pk2")
    {
        IFileManager* fm = Make();
        EXPECT_EQ(fm->Create(Path(name).c_str(), 0), 1);
        return fm;
    }
    // Returns the first match of the pattern and marks a failure when nothing matches; the search
    // handle is not closed.
    SPackFindData Find(IFileManager* fm, const char* pattern)
    {
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile(pattern, &d);
        EXPECT_TRUE(f.bFound) << pattern;
        return d;
    }
    // Measures the host file itself, so it shows growth from appended blocks or data.
    uint64_t FileLength(const char* name = "p.pk2") { return std::filesystem::file_size(Path(name)); }
};

TEST_F(PackArchiveTest, ReadSeekAndSizes)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "a.txt", "0123456789"));
    int id = fm->OpenFile("a.txt", GENERIC_READ, 0);
    EXPECT_EQ(id, 2);  // ids count up: 1 was the write file
    EXPECT_EQ(fm->GetFileSize(id, nullptr), 10u);
    char buf[16] = {};
    uint32_t got = 0;
    EXPECT_TRUE(fm->ReadFile(id, buf, 4, &got));
    EXPECT_EQ(std::string(buf, got), "0123");
    // The position was 4 after the first read; 4 + 2 = 6, so the next read gets "6789".
    EXPECT_EQ(fm->SetFilePointer(id, 2, FILE_CURRENT), 6);
    EXPECT_TRUE(fm->ReadFile(id, buf, 16, &got));
    EXPECT_EQ(std::string(buf, got), "6789");
    // At the end: success with nothing read.
    EXPECT_TRUE(fm->ReadFile(id, buf, 16, &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(fm->SetFilePointer(id, 0, FILE_END), 10);
    // Each of these three refused seeks leaves one usage report, in the order shown next.
    EXPECT_EQ(fm->SetFilePointer(id, 1, FILE_END), -1);
    EXPECT_EQ(fm->SetFilePointer(id, -1, FILE_BEGIN), -1);
    EXPECT_EQ(fm->SetFilePointer(id, 0, 7), -1);
    EXPECT_EQ(Texts(FMCB_USAGE),
              (std::vector<std::string>{"파일 포인터가 끝 위치를 벗어 났다.", "파일 포인터가 시작 위치를 벗어 났다.",
                                        "dwMoveMethod 가 알려지지 않은 값이다."}));
    char name[16];
    EXPECT_TRUE(fm->GetFileName(id, name, sizeof name));
    EXPECT_STREQ(name, "a.txt");
    // "a.txt" needs 6 bytes with its terminator, so a buffer of 5 is refused.
    EXPECT_FALSE(fm->GetFileName(id, name, 5));
    // An invalid id cannot be taken for a seek to 0.
    EXPECT_EQ(fm->SetFilePointer(99, 0, FILE_BEGIN), -1);
    // Only the read file is open, because PutFile already closed its write file.
    EXPECT_EQ(fm->GetOpenFileCount(), 1);
    EXPECT_TRUE(fm->CloseFile(id));
    // Ids are not reused after a close: the next open gets 3, not 2.
    EXPECT_EQ(fm->OpenFile("a.txt", GENERIC_READ, 0), 3);
}

TEST_F(PackArchiveTest, WriteFileCapacity)
{
    IFileManager* fm = NewPack();
    std::string big(1500, 'b');
    int id = fm->CreateWriteFile("capped.bin", 1000);
    ASSERT_GT(id, 0);
    uint32_t put = 0;
    // The write still succeeds but stores only up to the capacity: 1000 of 1500 bytes.
    EXPECT_TRUE(fm->WriteFile(id, big.data(), 1500, &put));
    EXPECT_EQ(put, 1000u);
    EXPECT_TRUE(fm->CloseFile(id));
    EXPECT_EQ(GetFile(fm, "capped.bin"), std::string(1000, 'b'));
    // Capacity 0 takes any amount.
    id = fm->CreateWriteFile("open.bin", 0);
    // Three writes of 1500 give 4500 bytes, with no cap.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fm->WriteFile(id, big.data(), 1500, &put));
    EXPECT_TRUE(fm->CloseFile(id));
    EXPECT_EQ(GetFile(fm, "open.bin"), std::string(4500, 'b'));
    // A read file cannot be written.
    id = fm->OpenFile("open.bin", GENERIC_READ, 0);
    // Set to 7 so that the refused write is seen to reset the count to 0.
    put = 7;
    EXPECT_FALSE(fm->WriteFile(id, big.data(), 10, &put));
    EXPECT_EQ(put, 0u);
    EXPECT_TRUE(Reported("쓰기 모드로 열지 않고서 쓰기 시도."));
}

TEST_F(PackArchiveTest, FirstFitPlacementAtExactOffsets)
{
    IFileManager* fm = NewPack();
    // The first data of a new pack lands at 2816, and each file follows the last: 2816 + 1000 =
    // 3816, and 3816 + 10000 = 13816.
    ASSERT_TRUE(PutFile(fm, "a", std::string(1000, 'a')));
    ASSERT_TRUE(PutFile(fm, "b", std::string(10000, 'b')));
    ASSERT_TRUE(PutFile(fm, "c", std::string(1000, 'c')));
    EXPECT_EQ(Find(fm, "a").n64Position, 2816u);
    EXPECT_EQ(Find(fm, "b").n64Position, 3816u);
    EXPECT_EQ(Find(fm, "c").n64Position, 13816u);
    // Deleting b leaves a 10000-byte hole from 3816 to 13816.
    ASSERT_TRUE(fm->DeleteFile("b"));
    // 4000 bytes go into the hole, 12000 to the end, an empty file to the end
    // without taking space.
    ASSERT_TRUE(PutFile(fm, "d", std::string(4000, 'd')));
    EXPECT_EQ(Find(fm, "d").n64Position, 3816u);
    ASSERT_TRUE(PutFile(fm, "e", std::string(12000, 'e')));
    // 12000 bytes do not fit the 6000 left in the hole, so e goes to the end at 13816 + 1000 =
    // 14816, and the pack grows to 26816.
    EXPECT_EQ(Find(fm, "e").n64Position, 14816u);
    ASSERT_TRUE(PutFile(fm, "z", ""));
    // The empty file takes the end offset but no bytes, so the length stays 26816.
    EXPECT_EQ(Find(fm, "z").n64Position, 26816u);
    ASSERT_TRUE(PutFile(fm, "f", std::string(6000, 'f')));
    // 3816 + 4000 = 7816, and the 6000 bytes fill the rest of the hole exactly to 13816.
    EXPECT_EQ(Find(fm, "f").n64Position, 7816u);  // the rest of the hole
    EXPECT_EQ(FileLength(), 26816u);
    EXPECT_EQ(GetFile(fm, "c"), std::string(1000, 'c'));
    EXPECT_EQ(GetFile(fm, "e"), std::string(12000, 'e'));
}

TEST_F(PackArchiveTest, FolderChainsPastTwentyEntries)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(fm->CreateDirectory("d"));
    ASSERT_TRUE(fm->SetCurrentDirectory("d"));
    // Offset of the folder's first entry block, from which entries are found with
    // PackImage::EntryAt.
    uint64_t first = fm->GetCurrentFolderPosition();
    // "." and ".." and 18 files fill the first block.
    for (int i = 0; i < 18; ++i)
        ASSERT_TRUE(PutFile(fm, ("f" + std::to_string(i)).c_str(), "x"));
    // The pack's length before the 19th file, which is where the new block is expected to go.
    uint64_t len = FileLength();
    ASSERT_TRUE(PutFile(fm, "g0", "second"));
    fm->Close();
    PackImage img;
    img.Bytes() = ReadHostFile(Path("p.pk2"));
    // Entry 19 is the last of the first block's twenty; its bytes from 118 hold the offset of the
    // next block.
    uint64_t second = img.Get64(PackImage::EntryAt(first, 19) + 118);
    EXPECT_EQ(second, len);          // the new block went to the end of the pack
    EXPECT_EQ(img.Get8(second), 2);  // no dot entries: its first entry is the file
    // The entry's name begins at byte 1 of the entry.
    EXPECT_EQ(std::string(img.Bytes().data() + second + 1), "g0");

    // Deleting and refilling the 20th entry keeps the chain.
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 1));
    ASSERT_TRUE(fm->SetCurrentDirectory("d"));
    ASSERT_TRUE(fm->DeleteFile("f17"));
    fm->Close();
    // A deleted entry is zero but for the link to the next block.
    img.Bytes() = ReadHostFile(Path("p.pk2"));
    std::string link(8, '\0');
    std::memcpy(link.data(), &second, 8);
    EXPECT_EQ(img.Bytes().substr(PackImage::EntryAt(first, 19), 128),
              std::string(118, '\0') + link + std::string(2, '\0'));
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 1));
    ASSERT_TRUE(fm->SetCurrentDirectory("d"));
    ASSERT_TRUE(PutFile(fm, "h", "refill"));
    fm->Close();
    img.Bytes() = ReadHostFile(Path("p.pk2"));
    EXPECT_EQ(std::string(img.Bytes().data() + PackImage::EntryAt(first, 19) + 1), "h");
    // The refilled entry keeps the link it had while deleted.
    EXPECT_EQ(img.Get64(PackImage::EntryAt(first, 19) + 118), second);
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 0));
    EXPECT_EQ(GetFile(fm, "d\\g0"), "second");
    EXPECT_EQ(GetFile(fm, "d\\h"), "refill");
    ASSERT_TRUE(fm->SetCurrentDirectory("d"));
    // 17 remaining f files, g0, h, "./" and "../" make 21.
    EXPECT_EQ(List(fm).size(), 21u);
}

TEST_F(PackArchiveTest, FoldersAndCurrentDirectory)
{
    IFileManager* fm = NewPack();
    // Two missing folders are made, the second inside the first; the current
    // folder stays.
    ASSERT_TRUE(PutFile(fm, "Sprite\\Hero\\a.spr", "spr"));
    char path[64];
    // The answer is the path's length: "Z:\\" is 3 characters.
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 3);
    EXPECT_STREQ(path, "Z:\\");
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "Sprite/"}));
    // Names are matched without regard to case, but the path comes back with the stored spelling:
    // 15 characters.
    ASSERT_TRUE(fm->SetCurrentDirectory("sprite\\HERO"));
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 15);
    EXPECT_STREQ(path, "Z:\\Sprite\\Hero\\");
    // A buffer too small for the 16 bytes gets 0 and an empty string.
    EXPECT_EQ(fm->GetCurrentDirectory(10, path), 0);
    EXPECT_STREQ(path, "");
    // A path of a folder and a name opens from the current folder and comes back.
    ASSERT_TRUE(fm->SetCurrentDirectory(".."));
    EXPECT_EQ(GetFile(fm, "Hero\\a.spr"), "spr");
    // 10 is "Z:\\Sprite\\": the opened path did not change the current folder.
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 10);
    EXPECT_FALSE(fm->SetCurrentDirectory("Hero\\nothing"));
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 10);  // stays where it was
    EXPECT_TRUE(fm->SetCurrentDirectory("Z:\\"));
    // The root folder's block is at 256.
    EXPECT_EQ(fm->GetCurrentFolderPosition(), 256u);

    EXPECT_FALSE(fm->CreateDirectory("Sprite"));
    EXPECT_FALSE(fm->CreateDirectory(".hidden"));
    EXPECT_FALSE(fm->CreateDirectory(std::string(88, 'n').c_str()));
    // The three refused calls leave these three usage reports between them, in this order.
    EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{"폴더 변경 실패 했다.", "같은 이름의 폴더가 이미 존재 한다.",
                                                           ". 문자는 폴더 만들수 없다."}));
    // A file in the way of a folder path is replaced; a folder in the way of
    // a file is not.
    ASSERT_TRUE(PutFile(fm, "x", "file"));
    // The file x is replaced by a folder x to hold y.
    ASSERT_TRUE(PutFile(fm, "x\\y", "inner"));
    EXPECT_EQ(GetFile(fm, "x\\y"), "inner");
    // An existing folder is never turned into a file; the call answers -1 with its own report.
    EXPECT_EQ(fm->CreateWriteFile("Sprite", 4), -1);
    EXPECT_TRUE(Reported("폴더를 파일로 전환 할수는 없다."));
    // An existing file is replaced.
    ASSERT_TRUE(PutFile(fm, "x\\y", "again"));
    EXPECT_EQ(GetFile(fm, "x\\y"), "again");
}

TEST_F(PackArchiveTest, SetCurrentFolderPositionTakesOnlyFolders)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(fm->CreateDirectory("d"));
    ASSERT_TRUE(PutFile(fm, "f", std::string(300, 'f')));
    // A folder's find data gives the offset of its block, which SetCurrentFolderPosition takes.
    uint64_t d = Find(fm, "d").n64Position;
    uint64_t data = Find(fm, "f").n64Position;
    EXPECT_TRUE(fm->SetCurrentFolderPosition(d));
    EXPECT_EQ(fm->GetCurrentFolderPosition(), d);
    // A removed folder's block still begins with its "." entry, but it is
    // no folder of the tree: a file made there would be lost.
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(fm->CreateDirectory("gone"));
    ASSERT_TRUE(fm->SetCurrentDirectory("gone"));
    ASSERT_TRUE(fm->CreateDirectory("below"));
    const uint64_t gone = Find(fm, ".").n64Position;
    const uint64_t below = Find(fm, "below").n64Position;
    ASSERT_TRUE(fm->SetCurrentFolderPosition(d));
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(fm->RemoveDirectory("gone"));
    ASSERT_TRUE(fm->SetCurrentFolderPosition(d));
    // Refused: a file's data offset, the second entry inside d's block, 0, an offset far past the
    // end, the removed folder's block and a block of a folder under it.
    for (uint64_t bad : {data, d + 128, uint64_t{0}, uint64_t{1} << 40, gone, below}) {
        EXPECT_FALSE(fm->SetCurrentFolderPosition(bad)) << bad;
        EXPECT_EQ(fm->GetCurrentFolderPosition(), d);
    }
    // The root's block at 256 is accepted.
    EXPECT_TRUE(fm->SetCurrentFolderPosition(256));
}

TEST_F(PackArchiveTest, OneWriteFileAndNoStructureChangeWhileItIsOpen)
{
    IFileManager* fm = NewPack();
    int id = fm->CreateWriteFile("stream.bin", 0);
    ASSERT_GT(id, 0);
    // While a write file is open, a second write file or a new folder is refused, and each of the
    // three calls leaves the same report.
    EXPECT_EQ(fm->OpenFile("other.bin", GENERIC_WRITE, 10), -1);
    EXPECT_EQ(fm->CreateWriteFile("sub\\other.bin", 10), -1);
    EXPECT_FALSE(fm->CreateDirectory("sub"));
    EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>(3, "쓰기 파일은 1개만 지원 합니다."));
    // The file's entry is written when it is complete, at the close.
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./"}));
    std::string bytes(5000, 's');
    uint32_t put = 0;
    EXPECT_TRUE(fm->WriteFile(id, bytes.data(), 5000, &put));
    EXPECT_TRUE(fm->CloseFile(id));
    EXPECT_TRUE(fm->CreateDirectory("sub"));
    // The folder's block went behind the written bytes.
    EXPECT_EQ(Find(fm, "sub").n64Position, 2816u + 5000u);
    EXPECT_EQ(GetFile(fm, "stream.bin"), bytes);
}

TEST_F(PackArchiveTest, DeleteRefusals)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "d\\inner.txt", "in"));
    ASSERT_TRUE(PutFile(fm, "top.txt", "top"));
    int id = fm->OpenFile("top.txt", GENERIC_READ, 0);
    int inner = fm->OpenFile("d\\inner.txt", GENERIC_READ, 0);
    EXPECT_FALSE(fm->DeleteFile("top.txt"));
    EXPECT_FALSE(fm->DeleteFile("d"));    // an open file lies below
    // "*.*" matches "." before any file, so the call is refused without deleting anything.
    EXPECT_FALSE(fm->DeleteFile("*.*"));  // first match is "."
    EXPECT_FALSE(fm->DeleteFile("missing"));
    ASSERT_TRUE(fm->SetCurrentDirectory("d"));
    // ".." is refused from inside d just as "." is.
    EXPECT_FALSE(fm->DeleteFile(".."));
    ASSERT_TRUE(fm->SetRootDirectory());
    EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{
                                     "(top.txt)이미 열려 있는 파일은 지울수 없습니다.",
                                     "(d)이미 열려 있는 파일은 지울수 없습니다.",
                                     "(*.*) . 과 .. 은 지울수 없습니다.",
                                     "(missing)없는 파일을 지우려고 합니다.",
                                     "(..) . 과 .. 은 지울수 없습니다.",
                                 }));
    EXPECT_EQ(GetFile(fm, "top.txt"), "top");
    fm->CloseFile(id);
    fm->CloseFile(inner);
    EXPECT_TRUE(fm->DeleteFile("top.txt"));
    // Once nothing below it is open, DeleteFile removes the folder d with its contents.
    EXPECT_TRUE(fm->DeleteFile("d"));
    EXPECT_EQ(List(fm), std::vector<std::string>{"./"});
    char path[16];
    // The current folder stayed the root, "Z:\\", through the refusals and deletes.
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 3);
}

// A file a reader holds is not replaced either: the refusals of a delete,
// and the reader keeps reading its own bytes while other files are written.
TEST_F(PackArchiveTest, ReplaceUnderAReaderIsRefused)
{
    IFileManager* fm = NewPack();
    const std::string old(3000, 'o');
    ASSERT_TRUE(PutFile(fm, "d\\a.txt", old));
    int id = fm->OpenFile("d\\a.txt", GENERIC_READ, 0);
    ASSERT_NE(id, -1);
    // The same file is reached relatively and by an upper-case full path; the report names the
    // file as it was written.
    for (const auto& [path, name] : {std::pair{"d\\a.txt", "a.txt"}, std::pair{"Z:\\D\\A.TXT", "A.TXT"}}) {
        Reports().clear();
        EXPECT_EQ(fm->CreateWriteFile(path, 100), -1) << path;
        EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{
                                         std::string("(") + name + ")이미 열려 있는 파일은 지울수 없습니다.",
                                         "이미 존재 하는 파일 삭제 실패.",
                                     }));
    }
    // Writing another file while the reader is open does not disturb the bytes the reader sees
    // next.
    ASSERT_TRUE(PutFile(fm, "b.txt", std::string(3000, 'b')));
    std::string got(old.size(), '\0');
    uint32_t n = 0;
    EXPECT_TRUE(fm->ReadFile(id, got.data(), static_cast<uint32_t>(got.size()), &n));
    EXPECT_EQ(got, old);
    EXPECT_TRUE(fm->CloseFile(id));
    // After the close the replace goes through.
    ASSERT_TRUE(PutFile(fm, "d\\a.txt", "new"));
    EXPECT_EQ(GetFile(fm, "d\\a.txt"), "new");
    EXPECT_EQ(GetFile(fm, "b.txt"), std::string(3000, 'b'));
}

TEST_F(PackArchiveTest, RemoveDirectoryFreesTheTree)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "a\\b\\c\\1.bin", std::string(100, '1')));
    ASSERT_TRUE(PutFile(fm, "a\\b\\2.bin", std::string(100, '2')));
    ASSERT_TRUE(PutFile(fm, "keep.bin", "keep"));
    // The first block of folder a, expected to be reused once the whole tree is freed.
    uint64_t aBlock = Find(fm, "a").n64Position;
    EXPECT_FALSE(fm->RemoveDirectory("nothing"));
    EXPECT_FALSE(fm->RemoveDirectory("keep.bin"));
    // Of the two refusals, only the one for a name that is no folder leaves an error report.
    EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{"하위 폴더로 이동 실패."});
    EXPECT_TRUE(fm->RemoveDirectory("a"));
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "keep.bin"}));
    // The freed space is used again, from the folder's old first block on.
    ASSERT_TRUE(fm->CreateDirectory("n"));
    // The new folder takes the block the removed folder had.
    EXPECT_EQ(Find(fm, "n").n64Position, aBlock);
    // "*.*" empties the current folder.
    ASSERT_TRUE(PutFile(fm, "n\\x\\y.bin", "y"));
    ASSERT_TRUE(fm->SetCurrentDirectory("n"));
    // "*.*" removes everything in the current folder but leaves the folder itself with its "." and
    // ".." entries.
    EXPECT_TRUE(fm->RemoveDirectory("*.*"));
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "../"}));
    ASSERT_TRUE(fm->SetRootDirectory());
    EXPECT_EQ(GetFile(fm, "keep.bin"), "keep");
}

TEST_F(PackArchiveTest, SearchPatterns)
{
    IFileManager* fm = NewPack();
    for (const char* n : {"a.spr", "B.SPR", "readme.text", "noext", "*", "abc.txt"})
        ASSERT_TRUE(PutFile(fm, n, "x")) << n;
    ASSERT_TRUE(fm->CreateDirectory("abc"));
    EXPECT_EQ(List(fm, "*.spr"), (std::vector<std::string>{"a.spr", "B.SPR"}));
    // "abc.*" matches both abc.txt and the folder abc, which has no extension.
    EXPECT_EQ(List(fm, "abc.*"), (std::vector<std::string>{"abc.txt", "abc/"}));
    // A lone "*" finds only the file named "*", not every name.
    EXPECT_EQ(List(fm, "*"), std::vector<std::string>{"*"});
    EXPECT_EQ(List(fm, "*.text"), std::vector<std::string>{});  // no dot among the last four
    EXPECT_EQ(List(fm, "README.TEXT"), std::vector<std::string>{"readme.text"});
    // A pattern of 2000 stars matches nothing.
    EXPECT_EQ(List(fm, std::string(2000, '*').c_str()), std::vector<std::string>{});
    // A search that ended cannot go on.
    SPackFindData d{};
    SPackFind f = fm->FindFirstFile("nothing", &d);
    EXPECT_FALSE(f.bFound);
    // A search that found nothing cannot be continued, and the attempt leaves a usage report.
    EXPECT_FALSE(fm->FindNextFile(&f, &d));
    EXPECT_TRUE(Reported("이미 끝이난 검색을 다시 시도 했다."));
    // A found file opens without a path; a folder does not.
    SPackFindData spr = Find(fm, "b.spr");
    EXPECT_EQ(spr.nSize, 1u);
    int id = fm->OpenFileByFindData(&spr);
    EXPECT_GT(id, 0);
    SPackFindData folder = Find(fm, "abc");
    // Find data for a folder cannot be opened as a file; the call answers -1 with a report.
    EXPECT_EQ(fm->OpenFileByFindData(&folder), -1);
    EXPECT_TRUE(Reported("파일이 아닌데 열려고 시도 했다."));
}

TEST_F(PackArchiveTest, EnumerateAllWalksFoldersBeforeFiles)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "top.txt", "t"));
    ASSERT_TRUE(PutFile(fm, "a\\x.txt", "x"));
    ASSERT_TRUE(PutFile(fm, "a\\sub\\y.bin", "y"));
    ASSERT_TRUE(PutFile(fm, "b\\z.txt", "z"));
    ASSERT_TRUE(fm->SetCurrentDirectory("a"));
    uint64_t here = fm->GetCurrentFolderPosition();
    std::vector<std::string> events;
    auto cb = [](int kind, const SPackFindData* d, void* user) {
        auto* ev = static_cast<std::vector<std::string>*>(user);
        const char* names[] = {"begin", "enter ", "leave", "file "};
        // kind indexes names: 0 begin, 1 enter, 2 leave, 3 file.
        ev->push_back(names[kind] + std::string(d ? d->szName : ""));
    };
    ASSERT_TRUE(fm->SetRootDirectory());
    // Subfolders are entered before a folder's files, depth-first; the pattern filters only files,
    // so sub and b are entered even though y.bin does not match.
    EXPECT_EQ(fm->EnumerateAll(cb, "*.txt", &events), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "enter a", "enter sub", "leave", "file x.txt", "leave",
                                                "enter b", "file z.txt", "leave", "file top.txt"}));
    ASSERT_TRUE(fm->SetCurrentFolderPosition(here));
    events.clear();
    // With no pattern, folders are walked but no file is reported.
    fm->EnumerateAll(cb, nullptr, &events);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "enter sub", "leave"}));
    // The walk leaves the current folder where it was.
    EXPECT_EQ(fm->GetCurrentFolderPosition(), here);
}

TEST_F(PackArchiveTest, LockIndex)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "Map\\Stage1.syl", "map"));
    ASSERT_TRUE(PutFile(fm, "Param1.txt", "p"));
    // A pack opened for writing cannot be locked.
    EXPECT_FALSE(fm->Lock(1));  // read/write pack
    fm->Close();
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 0));
    EXPECT_FALSE(fm->Unlock());
    ASSERT_TRUE(fm->Lock(1));
    // A second lock and an unlock without a lock are refused, each with one report.
    EXPECT_FALSE(fm->Lock(1));
    EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{"쓰기 모드로 오픈 하면 LOCK 할수 없다.",
                                                           "폴더 LOCK 이 걸려 있지 않는데도 UNLOCK 시도 했다.",
                                                           "이미 폴더 LOCK 이 걸려 있는데도 다시 시도 했다."}));
    Reports().clear();
    // Under Lock(1) names are found when given in upper case.
    EXPECT_EQ(GetFile(fm, "MAP\\STAGE1.SYL"), "map");
    EXPECT_EQ(GetFile(fm, "PARAM1.TXT"), "p");
    // The stored mixed-case spelling is not found under Lock(1), and no report is left.
    EXPECT_EQ(GetFile(fm, "Map\\Stage1.syl"), "<missing>");  // no folding, no report
    EXPECT_EQ(fm->OpenFile("PARAM1.TXT", GENERIC_WRITE, 0), -1);
    EXPECT_TRUE(Reports().empty());
    char path[16];
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 3);
    // Under the lock the current folder cannot be changed.
    EXPECT_FALSE(fm->SetCurrentDirectory("Map"));
    EXPECT_TRUE(fm->Unlock());
    EXPECT_EQ(GetFile(fm, "Map\\Stage1.syl"), "map");
    // Under Lock(2) lower-case names are found too.
    ASSERT_TRUE(fm->Lock(2));
    EXPECT_EQ(GetFile(fm, "map\\stage1.syl"), "map");
}

TEST_F(PackArchiveTest, AccessTrialsLeaveNothing)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "there.txt", "x"));
    uint64_t len = FileLength();
    EXPECT_EQ(fm->Access("there.txt", 0), 0);
    EXPECT_EQ(fm->Access("missing.txt", 0), -1);
    // Mode 4 succeeds for a name not there yet, while modes 6 and 1 on an existing file fail; no
    // report, no open file and no growth follow.
    EXPECT_EQ(fm->Access("new.txt", 4), 0);
    EXPECT_EQ(fm->Access("there.txt", 6), -1);
    EXPECT_EQ(fm->Access("there.txt", 1), -1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "there.txt"}));
    EXPECT_EQ(fm->GetOpenFileCount(), 0);
    EXPECT_EQ(FileLength(), len);
    // In a full folder the write trial adds no block: the pack stays as it
    // was, byte for byte.
    for (int i = 0; i < 18; ++i)
        ASSERT_TRUE(PutFile(fm, ("f" + std::to_string(i)).c_str(), "f"));
    fm->Close();
    const std::string full = ReadHostFile(Path("p.pk2"));
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 1));
    // The trial succeeds even though a real file would need a new block.
    EXPECT_EQ(fm->Access("one-more.txt", 4), 0);
    fm->Close();
    EXPECT_EQ(ReadHostFile(Path("p.pk2")), full);
}

// A writer that gives its file up (a null buffer) or whose write failed:
// the close stores nothing, a replaced file keeps its old content, and the
// space is used again.
TEST_F(PackArchiveTest, AGivenUpWriteFileLeavesThePackAsItWas)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "old.bin", std::string(3000, 'o')));
    const std::string before = ReadHostFile(Path("p.pk2"));
    for (const char* name : {"old.bin", "new.bin"}) {
        SCOPED_TRACE(name);
        int id = fm->CreateWriteFile(name, 5000);
        ASSERT_GT(id, 0);
        uint32_t put = 0;
        ASSERT_TRUE(fm->WriteFile(id, std::string(2000, 'n').data(), 2000, &put));
        // A null buffer gives the file up; the write and every later write answer 0.
        EXPECT_EQ(fm->WriteFile(id, nullptr, 0, nullptr), 0);
        EXPECT_EQ(fm->WriteFile(id, std::string(10, 'm').data(), 10, &put), 0);
        // The close of a given-up file answers 0 and stores no entry, whether it would have
        // replaced old.bin or made new.bin.
        EXPECT_EQ(fm->CloseFile(id), 0);
        EXPECT_EQ(GetFile(fm, "old.bin"), std::string(3000, 'o'));
        EXPECT_EQ(GetFile(fm, "new.bin"), "<missing>");
        EXPECT_EQ(fm->GetOpenFileCount(), 0);
    }
    // The directory is as it was; only data bytes past the old end changed.
    const std::string after = ReadHostFile(Path("p.pk2"));
    // Every byte up to the old end is the same; only data written past it may differ.
    EXPECT_EQ(after.substr(0, before.size()), before);
    // The space of the given-up writes is used again for the replacement.
    ASSERT_TRUE(PutFile(fm, "old.bin", "replaced"));
    EXPECT_EQ(GetFile(fm, "old.bin"), "replaced");
}

TEST_F(PackArchiveTest, ReadOnlyPackRefusesChanges)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "f.txt", "f"));
    ASSERT_TRUE(fm->CreateDirectory("d"));
    fm->Close();
    std::string before = ReadHostFile(Path("p.pk2"));
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 0));
    int id = fm->OpenFile("f.txt", GENERIC_READ, 0);
    FILETIME t{1, 2};
    // A read-only pack refuses the write open with -1 but CreateWriteFile with 0.
    EXPECT_EQ(fm->OpenFile("g.txt", GENERIC_WRITE, 1), -1);
    EXPECT_EQ(fm->CreateWriteFile("g.txt", 1), 0);
    EXPECT_FALSE(fm->CreateDirectory("e"));
    EXPECT_FALSE(fm->DeleteFile("f.txt"));
    EXPECT_FALSE(fm->RemoveDirectory("d"));
    EXPECT_FALSE(fm->SetFileTime(id, &t, &t));
    // The six refused changes leave six usage reports between them, and the pack file is
    // unchanged.
    EXPECT_EQ(Texts(FMCB_USAGE).size(), 6u);
    EXPECT_EQ(ReadHostFile(Path("p.pk2")), before);
}

TEST_F(PackArchiveTest, FileTimes)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "f.txt", "f"));
    int id = fm->OpenFile("f.txt", GENERIC_READ, 0);
    FILETIME c{0x11111111, 0x01D00000}, w{0x22222222, 0x01D00001};
    // A null time leaves that time as it was, so each call sets only one of the two.
    EXPECT_TRUE(fm->SetFileTime(id, &c, nullptr));
    EXPECT_TRUE(fm->SetFileTime(id, nullptr, &w));
    FILETIME c2{}, w2{};
    EXPECT_TRUE(fm->GetFileTime(id, &c2, &w2));
    EXPECT_EQ(c2.dwLowDateTime, c.dwLowDateTime);
    EXPECT_EQ(w2.dwHighDateTime, w.dwHighDateTime);
    SPackFindData d = Find(fm, "f.txt");
    // Find data carries the last-write time set through the open file.
    EXPECT_EQ(d.ftLastWrite.dwLowDateTime, w.dwLowDateTime);
}

TEST_F(PackArchiveTest, ClosedPackFailsAtOnce)
{
    IFileManager* fm = Make();
    EXPECT_EQ(fm->OpenFile("a.txt", GENERIC_READ, 0), -1);
    EXPECT_FALSE(fm->SetCurrentDirectory("x"));
    EXPECT_FALSE(fm->CreateDirectory("x"));
    SPackFindData d{};
    EXPECT_FALSE(fm->FindFirstFile("*.*", &d).bFound);
    // A closed pack clears the buffer and answers 0.
    char path[8] = "junk";
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 0);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(fm->Access("a.txt", 0), -1);
    // A closed pack leaves only usage reports, five here, the first from the open.
    EXPECT_EQ(Texts(FMCB_ERROR).size(), 0u);
    std::vector<std::string> usage = Texts(FMCB_USAGE);
    ASSERT_EQ(usage.size(), 5u);
    EXPECT_EQ(usage[0], "없는 파일을 열기 시도 했다.");
}

TEST_F(PackArchiveTest, ImportAndExportFolderTrees)
{
    std::filesystem::path src = m_dir / "src" / "Data";
    std::filesystem::create_directories(src / "Sub" / "Deep");
    std::filesystem::create_directories(src / ".hidden");
    WriteHostFile((src / "a.txt").string(), "alpha");
    WriteHostFile((src / "Sub" / "b.bin").string(), std::string(3000, 'b'));
    WriteHostFile((src / "Sub" / "Deep" / "c").string(), "");
    // A linked folder is not walked into (here it would loop).
    std::filesystem::create_directory_symlink(src, src / "Sub" / "loop");

    IFileManager* fm = NewPack();
    ASSERT_TRUE(fm->CreateDirectory("res"));
    std::string srcParent = (m_dir / "src").string();
    // Imports the host folder srcParent/Data into the pack folder Z:\\res\\; the final false means
    // no overwrite.
    EXPECT_TRUE(fm->ImportFolder(srcParent.c_str(), "Z:\\res\\", "Data", false));
    EXPECT_TRUE(Reported("(loop) 링크된 폴더는 가져오지 않는다."));
    // Without overwrite, importing a folder already in the pack is refused.
    EXPECT_FALSE(fm->ImportFolder(srcParent.c_str(), "Z:\\res\\", "Data", false));  // exists
    EXPECT_EQ(GetFile(fm, "Z:\\res\\Data\\a.txt"), "alpha");
    EXPECT_EQ(GetFile(fm, "Z:\\res\\Data\\Sub\\b.bin"), std::string(3000, 'b'));
    EXPECT_EQ(GetFile(fm, "Z:\\res\\Data\\Sub\\Deep\\c"), "");
    ASSERT_TRUE(fm->SetCurrentDirectory("Z:\\res\\Data"));
    // .hidden was not imported.
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "../", "a.txt", "Sub/"}));

    std::filesystem::create_directories(m_dir / "out");
    std::string out = (m_dir / "out").string();
    EXPECT_TRUE(fm->ExportFolder("Z:\\res\\", out.c_str(), "Data", false));
    EXPECT_EQ(ReadHostFile((m_dir / "out/Data/a.txt").string()), "alpha");
    EXPECT_EQ(ReadHostFile((m_dir / "out/Data/Sub/b.bin").string()), std::string(3000, 'b'));
    EXPECT_TRUE(std::filesystem::exists(m_dir / "out/Data/Sub/Deep/c"));
    // A second export without overwrite is refused; with overwrite it succeeds.
    EXPECT_FALSE(fm->ExportFolder("Z:\\res\\", out.c_str(), "Data", false));
    EXPECT_TRUE(fm->ExportFolder("Z:\\res\\", out.c_str(), "Data", true));
    EXPECT_TRUE(fm->ExportFile("Z:\\res\\Data\\", out.c_str(), "a.txt", 0));
    EXPECT_EQ(ReadHostFile((m_dir / "out/a.txt").string()), "alpha");
    // From the current folder (no pack folder given), the progress names the
    // folder from the root all the same.
    ASSERT_TRUE(fm->SetCurrentDirectory("Z:\\res\\Data"));
    Reports().clear();
    // An empty pack folder exports from the current folder, and the folder progress still names
    // its full path from Z:\\.
    EXPECT_TRUE(fm->ExportFile("", out.c_str(), "a.txt", 0));
    EXPECT_EQ(Texts(FMCB_FOLDER), std::vector<std::string>{"Z:\\res\\Data\\"});

    // Import with overwrite replaces a file.
    WriteHostFile((src / "a.txt").string(), "ALPHA2");
    // A file already in the pack is replaced only when overwrite is true.
    EXPECT_FALSE(fm->ImportFile(src.string().c_str(), "Z:\\res\\Data\\", "a.txt", false));
    EXPECT_TRUE(fm->ImportFile(src.string().c_str(), "Z:\\res\\Data\\", "a.txt", true));
    EXPECT_EQ(GetFile(fm, "Z:\\res\\Data\\a.txt"), "ALPHA2");
}

TEST_F(PackArchiveTest, ImportProgressInPerMille)
{
    const uint64_t size = 5u * 1024 * 1024;
    WriteHostFile(Path("big.bin"), std::string(size, 'q'));
    IFileManager* fm = NewPack();
    ASSERT_TRUE(fm->ImportFile(m_dir.string().c_str(), "Z:\\", "big.bin", false));
    std::vector<std::string> pm = Texts(FMCB_PROGRESS);
    // One report per MiB copied (the copy buffer's size).
    EXPECT_EQ(pm, (std::vector<std::string>{"0", "200", "400", "600", "800", "1000"}));
    EXPECT_EQ(GetFile(fm, "big.bin").size(), size);
}

TEST_F(PackArchiveTest, ImportRefusesFilesOfFourGigabytes)
{
    std::filesystem::path huge = m_dir / "huge.bin";
    WriteHostFile(huge.string(), "");
    std::error_code ec;
    // 0x100000000 bytes is exactly 4 GiB; the file is sparse, so no disk space is used.
    std::filesystem::resize_file(huge, 0x100000000ull, ec);  // sparse
    if (ec)
        GTEST_SKIP() << "no sparse file here";
    IFileManager* fm = NewPack();
    // The refusal leaves the pack with only its root entry.
    EXPECT_FALSE(fm->ImportFile(m_dir.string().c_str(), "Z:\\", "huge.bin", false));
    EXPECT_TRUE(Reported("(huge.bin) 4GB 이상인 파일은 넣을수 없다."));
    EXPECT_EQ(List(fm), std::vector<std::string>{"./"});
}

TEST_F(PackArchiveTest, ExportNeverWritesOutsideTheTarget)
{
    // A pack made to escape: names with separators and dot names.
    PackImage img;
    uint64_t d = img.AddFolder(PackImage::ROOT, "Data");
    img.AddFile(d, "../escaped.txt", "bad");
    img.AddFile(d, "..\\escaped2.txt", "bad");
    img.AddFile(d, "ok.txt", "good");
    uint64_t dots = img.AddFolder(d, "x");
    // A second ".." entry in Data, of folder type, naming the real folder x.
    img.PutEntry(img.FreeEntry(d), 1, "..", dots, 0);  // a second ".." naming a real folder
    img.AddFile(dots, "inside.txt", "x");
    ASSERT_TRUE(img.WriteTo(Path("evil.pk2")));
    std::filesystem::create_directories(m_dir / "out" / "target");
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Open(Path("evil.pk2").c_str(), 0, 0));
    std::string target = (m_dir / "out" / "target").string();
    // The export fails as a whole because some names are refused, but the good names are still
    // written below the target.
    EXPECT_FALSE(fm->ExportFolder("Z:\\", target.c_str(), "Data", false));
    EXPECT_EQ(ReadHostFile((m_dir / "out/target/Data/ok.txt").string()), "good");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "target" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out" / "target" / "escaped2.txt"));
    EXPECT_TRUE(Reported("(../escaped.txt) 쓸수 없는 이름이다."));
    EXPECT_TRUE(Reported("(..\\escaped2.txt) 쓸수 없는 이름이다."));
    // Names that are dots, hold a separator or are empty are refused as export file names.
    for (const char* bad : {"..", ".", "a/b", ""})
        EXPECT_FALSE(fm->ExportFile("Z:\\Data\\", target.c_str(), bad, 0)) << bad;
    std::vector<std::string> out;
    // Lists every path written under out, relative to it and sorted, so nothing outside target can
    // pass unseen.
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_dir / "out"))
        out.push_back(std::filesystem::relative(e.path(), m_dir / "out").string());
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::string>{"target", "target/Data", "target/Data/ok.txt", "target/Data/x",
                                             "target/Data/x/inside.txt"}));
}

}  // namespace
