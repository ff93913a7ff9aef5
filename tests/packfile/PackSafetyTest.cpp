// What keeps a pack whole: one writer at a time, data that the pack does
// not hold treated as damage, replacing by name whatever its case, writes
// that take only the entry they name, names and depths that every walk can
// handle.
#include <algorithm>
#include <functional>

#include "PackTestSupport.h"
#include "tools/lib/pack/PackImage.h"

namespace {

constexpr const char* CANNOT_OPEN = "팩 파일을 열수 없다.";

class PackSafetyTest : public PackTest {
protected:
    IFileManager* NewPack(const char* name = "p.pk2")
    {
        IFileManager* fm = Make();
        EXPECT_EQ(fm->Create(Path(name).c_str(), 0), 1);
        return fm;
    }
};

TEST_F(PackSafetyTest, ReadWriteOpenHoldsThePackAlone)
{
    IFileManager* writer = NewPack();
    ASSERT_TRUE(PutFile(writer, "a.txt", "alpha"));
    const std::string path = Path("p.pk2");
    IFileManager* other = Make();
    struct Case {
        int mode;  // 0 read, 1 read/write, -1 create
        bool whileWriting, whileReading;
    } cases[] = {{1, false, false}, {0, false, true}, {-1, false, false}};
    IFileManager* reader = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Reports().clear();
        auto open = [&] { return c.mode < 0 ? other->Create(path.c_str(), 0) : other->Open(path.c_str(), 0, c.mode); };
        EXPECT_EQ(open() != 0, c.whileWriting);
        if (c.mode >= 0) {
            EXPECT_TRUE(Reported(CANNOT_OPEN));
        }
        // The refusal says, from the failed open itself, that another open
        // holds the pack.
        auto reason =
            std::find_if(Reports().begin(), Reports().end(), [](const SReport& r) { return r.kind == FMCB_REASON; });
        ASSERT_NE(reason, Reports().end());
        EXPECT_EQ(reason->expr, "busy");
        other->Close();
        // The pack is whole: a refused creation replaced nothing.
        writer->Close();
        ASSERT_EQ(reader->Open(path.c_str(), 0, 0), 1);
        EXPECT_EQ(GetFile(reader, "a.txt"), "alpha");
        EXPECT_EQ(open() != 0, c.whileReading);
        other->Close();
        reader->Close();
        ASSERT_EQ(writer->Open(path.c_str(), 0, 1), 1);
    }
    // Readers share.
    writer->Close();
    ASSERT_EQ(reader->Open(path.c_str(), 0, 0), 1);
    ASSERT_EQ(other->Open(path.c_str(), 0, 0), 1);
    EXPECT_EQ(GetFile(other, "a.txt"), "alpha");
}

// An entry whose data lies past the pack's end is damage: nothing is placed
// behind it, the pack keeps its size and takes no changes.
TEST_F(PackSafetyTest, DataPastTheEndIsDamage)
{
    PackImage img;
    uint64_t entry = img.AddFile(PackImage::ROOT, "big.bin", "x");
    img.AddFile(PackImage::ROOT, "ok.txt", "fine");
    img.Put64(entry + 106, uint64_t{1} << 32);  // far past the end
    img.Put32(entry + 114, 4096);
    ASSERT_TRUE(img.WriteTo(Path("d.pk2")));
    const uint64_t size = std::filesystem::file_size(Path("d.pk2"));
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        IFileManager* fm = Make();
        ASSERT_EQ(fm->Open(Path("d.pk2").c_str(), 0, 1), 1);
        Reports().clear();
        if (how == 0)
            EXPECT_FALSE(fm->CreateDirectory("new"));
        else if (how == 1)
            EXPECT_FALSE(PutFile(fm, "new.txt", std::string(10000, 'n')));
        else
            EXPECT_EQ(fm->OpenFile("big.bin", GENERIC_READ, 0), -1);
        EXPECT_FALSE(Texts(FMCB_ERROR).empty());
        Reports().clear();
        EXPECT_FALSE(PutFile(fm, "later.txt", "x", 0));
        EXPECT_TRUE(Reported(DAMAGED));
        EXPECT_EQ(GetFile(fm, "ok.txt"), "fine");
        fm->Close();
        EXPECT_EQ(std::filesystem::file_size(Path("d.pk2")), size);
    }
}

TEST_F(PackSafetyTest, ReplaceAndMergeIgnoreCase)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(PutFile(fm, "Spr\\a.txt", "old"));
    ASSERT_TRUE(PutFile(fm, "Spr\\keep.txt", "keep"));
    const auto src = m_dir / "src";
    std::filesystem::create_directories(src / "SPR");
    WriteHostFile((src / "A.TXT").string(), "new file");
    WriteHostFile((src / "SPR" / "b.txt").string(), "bee");
    WriteHostFile((src / "SPR" / "A.txt").string(), "merged");
    ASSERT_TRUE(fm->ImportFile(src.string().c_str(), "Z:\\Spr\\", "A.TXT", true));
    ASSERT_TRUE(fm->SetRootDirectory());
    EXPECT_EQ(GetFile(fm, "Spr\\a.txt"), "new file");
    ASSERT_TRUE(fm->ImportFolder(src.string().c_str(), "Z:\\", "SPR", true));
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(fm->SetCurrentDirectory("Spr"));
    std::vector<std::string> names = List(fm);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"../", "./", "A.txt", "b.txt", "keep.txt"}));
    EXPECT_EQ(GetFile(fm, "a.txt"), "merged");
    EXPECT_EQ(GetFile(fm, "keep.txt"), "keep");
}

TEST_F(PackSafetyTest, DotNamesAreNotCreated)
{
    IFileManager* fm = NewPack();
    ASSERT_TRUE(fm->CreateDirectory("sub"));
    for (const char* name : {".", "..", "sub\\..", "sub\\."}) {
        SCOPED_TRACE(name);
        EXPECT_LE(fm->CreateWriteFile(name, 1), 0);
        EXPECT_EQ(fm->OpenFile(name, GENERIC_WRITE, 1), -1);
    }
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "sub/"}));
    ASSERT_TRUE(fm->SetCurrentDirectory("sub"));
    EXPECT_EQ(List(fm), (std::vector<std::string>{"./", "../"}));
}

// Reads take a name as a pattern ("*.spr" finds Brask.spr); a write must
// never take another entry for the one it names.  A name that is a pattern
// is refused by every write, wherever in the path it stands.
TEST_F(PackSafetyTest, WritesRefuseNamesThatArePatterns)
{
    IFileManager* fm = NewPack("base.pk2");
    ASSERT_TRUE(PutFile(fm, "Brask.spr", "brask"));
    ASSERT_TRUE(PutFile(fm, "Spr.d\\in.txt", "in"));
    fm->Close();
    const auto src = m_dir / "src";
    std::filesystem::create_directories(src / "*.x");
    WriteHostFile((src / "*.txt").string(), "star");
    WriteHostFile((src / "in.txt").string(), "new in");
    WriteHostFile((src / "*.x" / "a.txt").string(), "a");
    const std::string disk = src.string();
    // Writes a few bytes through a write id; false when any step fails.
    auto write = [](IFileManager* f, int id) {
        uint32_t put = 0;
        bool ok = id > 0 && f->WriteFile(id, "new", 3, &put) && put == 3;
        return (id > 0 && f->CloseFile(id) != 0) && ok;
    };
    const struct {
        const char* shown;  // the name the refusal shows
        std::function<bool(IFileManager*)> change;
    } cases[] = {
        {"*.spr", [&](IFileManager* f) { return PutFile(f, "*.spr", "new"); }},
        {"Brask.*", [&](IFileManager* f) { return PutFile(f, "Brask.*", "new"); }},
        {"*.d\\x.txt", [&](IFileManager* f) { return PutFile(f, "*.d\\x.txt", "new"); }},
        {"Brask.*\\x.txt", [&](IFileManager* f) { return PutFile(f, "Brask.*\\x.txt", "new"); }},
        {"*.txt", [&](IFileManager* f) { return write(f, f->OpenFile("*.txt", GENERIC_WRITE, 3)); }},
        {"*.d\\x.txt", [&](IFileManager* f) { return write(f, f->OpenFile("*.d\\x.txt", GENERIC_WRITE, 3)); }},
        {"*.x", [&](IFileManager* f) { return f->CreateDirectory("*.x") != 0; }},
        {"*.txt", [&](IFileManager* f) { return f->ImportFile(disk.c_str(), "Z:\\", "*.txt", true) != 0; }},
        {"Z:\\*.d\\", [&](IFileManager* f) { return f->ImportFile(disk.c_str(), "Z:\\*.d\\", "in.txt", true) != 0; }},
        {"*.x", [&](IFileManager* f) { return f->ImportFolder(disk.c_str(), "Z:\\", "*.x", true) != 0; }},
    };
    const std::map<std::string, std::string> before = {
        {"Brask.spr", "brask"}, {"Spr.d\\", TREE_FOLDER}, {"Spr.d\\in.txt", "in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::filesystem::copy_file(Path("base.pk2"), Path("t.pk2"), std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 1), 1);
        Reports().clear();
        EXPECT_FALSE(c.change(fm));
        EXPECT_EQ(Texts(FMCB_USAGE),
                  std::vector<std::string>{"(" + std::string(c.shown) + ") 검색 패턴으로 읽히는 이름은 쓸수 없다."});
        EXPECT_TRUE(fm->SetRootDirectory());
        EXPECT_EQ(Contents(fm), before);
        // The object is no worse for it.
        EXPECT_TRUE(PutFile(fm, "later.txt", "later"));
        fm->Close();
    }
}

// "Z:" is the root wherever it stands in a path: an entry of that name (any
// case) could never be reached, so no write makes one; a disk folder holding
// one is imported without it.  A pack that holds one (made before) keeps it
// on the pack side: an export does not copy it, and never copies the root
// in its place.
TEST_F(PackSafetyTest, NoEntryIsMadeOrCopiedOutUnderTheRootsName)
{
    IFileManager* fm = NewPack("base.pk2");
    ASSERT_TRUE(PutFile(fm, "mods\\a.txt", "a"));
    fm->Close();
    const auto src = m_dir / "src";
    std::filesystem::create_directories(src / "mod" / "z:");
    WriteHostFile((src / "mod" / "Z:").string(), "a file");
    WriteHostFile((src / "mod" / "z:" / "in.txt").string(), "in");
    WriteHostFile((src / "mod" / "ok.txt").string(), "ok");
    const std::string disk = src.string();
    const struct {
        const char* shown;
        std::function<bool(IFileManager*)> change;
        const char* says;
    } cases[] = {
        {"Z:", [](IFileManager* f) { return f->CreateDirectory("Z:") != 0; }, "루트로 읽히는 이름은 쓸수 없다."},
        {"z:", [](IFileManager* f) { return f->SetCurrentDirectory("mods") && f->CreateDirectory("z:"); },
         "루트로 읽히는 이름은 쓸수 없다."},
        {"z:", [](IFileManager* f) { return PutFile(f, "mods\\z:", "x"); }, "루트로 읽히는 이름은 쓸수 없다."},
        {"Z:", [](IFileManager* f) { return f->OpenFile("Z:", GENERIC_WRITE, 0) > 0; },
         "루트로 읽히는 이름은 쓸수 없다."},
        {"Z:", [&](IFileManager* f) { return f->ImportFile((disk + "/mod").c_str(), "Z:\\mods\\", "Z:", true) != 0; },
         "쓸수 없는 이름이다."},
    };
    const std::map<std::string, std::string> before = {{"mods\\", TREE_FOLDER}, {"mods\\a.txt", "a"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        std::filesystem::copy_file(Path("base.pk2"), Path("t.pk2"), std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 1), 1);
        Reports().clear();
        EXPECT_FALSE(c.change(fm));
        EXPECT_EQ(Texts(FMCB_USAGE), std::vector<std::string>{"(" + std::string(c.shown) + ") " + c.says});
        EXPECT_TRUE(fm->SetRootDirectory());
        EXPECT_EQ(Contents(fm), before);
        fm->Close();
    }
    // A disk folder holding such names: each is named, and nothing goes in.
    ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 1), 1);
    Reports().clear();
    EXPECT_EQ(fm->ImportFolder(disk.c_str(), "Z:\\", "mod", true), 0);
    EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{"(Z:) 쓸수 없는 이름이다.", "(z:) 쓸수 없는 이름이다."}));
    EXPECT_TRUE(fm->SetRootDirectory());
    EXPECT_EQ(Contents(fm), before);
    fm->Close();

    // Exports of a pack holding a folder and a file named so.
    PackImage img;
    const uint64_t mods = img.AddFolder(PackImage::ROOT, "mods");
    img.AddFile(PackImage::ROOT, "root.txt", "root");
    img.AddFile(img.AddFolder(mods, "Z:"), "in.txt", "in");
    img.AddFile(mods, "z:", "file");
    img.AddFile(mods, "kept.txt", "kept");
    ASSERT_TRUE(img.WriteTo(Path("z.pk2")));
    ASSERT_EQ(fm->Open(Path("z.pk2").c_str(), 0, 0), 1);
    const auto out = m_dir / "out";
    std::filesystem::create_directories(out);
    Reports().clear();
    EXPECT_EQ(fm->ExportFolder("Z:\\", out.string().c_str(), "mods", true), 0);
    EXPECT_EQ(Texts(FMCB_USAGE), (std::vector<std::string>{"(Z:) 쓸수 없는 이름이다.", "(z:) 쓸수 없는 이름이다."}));
    EXPECT_EQ(ReadHostFile((out / "mods" / "kept.txt").string()), "kept");
    EXPECT_FALSE(std::filesystem::exists(out / "mods" / "Z:"));
    EXPECT_FALSE(std::filesystem::exists(out / "mods" / "z:"));
    EXPECT_EQ(fm->ExportFile("Z:\\mods\\", out.string().c_str(), "z:", 0), 0);
    EXPECT_EQ(fm->ExportFolder("Z:\\mods\\", out.string().c_str(), "Z:", true), 0);
    EXPECT_FALSE(std::filesystem::exists(out / "Z:"));
    EXPECT_FALSE(std::filesystem::exists(out / "z:"));
    EXPECT_FALSE(std::filesystem::exists(out / "root.txt"));
}

// A pack may hold names that are patterns (made before they were refused).
// A write of a plain name takes the entry that a read of the name finds,
// letters without case, so that what is written reads back under its name;
// where that is an entry whose name is a pattern, the write is refused.
TEST_F(PackSafetyTest, WritesTakeOnlyTheEntryOfTheirName)
{
    PackImage img;
    img.AddFile(PackImage::ROOT, "Brask.spr", "brask");
    img.AddFile(PackImage::ROOT, "*.spr", "wild");
    img.AddFile(img.AddFolder(PackImage::ROOT, "Spr.d"), "in.txt", "in");
    img.AddFile(img.AddFolder(PackImage::ROOT, "*.d"), "in.txt", "wild in");
    img.AddFile(PackImage::ROOT, "*.txt", "wild txt");
    img.AddFile(PackImage::ROOT, "old.txt", "old");  // a read of old.txt finds *.txt
    ASSERT_TRUE(img.WriteTo(Path("base.pk2")));
    const auto src = m_dir / "src";
    std::filesystem::create_directories(src / "Spr.d");
    WriteHostFile((src / "BRASK.SPR").string(), "imported");
    WriteHostFile((src / "old.txt").string(), "new old");
    WriteHostFile((src / "Spr.d" / "in.txt").string(), "merged");
    const std::string disk = src.string();
    const std::map<std::string, std::string> before = {
        {"Brask.spr", "brask"}, {"*.spr", "wild"},          {"Spr.d\\", TREE_FOLDER}, {"Spr.d\\in.txt", "in"},
        {"*.d\\", TREE_FOLDER}, {"*.d\\in.txt", "wild in"}, {"*.txt", "wild txt"},    {"old.txt", "old"},
    };
    auto write = [](IFileManager* f, int id) {
        uint32_t put = 0;
        bool ok = id > 0 && f->WriteFile(id, "new", 3, &put) && put == 3;
        return (id > 0 && f->CloseFile(id) != 0) && ok;
    };
    auto shadowed = [](const char* name, const char* by) {
        return "(" + std::string(name) + ")를 찾으면 검색 패턴인 이름의 항목(" + by + ")이 먼저 찾아진다.";
    };
    const struct {
        const char* what;
        std::function<bool(IFileManager*)> change;
        std::map<std::string, std::string> changed;  // the entries that differ afterwards
        const char* renamed = nullptr;               // a replaced entry now under the name as written
        std::string refusal = {};                    // the change is refused with this report
    } cases[] = {
        {"replace",
         [](IFileManager* f) { return PutFile(f, "brask.SPR", "new"); },
         {{"brask.SPR", "new"}},
         "Brask.spr"},
        {"replace in a folder",
         [](IFileManager* f) { return PutFile(f, "spr.d\\in.txt", "new"); },
         {{"Spr.d\\in.txt", "new"}}},
        {"new folder", [](IFileManager* f) { return f->CreateDirectory("new") != 0; }, {{"new\\", TREE_FOLDER}}},
        {"write open in a folder",
         [&](IFileManager* f) { return write(f, f->OpenFile("Spr.d\\new.bin", GENERIC_WRITE, 3)); },
         {{"Spr.d\\new.bin", "new"}}},
        {"import over",
         [&](IFileManager* f) { return f->ImportFile(disk.c_str(), "Z:\\", "BRASK.SPR", true) != 0; },
         {{"BRASK.SPR", "imported"}},
         "Brask.spr"},
        {"merge a folder",
         [&](IFileManager* f) { return f->ImportFolder(disk.c_str(), "Z:\\", "Spr.d", true) != 0; },
         {{"Spr.d\\in.txt", "merged"}}},
        {"a star that makes no pattern", [](IFileManager* f) { return PutFile(f, "*", "new"); }, {{"*", "new"}}},
        {"a star inside a name",
         [](IFileManager* f) { return PutFile(f, "Spr.d\\a*b.spr", "new"); },
         {{"Spr.d\\a*b.spr", "new"}}},
        // A read of these names finds a pattern entry first.
        {"new file",
         [](IFileManager* f) { return PutFile(f, "new.spr", "new"); },
         {},
         nullptr,
         shadowed("new.spr", "*.spr")},
        {"replace a shadowed file",
         [](IFileManager* f) { return PutFile(f, "old.txt", "new"); },
         {},
         nullptr,
         shadowed("old.txt", "*.txt")},
        {"new folder in the way",
         [](IFileManager* f) { return PutFile(f, "new.d\\x.bin", "new"); },
         {},
         nullptr,
         shadowed("new.d", "*.d")},
        {"make a folder",
         [](IFileManager* f) { return f->CreateDirectory("new.d") != 0; },
         {},
         nullptr,
         shadowed("new.d", "*.d")},
        {"write open",
         [&](IFileManager* f) { return write(f, f->OpenFile("new.txt", GENERIC_WRITE, 3)); },
         {},
         nullptr,
         shadowed("new.txt", "*.txt")},
        {"import a shadowed file",
         [&](IFileManager* f) { return f->ImportFile(disk.c_str(), "Z:\\", "old.txt", true) != 0; },
         {},
         nullptr,
         shadowed("old.txt", "*.txt")},
    };
    IFileManager* fm = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(Path("base.pk2"), Path("t.pk2"), std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(fm->Open(Path("t.pk2").c_str(), 0, 1), 1);
        Reports().clear();
        EXPECT_EQ(c.change(fm), c.refusal.empty());
        EXPECT_EQ(Texts(FMCB_USAGE),
                  c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
        std::map<std::string, std::string> after = before;
        if (c.renamed != nullptr)
            after.erase(c.renamed);
        for (const auto& [path, bytes] : c.changed)
            after[path] = bytes;
        EXPECT_TRUE(fm->SetRootDirectory());
        EXPECT_EQ(Contents(fm), after);
        // What was written reads back under its name.
        for (const auto& [path, bytes] : c.changed) {
            if (bytes != TREE_FOLDER) {
                EXPECT_EQ(GetFile(fm, path.c_str()), bytes) << path;
            }
        }
        fm->Close();
    }
}

// Folders are made only as deep as every walk goes; a pack that deep is
// whole: listed to the bottom and still changeable.
TEST_F(PackSafetyTest, FoldersStopAtTheDepthEveryWalkReaches)
{
    IFileManager* fm = NewPack();
    int made = 0;
    while (made < 300 && fm->CreateDirectory("d") && fm->SetCurrentDirectory("d"))
        ++made;
    EXPECT_EQ(made, 255);
    EXPECT_TRUE(Reported("폴더가 너무 깊다."));
    ASSERT_TRUE(PutFile(fm, "bottom.txt", "deep"));
    ASSERT_TRUE(fm->SetRootDirectory());
    Reports().clear();
    int files = 0, folders = 0;
    struct SCount {
        int* files;
        int* folders;
    } count{&files, &folders};
    fm->EnumerateAll(
        [](int kind, const SPackFindData*, void* u) {
            auto* c = static_cast<SCount*>(u);
            if (kind == FMENUM_FILE)
                ++*c->files;
            else if (kind == FMENUM_ENTER)
                ++*c->folders;
        },
        "*.*", &count);
    EXPECT_EQ(folders, 255);
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(Texts(FMCB_ERROR).empty());
    EXPECT_TRUE(fm->CreateDirectory("still"));
}

// A pack deeper than this library makes folders (another program may have
// written it) is walked, locked and exported to the bottom.
TEST_F(PackSafetyTest, DeeperPacksAreWalkedWhole)
{
    constexpr int kDepth = 300;
    PackImage img;
    uint64_t folder = PackImage::ROOT;
    std::string path;
    for (int level = 1; level <= kDepth; ++level) {
        folder = img.AddFolder(folder, "d");
        path += "d\\";
        if (level == 1 || level == kDepth)
            img.AddFile(folder, "at" + std::to_string(level) + ".txt", "level " + std::to_string(level));
    }
    ASSERT_TRUE(img.WriteTo(Path("deep.pk2")));
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Open(Path("deep.pk2").c_str(), 0, 0), 1);
    struct SCount {
        int files = 0, folders = 0, depth = 0, deepest = 0;
    } count;
    EXPECT_EQ(fm->EnumerateAll(
                  [](int kind, const SPackFindData*, void* u) {
                      auto* c = static_cast<SCount*>(u);
                      if (kind == FMENUM_FILE)
                          ++c->files;
                      else if (kind == FMENUM_ENTER)
                          c->deepest = std::max(c->deepest, ++c->depth), ++c->folders;
                      else if (kind == FMENUM_LEAVE)
                          --c->depth;
                  },
                  "*.*", &count),
              1);
    EXPECT_EQ(count.folders, kDepth);
    EXPECT_EQ(count.deepest, kDepth);
    EXPECT_EQ(count.depth, 0);
    EXPECT_EQ(count.files, 2);
    EXPECT_TRUE(Texts(FMCB_ERROR).empty());
    const std::string bottom = path + "at" + std::to_string(kDepth) + ".txt";
    ASSERT_TRUE(fm->Lock(0));
    EXPECT_EQ(GetFile(fm, bottom.c_str()), "level 300");
    EXPECT_EQ(GetFile(fm, "d\\at1.txt"), "level 1");
    ASSERT_TRUE(fm->Unlock());
    std::filesystem::create_directories(m_dir / "out");
    EXPECT_EQ(fm->ExportFolder("Z:\\", (m_dir / "out").string().c_str(), "d", false), 1);
    std::string disk = (m_dir / "out").string();
    for (int level = 1; level <= kDepth; ++level)
        disk += "/d";
    EXPECT_EQ(ReadHostFile(disk + "/at300.txt"), "level 300");
    EXPECT_TRUE(Texts(FMCB_ERROR).empty());
}

// The name index is kept up to date by every entry write: after any mix of
// adds, replaces and deletes, every look-up gives what a fresh open of the
// pack (which reads the folder again) gives.
TEST_F(PackSafetyTest, LookupsAfterChangesMatchAFreshOpen)
{
    IFileManager* fm = NewPack();
    const std::string path = Path("p.pk2");
    // More names than one block holds, so that entries come and go in
    // several blocks of the chain.
    std::vector<std::string> names = {"a.txt", "A.TXT", "b.bin",          "ab.bin", "*.txt",
                                      "c",     "c.txt", "long name.data", "x?.bin"};
    for (int i = 0; i < 40; ++i)
        names.push_back("n" + std::to_string(i) + (i % 3 ? ".bin" : ".txt"));
    const char* queries[] = {"a.txt", "*.txt", "*.*",    "*.bin",  "a?.bin",  "c",
                             "C.TXT", "*",     "x1.bin", "*.data", "n3?.bin", "N17.BIN"};
    auto lookups = [&] {
        std::vector<std::string> out;
        for (const char* q : queries) {
            SPackFindData d{};
            SPackFind f = fm->FindFirstFile(q, &d);
            out.push_back(f.bFound ? std::string(d.szName) + "@" + std::to_string(d.n64EntryPos) : "-");
            fm->FindClose(&f);
            int id = fm->OpenFile(q, GENERIC_READ, 0);
            out.push_back(std::to_string(id != -1 ? fm->GetFileSize(id, nullptr) : 0u));
            if (id != -1)
                fm->CloseFile(id);
        }
        return out;
    };
    uint32_t seed = 5;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 12; ++round) {
        for (int op = 0; op < 60; ++op) {
            const char* name = names[next() % names.size()].c_str();
            if (next() % 4 == 0)
                fm->DeleteFile(name);
            else
                PutFile(fm, name, std::string(1 + next() % 50, 'd'));
        }
        const std::vector<std::string> live = lookups();
        fm->Close();
        ASSERT_EQ(fm->Open(path.c_str(), 0, 1), 1);
        EXPECT_EQ(lookups(), live) << "round " << round;
    }
}

}  // namespace
