// The .pk2 bytes: packs the library writes read back by hand, packs written
// by hand read through the library.
#include <cstring>

#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

// Fixture that checks packs by byte offsets: header of 256 bytes, then blocks of 128-byte entries,
// 20 per block (a new pack is 256 + 20 × 128 = 2816 bytes); in an entry, byte 0 is the kind (1
// folder, 2 file), the name starts at byte 1, and the 64-bit field at +106 is the block or data
// offset.
class PackFormatTest : public PackTest {
protected:
    static PackImage Load(const std::string& path)
    {
        PackImage img;
        img.Bytes() = ReadHostFile(path);
        return img;
    }
    // The name field holds at most 89 bytes, so strnlen stops at the first zero or after 89 bytes,
    // whichever comes first.
    static std::string NameAt(const PackImage& img, uint64_t entry)
    {
        return std::string(img.Bytes().data() + entry + 1, strnlen(img.Bytes().data() + entry + 1, 89));
    }
};

TEST_F(PackFormatTest, NewPackIsHeaderAndRootBlock)
{
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("new.pk2").c_str(), 0), 1);
    fm->Close();
    PackImage img = Load(Path("new.pk2"));
    ASSERT_EQ(img.Bytes().size(), 2816u);
    EXPECT_EQ(img.Bytes().substr(0, 21), "NalVex File Manager!\n");
    EXPECT_EQ(img.Bytes().substr(21, 9), std::string(9, '\0'));
    // HeaderChecks sets byte 30 to 2 and expects the version report, so this 32-bit field is the
    // version the reader checks.
    EXPECT_EQ(img.Get32(30), 0x01000001u);
    EXPECT_EQ(img.Bytes().substr(34, 222), std::string(222, '\0'));
    // Root "." at 256 pointing to itself, with times; 19 zero entries.
    EXPECT_EQ(img.Get8(256), 1);
    EXPECT_EQ(NameAt(img, 256), ".");
    // Both 64-bit time fields are set together on creation, so they must be nonzero and equal.
    EXPECT_NE(img.Get64(256 + 90), 0u);
    EXPECT_EQ(img.Get64(256 + 98), img.Get64(256 + 90));
    // A folder's "." entry points at its own block, so the root's points at 256.
    EXPECT_EQ(img.Get64(256 + 106), 256u);
    EXPECT_EQ(img.Get32(256 + 114), 0u);
    EXPECT_EQ(img.Get64(256 + 118), 0u);
    EXPECT_EQ(img.Bytes().substr(256 + 128), std::string(19 * 128, '\0'));
}

TEST_F(PackFormatTest, LibraryWrittenEntriesReadByHand)
{
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Create(Path("p.pk2").c_str(), 0));
    ASSERT_TRUE(fm->CreateDirectory("Sprite"));
    ASSERT_TRUE(PutFile(fm, "Sprite\\hero.spr", "HEROBYTES"));
    fm->Close();
    PackImage img = Load(Path("p.pk2"));
    // Root entry 1: the folder, whose block follows the root block.
    uint64_t e = PackImage::EntryAt(256, 1);
    EXPECT_EQ(img.Get8(e), 1);
    EXPECT_EQ(NameAt(img, e), "Sprite");
    // The first new block goes straight after the root block, at 2816.
    EXPECT_EQ(img.Get64(e + 106), 2816u);
    // Its block: ".", "..", then the file, whose data follows the block.
    EXPECT_EQ(NameAt(img, 2816), ".");
    EXPECT_EQ(img.Get64(2816 + 106), 2816u);
    EXPECT_EQ(NameAt(img, 2816 + 128), "..");
    EXPECT_EQ(img.Get64(2816 + 128 + 106), 256u);
    // Slot 2 is the first one after "." and "..".
    uint64_t f = PackImage::EntryAt(2816, 2);
    EXPECT_EQ(img.Get8(f), 2);
    EXPECT_EQ(NameAt(img, f), "hero.spr");
    // The file's data follows its folder's 2560-byte block: 2816 + 2560 = 5376, with the length,
    // 9, at +114.
    EXPECT_EQ(img.Get64(f + 106), 2816u + 2560u);
    EXPECT_EQ(img.Get32(f + 114), 9u);
    EXPECT_EQ(img.Bytes().substr(2816 + 2560), "HEROBYTES");
    // Nothing follows the data, so the file ends exactly at 5376 + 9.
    EXPECT_EQ(img.Bytes().size(), 2816u + 2560u + 9u);
}

TEST_F(PackFormatTest, HandMadePackOpensAndReads)
{
    PackImage img;
    // AddFolder returns the new folder's block offset, which later adds take as the parent.
    uint64_t map = img.AddFolder(PackImage::ROOT, "map");
    uint64_t deep = img.AddFolder(map, "Stage1");
    img.AddFile(PackImage::ROOT, "Param1.txt", "ETT_Hero = 100,\r\n");
    img.AddFile(deep, "a.syl", std::string(3000, 'x'));
    img.AddFile(map, "empty.syl", "");
    // Lower-case signature text still opens.
    img.Put8(0, 'n');
    ASSERT_TRUE(img.WriteTo(Path("hand.pk2")));

    IFileManager* fm = Make();
    ASSERT_EQ(fm->Open(Path("hand.pk2").c_str(), 0, 0), 1);
    EXPECT_EQ(GetFile(fm, "Param1.txt"), "ETT_Hero = 100,\r\n");
    // Lookups fold ASCII case and accept a leading "Z:\\" as the root.
    EXPECT_EQ(GetFile(fm, "MAP\\stage1\\A.SYL"), std::string(3000, 'x'));
    EXPECT_EQ(GetFile(fm, "Z:\\map\\empty.syl"), "");
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "map/", "Param1.txt"}));
    ASSERT_TRUE(fm->SetCurrentDirectory("map\\Stage1"));
    char path[64];
    // The result is the length of "Z:\\map\\Stage1\\": 2 + 1 + 3 + 1 + 6 + 1 = 14.
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 14);
    EXPECT_STREQ(path, "Z:\\map\\Stage1\\");
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "../", "a.syl"}));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PackFormatTest, HeaderChecks)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* report;
    };
    PackImage good;
    // A default PackImage holds a header that opens, so each case changes one thing in a copy of
    // it.
    std::string wrongVersion = good.Bytes();
    wrongVersion[30] = 2;
    std::string wrongSig = good.Bytes();
    wrongSig[3] = 'X';
    std::string longSig = good.Bytes();
    std::memset(&longSig[0], 'A', 30);  // no terminating zero in the field
    const Case cases[] = {
        {"empty file", "", "파일 ID가 틀려서 열수 없다."},
        {"short header", good.Bytes().substr(0, 100), "파일 ID가 틀려서 열수 없다."},
        {"wrong signature", wrongSig, "파일 ID가 틀려서 열수 없다."},
        {"unterminated signature", longSig, "파일 ID가 틀려서 열수 없다."},
        {"wrong version", wrongVersion, "파일 Version가 틀려서 열수 없다."},
    };
    // Each failed open leaves the object closed, so one object serves every case.
    IFileManager* fm = Make();
    for (const Case& c : cases) {
        Reports().clear();
        WriteHostFile(Path("h.pk2"), c.bytes);
        EXPECT_EQ(fm->Open(Path("h.pk2").c_str(), 0, 0), 0) << c.what;
        EXPECT_FALSE(fm->IsOpen()) << c.what;
        // Each failure gives exactly one usage report, nothing else.
        EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{c.report}) << c.what;
    }
    Reports().clear();
    EXPECT_EQ(fm->Open(Path("missing.pk2").c_str(), 0, 0), 0);
    EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{"팩 파일을 열수 없다."});
}

TEST_F(PackFormatTest, ReopenedPackReadsBackIdentically)
{
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Create(Path("p.pk2").c_str(), 0));
    std::vector<std::pair<std::string, std::string>> files;
    // 45 files in three folders, 15 each, sized i × 97 + 1, from 1 to 4269 bytes.
    for (int i = 0; i < 45; ++i) {
        std::string path = "d" + std::to_string(i % 3) + "\\f" + std::to_string(i) + ".bin";
        std::string bytes(static_cast<size_t>(i * 97 + 1), static_cast<char>('a' + i % 26));
        ASSERT_TRUE(PutFile(fm, path.c_str(), bytes)) << path;
        files.emplace_back(path, bytes);
    }
    // The bytes are read before Close, so the writes must already be on disk; the final comparison
    // then shows that reopening and reading leave the file unchanged.
    std::string before = ReadHostFile(Path("p.pk2"));
    fm->Close();
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 0));
    for (const auto& [path, bytes] : files)
        EXPECT_EQ(GetFile(fm, path.c_str()), bytes) << path;
    fm->Close();
    EXPECT_EQ(ReadHostFile(Path("p.pk2")), before);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
