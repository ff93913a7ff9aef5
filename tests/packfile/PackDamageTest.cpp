// Damaged packs: every damage gives a clear report, never a hang, a crash or
// a read outside the file, and a damaged read/write pack takes no changes.
#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

constexpr const char* SHORT_ENTRY = "팩 오브젝트 크기 만큼 읽지 못했다.";

class PackDamageTest : public PackTest {
protected:
    IFileManager* OpenImage(const PackImage& img, int mode = 0)
    {
        // The image's earlier objects give the file up first (a read/write
        // open holds it alone).
        for (IFileManager* old : m_objects)
            old->Close();
        EXPECT_TRUE(img.WriteTo(Path("d.pk2")));
        IFileManager* fm = Make();
        EXPECT_EQ(fm->Open(Path("d.pk2").c_str(), 0, mode), 1);
        return fm;
    }
    static int Walk(IFileManager* fm)
    {
        int n = 0;
        fm->EnumerateAll([](int, const SPackFindData*, void* u) { ++*static_cast<int*>(u); }, "*.*", &n);
        return n;
    }
};

TEST_F(PackDamageTest, TruncatedRootBlockReadsAsEmpty)
{
    PackImage img;
    img.AddFile(PackImage::ROOT, "a.txt", "data");
    img.Bytes().resize(256 + 200);  // "." and half of the file's entry
    IFileManager* fm = OpenImage(img);
    EXPECT_EQ(fm->OpenFile("a.txt", GENERIC_READ, 0), -1);
    // One short-read report per operation, then the normal lookup failure.
    EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{SHORT_ENTRY});
    EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{"없는 파일을 열기 시도 했다."});
    EXPECT_EQ(List(fm), std::vector<std::string>{"./"});
}

TEST_F(PackDamageTest, BadChainLinksEndTheChain)
{
    struct Case {
        const char* what;
        uint64_t next;
    };
    for (const Case& c : {Case{"before the root", 100}, Case{"past the end", 1u << 30}, Case{"to itself", 256},
                          Case{"partial block", 2816 + 100}}) {
        Reports().clear();
        PackImage img;
        for (int i = 0; i < 19; ++i)
            img.AddFile(PackImage::ROOT, "f" + std::to_string(i), "x");
        img.Put64(PackImage::EntryAt(PackImage::ROOT, 19) + 118, c.next);
        IFileManager* fm = OpenImage(img, 1);
        EXPECT_EQ(List(fm).size(), 20u) << c.what;
        EXPECT_EQ(Texts(FMCB_ERROR).size(), 1u) << c.what;
        EXPECT_EQ(Walk(fm), 20) << c.what;  // ends, as the search does
        // The pack takes no changes until it is opened again.
        Reports().clear();
        EXPECT_FALSE(fm->CreateDirectory("new")) << c.what;
        EXPECT_EQ(fm->CreateWriteFile("new.txt", 1), -1) << c.what;
        EXPECT_FALSE(fm->DeleteFile("f1")) << c.what;
        EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>(3, DAMAGED)) << c.what;
    }
}

TEST_F(PackDamageTest, ChainLoopEnds)
{
    PackImage img;
    for (int i = 0; i < 45; ++i)
        img.AddFile(PackImage::ROOT, "f" + std::to_string(i), "x");
    // The third block links back to the second.
    uint64_t second = img.Get64(PackImage::EntryAt(PackImage::ROOT, 19) + 118);
    uint64_t third = img.Get64(PackImage::EntryAt(second, 19) + 118);
    img.Put64(PackImage::EntryAt(third, 19) + 118, second);
    IFileManager* fm = OpenImage(img);
    EXPECT_EQ(List(fm).size(), 46u);
    EXPECT_EQ(GetFile(fm, "f44"), "x");
    EXPECT_EQ(GetFile(fm, "f45"), "<missing>");
    EXPECT_EQ(Texts(FMCB_ERROR).size(), 1u);
    // A damaged pack gets no lock index: opens keep walking its folders.
    EXPECT_FALSE(fm->Lock(0));
    EXPECT_TRUE(Reported("팩이 손상 되어서 LOCK 할수 없다."));
    EXPECT_EQ(GetFile(fm, "f44"), "x");
}

TEST_F(PackDamageTest, FolderCyclesAndBadFolderEntries)
{
    PackImage img;
    uint64_t a = img.AddFolder(PackImage::ROOT, "a");
    uint64_t b = img.AddFolder(a, "b");
    img.AddFile(b, "deep.txt", "deep");
    img.PutEntry(img.FreeEntry(b), 1, "up", PackImage::ROOT, 0);            // back to the root
    img.PutEntry(img.FreeEntry(b), 1, "self", b, 0);                        // to itself
    img.PutEntry(img.FreeEntry(a), 1, "bytes", b + 128 * 2, 0);             // at an entry, not a block
    img.PutEntry(img.FreeEntry(PackImage::ROOT), 1, "far", 1ull << 40, 0);  // outside the file
    IFileManager* fm = OpenImage(img);
    // Every walk ends; each repeated folder is reported, and the walk says
    // it did not see a whole tree.
    EXPECT_EQ(Walk(fm), 1 + 2 * 6 + 1);
    EXPECT_GE(Texts(FMCB_ERROR).size(), 2u);
    EXPECT_EQ(fm->EnumerateAll(nullptr, "*.*", nullptr), 0);
    EXPECT_FALSE(fm->Lock(1));
    EXPECT_EQ(GetFile(fm, "a\\b\\deep.txt"), "deep");
    EXPECT_FALSE(fm->Unlock());
    // Entering a folder entry that points at no folder block fails.
    Reports().clear();
    EXPECT_FALSE(fm->SetCurrentDirectory("a\\bytes"));
    EXPECT_FALSE(fm->SetCurrentDirectory("far"));
    EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>(2, "폴더 변경 실패 했다."));
    // The cycle does not confuse the path of a folder.
    ASSERT_TRUE(fm->SetCurrentDirectory("a\\b\\self\\self"));
    char path[64];
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 7);
    EXPECT_STREQ(path, "Z:\\a\\b\\");
    // Exporting stops at the loop.
    std::filesystem::create_directories(m_dir / "out");
    fm->ExportFolder("Z:\\", (m_dir / "out").string().c_str(), "a", false);
    EXPECT_EQ(ReadHostFile((m_dir / "out/a/b/deep.txt").string()), "deep");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out/a/b/up/a"));
}

// A walk that cannot see the whole tree says so (EnumerateAll gives 0, with
// a report), however the tree is broken; a sound tree walks with 1.
TEST_F(PackDamageTest, WalksThatCannotSeeEverythingFail)
{
    struct Case {
        const char* what;
        void (*damage)(PackImage&);
        int result;
    };
    const Case cases[] = {
        {"sound", [](PackImage&) {}, 1},
        {"a folder past the end",
         [](PackImage& img) { img.PutEntry(img.FreeEntry(PackImage::ROOT), 1, "far", 1ull << 40, 0); }, 0},
        {"a folder at no block",
         [](PackImage& img) { img.PutEntry(img.FreeEntry(PackImage::ROOT), 1, "odd", PackImage::ROOT + 300, 0); }, 0},
        {"a folder loop",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.PutEntry(img.FreeEntry(a), 1, "back", PackImage::ROOT, 0);
         },
         0},
        {"only a header", [](PackImage& img) { img.Bytes().resize(256); }, 0},
        {"a folder block cut short",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.Bytes().resize(a + 300);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackImage img;
        const uint64_t a = img.AddFolder(PackImage::ROOT, "a");
        img.AddFile(a, "in.txt", "inner");
        img.AddFile(PackImage::ROOT, "top.txt", "top");
        c.damage(img);
        IFileManager* fm = OpenImage(img);
        Reports().clear();
        EXPECT_EQ(fm->EnumerateAll([](int, const SPackFindData*, void*) {}, "*.*", nullptr), c.result);
        EXPECT_EQ(Texts(FMCB_ERROR).empty(), c.result == 1);
        EXPECT_EQ(fm->GetCurrentFolderPosition(), PackImage::ROOT);
    }
}

TEST_F(PackDamageTest, FolderWithoutDotDot)
{
    PackImage img;
    uint64_t a = img.AddFolder(PackImage::ROOT, "a");
    img.PutEntry(PackImage::EntryAt(a, 1), 0, "", 0, 0);  // ".." gone
    IFileManager* fm = OpenImage(img);
    ASSERT_TRUE(fm->SetCurrentDirectory("a"));
    char path[64] = "junk";
    EXPECT_EQ(fm->GetCurrentDirectory(sizeof path, path), 0);
    EXPECT_STREQ(path, "");
    EXPECT_FALSE(fm->SetCurrentDirectory(".."));
    EXPECT_TRUE(Reported("폴더 변경 실패 했다."));
}

TEST_F(PackDamageTest, FileDataOutsideThePack)
{
    struct Case {
        const char* what;
        uint64_t position;
        uint32_t size;
    };
    PackImage img;
    for (const Case& c : {Case{"size past the end", 2816, 5000}, Case{"huge size", 2816, 0xFFFFFFFFu},
                          Case{"position past the end", 1ull << 40, 10}, Case{"wrapping", ~0ull - 5, 100}})
        img.PutEntry(img.FreeEntry(PackImage::ROOT), 2, c.what, c.position, c.size);
    img.Bytes().append(100, 'd');
    IFileManager* fm = OpenImage(img);
    for (const char* name : {"size past the end", "huge size", "position past the end", "wrapping"}) {
        Reports().clear();
        EXPECT_EQ(fm->OpenFile(name, GENERIC_READ, 0), -1) << name;
        EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{"파일읽기 실패! 파일이 손상 된듯하다."}) << name;
    }
}

TEST_F(PackDamageTest, ShortReadIsAnError)
{
    PackImage img;
    const uint32_t size = 400000;
    img.AddFile(PackImage::ROOT, "f.bin", std::string(size, 'f'));
    IFileManager* fm = OpenImage(img);
    int id = fm->OpenFile("f.bin", GENERIC_READ, 0);
    ASSERT_GT(id, 0);
    // The pack loses its tail while the file is open.
    std::filesystem::resize_file(Path("d.pk2"), 2816 + 200000);
    std::string buf(size, '\0');
    uint32_t got = 0;
    EXPECT_EQ(fm->ReadFile(id, buf.data(), size, &got), 0);
    EXPECT_GE(got, 200000u);
    EXPECT_LT(got, size);
    EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{"파일읽기 실패! 파일이 손상 된듯하다."});
}

TEST_F(PackDamageTest, UnterminatedNamesAndUnknownTypes)
{
    PackImage img;
    img.AddFile(PackImage::ROOT, "x", "named");
    uint64_t e = PackImage::EntryAt(PackImage::ROOT, 1);
    for (int i = 0; i < 89; ++i)
        img.Put8(e + 1 + i, 'N');
    img.PutEntry(img.FreeEntry(PackImage::ROOT), 7, "ghost", 2816, 5);
    img.PutEntry(img.FreeEntry(PackImage::ROOT), 255, "ghost2", 2816, 5);
    IFileManager* fm = OpenImage(img, 1);
    SPackFindData d{};
    SPackFind f = fm->FindFirstFile("*.*", &d);
    ASSERT_TRUE(f.bFound && fm->FindNextFile(&f, &d));
    EXPECT_EQ(std::string(d.szName), std::string(88, 'N'));
    EXPECT_EQ(GetFile(fm, std::string(88, 'N').c_str()), "named");
    EXPECT_EQ(GetFile(fm, "ghost"), "<missing>");
    EXPECT_EQ(List(fm).size(), 2u);
    // An unknown entry (ghost2, made in the place of ghost) is no free space
    // for a new one: it is damage, and the pack takes no change.
    EXPECT_FALSE(fm->CreateDirectory("new"));
    EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{"(Z:\\ghost2) 알수 없는 종류(255)의 항목이다."});
    EXPECT_EQ(fm->FindFirstFile("new", &d).bFound, 0);
}

// A file's or a folder's type byte changed to one the format does not know
// (one or two bits flipped): searches do not show the entry, so the walk
// checks for it.  Every walk fails, the report naming the entry; the lock
// index and an export fail the same way, and a read/write pack takes no
// change.
TEST_F(PackDamageTest, AnEntryOfUnknownTypeFailsEveryWalkAndIsNamed)
{
    for (const int type : {7, 9, 33, 65, 130, 255}) {
        for (const bool folder : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (folder ? " folder" : " file"));
            PackImage img;
            const uint64_t mods = img.AddFolder(PackImage::ROOT, "mods");
            img.AddFile(mods, "kept.txt", "kept");
            uint64_t entry = 0;
            if (folder) {
                entry = img.FreeEntry(mods);
                img.AddFile(img.AddFolder(mods, "sub"), "in.txt", "inner");
            } else {
                entry = img.AddFile(mods, "sub", "hidden");
            }
            img.Put8(entry, static_cast<uint8_t>(type));
            const std::string said = "(Z:\\mods\\sub) 알수 없는 종류(" + std::to_string(type) + ")의 항목이다.";
            IFileManager* fm = OpenImage(img);
            Reports().clear();
            EXPECT_EQ(Walk(fm), 4);  // begin, mods, kept.txt, leave: what can be seen
            EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{said});
            EXPECT_EQ(fm->EnumerateAll(nullptr, "*.*", nullptr), 0);
            EXPECT_FALSE(fm->Lock(1));
            std::filesystem::create_directories(m_dir / "out");
            EXPECT_EQ(fm->ExportFolder("Z:\\", (m_dir / "out").string().c_str(), "mods", true), 0);
            EXPECT_EQ(ReadHostFile((m_dir / "out/mods/kept.txt").string()), "kept");
            fm = OpenImage(img, 1);
            Reports().clear();
            EXPECT_EQ(fm->CreateWriteFile("mods\\new.txt", 1), -1);
            EXPECT_FALSE(fm->CreateDirectory("other"));
            EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{said});
            fm->Close();
            EXPECT_EQ(ReadHostFile(Path("d.pk2")), img.Bytes());
        }
    }
}

// Data past the pack's end, structures over other space and dot entries
// that are free, missing or name another folder (the next new entry would
// take a free one, and walks go through them) are found by the walk as by a
// write, each named (a control byte shown as \xHH); a delete is refused as
// a write is, and the pack stays as it was.
TEST_F(PackDamageTest, TheWalkFindsTheLayoutDamageThatWritesRefuse)
{
    struct Case {
        const char* what;
        void (*damage)(PackImage&);
        const char* said;
    };
    const Case cases[] = {
        {"data inside a folder block",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.PutEntry(img.FreeEntry(PackImage::ROOT), PACK_OBJ_FILE, "inside", a + 1000, 100);
         },
         "(Z:\\a\\, Z:\\inside) 팩의 영역이 서로 겹친다."},
        {"data over the header",
         [](PackImage& img) { img.PutEntry(img.FreeEntry(PackImage::ROOT), PACK_OBJ_FILE, "head", 100, 300); },
         "(헤더, Z:\\head) 팩의 영역이 서로 겹친다."},
        {"data past the end",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.PutEntry(img.FreeEntry(a), PACK_OBJ_FILE, "far\x1b.bin", img.Bytes().size() - 10, 11);
         },
         "(Z:\\a\\far\\x1b.bin) 파일 데이터가 팩을 벗어 났다."},
        {"the root's . free", [](PackImage& img) { img.Put8(PackImage::EntryAt(PackImage::ROOT, 0), 0); },
         "(Z:\\) 폴더의 . 항목이 없다."},
        {"the root's . at a folder",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.Put64(PackImage::EntryAt(PackImage::ROOT, 0) + 106, a);
         },
         "(Z:\\) 폴더의 . 항목이 다른 폴더를 가리킨다."},
        {"a folder's .. free",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.Put8(PackImage::EntryAt(a, 1), 0);
         },
         "(Z:\\a) 폴더의 .. 항목이 없다."},
        {"a folder's .. a file",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.PutEntry(PackImage::EntryAt(a, 1), PACK_OBJ_FILE, "..", 0, 0);
         },
         "(Z:\\a) 폴더의 .. 항목이 없다."},
        {"a folder's .. at the root",
         [](PackImage& img) {
             const uint64_t a = img.Get64(PackImage::EntryAt(PackImage::ROOT, 1) + 106);
             img.Put64(PackImage::EntryAt(img.AddFolder(a, "b"), 1) + 106, PackImage::ROOT);
         },
         "(Z:\\a\\b) 폴더의 .. 항목이 다른 폴더를 가리킨다."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackImage img;
        img.AddFile(img.AddFolder(PackImage::ROOT, "a"), "in.txt", "inner");
        img.AddFile(PackImage::ROOT, "top.txt", "top");
        c.damage(img);
        IFileManager* fm = OpenImage(img);
        Reports().clear();
        EXPECT_EQ(fm->EnumerateAll(nullptr, "*.*", nullptr), 0);
        EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{c.said});
        fm = OpenImage(img, 1);
        Reports().clear();
        EXPECT_FALSE(fm->DeleteFile("top.txt"));
        EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{c.said});
        fm = OpenImage(img, 1);
        Reports().clear();
        EXPECT_EQ(fm->CreateWriteFile("new.txt", 1), -1);
        EXPECT_FALSE(fm->RemoveDirectory("a"));
        EXPECT_EQ(Texts(FMCB_ERROR), std::vector<std::string>{c.said});
        fm->Close();
        EXPECT_EQ(ReadHostFile(Path("d.pk2")), img.Bytes());
    }
}

TEST_F(PackDamageTest, BlockOverFileDataTakesNoWrites)
{
    PackImage img;
    uint64_t a = img.AddFolder(PackImage::ROOT, "a");
    // A file whose data lies inside the folder block of a.
    img.PutEntry(img.FreeEntry(PackImage::ROOT), 2, "inside", a + 1000, 100);
    IFileManager* fm = OpenImage(img, 1);
    EXPECT_EQ(fm->CreateWriteFile("new.txt", 10), -1);
    EXPECT_EQ(Texts(FMCB_ERROR).size(), 1u);
    EXPECT_FALSE(fm->CreateDirectory("b"));
    EXPECT_TRUE(Reported(DAMAGED));
}

}  // namespace
