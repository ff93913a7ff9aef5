// Names without regard to case: ASCII letters fold where they stand as
// characters of their own, never as the trail byte of a CP949 character
// (갂 is 81 41, 갵 81 61: two names, never one).  Through the library's
// searches, replacements, deletions, folder paths and lock index, and
// through tavu-tool pack.
#include "PackTestSupport.h"
#include "platform/host/TextCodec.h"
#include "tools/lib/pack/PackImage.h"

namespace {

using PackNameCaseTest = PackTest;

std::string Shown(const std::string& name) { return plat::TextCodec::Cp949ToShown(name); }

// Two names (CP949 bytes) and whether the pack takes them for one.
struct SNamePair {
    std::string name, other;
    bool same;
};

const SNamePair kPairs[] = {
    {"\x81\x41", "\x81\x61", false},          // 갂 갵: trail bytes A and a
    {"\x81\x5A", "\x81\x7A", false},          // 갴 걕: Z and z
    {"\xA1\x41.spr", "\xA1\x61.SPR", false},  // 좥 죂, the extensions in either case
    {"a\x81\x41"
     "B.txt",
     "A\x81\x61"
     "b.TXT",
     false},                              // a trail among letters of their own
    {"x.\x81\x41", "X.\x81\x61", false},  // the extension a character
    {"a\x81\x41"
     "B.txt",
     "A\x81\x41"
     "b.TXT",
     true},  // the letters of their own still fold
    {"\x81\x81"
     "a.txt",
     "\x81\x81"
     "A.TXT",
     true},  // 걖: a letter after a whole character
    {"\x81\x41\x81\x61"
     "q",
     "\x81\x41\x81\x61"
     "Q",
     true},                      // 갂갵: two characters, then a letter
    {"ab\x81", "AB\x81", true},  // a lead byte at the end, kept
    {"ab\x81", "AB\x82", false},
};

// For each pair, in a folder of its own: a search for the other name finds
// the first only when the pack takes them for one; a write of the other
// replaces the first only then, and a deletion of the other deletes it only
// then.
TEST_F(PackNameCaseTest, NamesWhoseTrailBytesAreLettersAreNotTakenForOthers)
{
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("p.pk2").c_str(), 0), 1);
    for (std::size_t i = 0; i < std::size(kPairs); ++i) {
        const SNamePair& p = kPairs[i];
        SCOPED_TRACE(Shown(p.name) + " and " + Shown(p.other));
        const std::string folder = "row" + std::to_string(i);
        ASSERT_TRUE(fm->SetRootDirectory());
        ASSERT_TRUE(PutFile(fm, (folder + "\\" + p.name).c_str(), "old"));
        ASSERT_TRUE(fm->SetCurrentDirectory(folder.c_str()));

        using Names = std::vector<std::string>;
        SPackFindData d{};
        SPackFind f = fm->FindFirstFile(p.other.c_str(), &d);
        EXPECT_EQ(f.bFound != 0, p.same);
        if (f.bFound) {
            EXPECT_EQ(d.szName, p.name);
        }
        fm->FindClose(&f);
        EXPECT_EQ(GetFile(fm, p.other.c_str()), p.same ? "old" : "<missing>");
        if (!p.same) {
            EXPECT_FALSE(fm->DeleteFile(p.other.c_str()));
            EXPECT_EQ(GetFile(fm, p.name.c_str()), "old");
        }

        ASSERT_TRUE(PutFile(fm, p.other.c_str(), "new"));
        const Names replaced = p.same ? Names{"./", "../", p.other} : Names{"./", "../", p.name, p.other};
        EXPECT_EQ(List(fm), replaced);
        EXPECT_EQ(GetFile(fm, p.name.c_str()), p.same ? "new" : "old");

        EXPECT_TRUE(fm->DeleteFile(p.other.c_str()));
        const Names deleted = p.same ? Names{"./", "../"} : Names{"./", "../", p.name};
        EXPECT_EQ(List(fm), deleted);
        EXPECT_EQ(GetFile(fm, p.name.c_str()), p.same ? "<missing>" : "old");
    }
}

// Folders of such names are two folders, made by a write's path.
TEST_F(PackNameCaseTest, WritesMakeFoldersOfEachName)
{
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("p.pk2").c_str(), 0), 1);
    for (const char* path : {"\x81\x41\\f.txt", "\x81\x61\\f.txt", "\x81\x61\\g.txt"})
        ASSERT_TRUE(PutFile(fm, path, path)) << Shown(path);
    EXPECT_EQ(Contents(fm), (std::map<std::string, std::string>{{"\x81\x41\\", TREE_FOLDER},
                                                                {"\x81\x41\\f.txt", "\x81\x41\\f.txt"},
                                                                {"\x81\x61\\", TREE_FOLDER},
                                                                {"\x81\x61\\f.txt", "\x81\x61\\f.txt"},
                                                                {"\x81\x61\\g.txt", "\x81\x61\\g.txt"}}));
}

// The lock index keys each file under its own path in either case mode (the
// pack made byte by byte, so that only the index can take two for one).
TEST_F(PackNameCaseTest, TheLockIndexKeepsTheNamesApart)
{
    PackImage img;
    img.AddFile(img.AddFolder(PackImage::ROOT, "\x81\x41"), "f.txt", "1");
    img.AddFile(img.AddFolder(PackImage::ROOT, "\x81\x61"), "f.txt", "2");
    img.AddFile(PackImage::ROOT, "x\x81\x5A", "3");
    img.AddFile(PackImage::ROOT, "x\x81\x7A", "4");
    ASSERT_TRUE(img.WriteTo(Path("p.pk2")));
    IFileManager* fm = Make();
    ASSERT_TRUE(fm->Open(Path("p.pk2").c_str(), 0, 0));
    const std::pair<int, std::vector<const char*>> modes[] = {
        {1, {"\x81\x41\\F.TXT", "\x81\x61\\F.TXT", "X\x81\x5A", "X\x81\x7A"}},
        {2, {"\x81\x41\\f.txt", "\x81\x61\\f.txt", "x\x81\x5A", "x\x81\x7A"}},
    };
    for (const auto& [mode, paths] : modes) {
        SCOPED_TRACE("case mode " + std::to_string(mode));
        ASSERT_TRUE(fm->Lock(mode));
        for (std::size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(GetFile(fm, paths[i]), std::to_string(i + 1)) << Shown(paths[i]);
        EXPECT_TRUE(fm->Unlock());
    }
    EXPECT_TRUE(Reports().empty());
}

using PackToolNameCaseTest = PackToolRun;

// tavu-tool pack add, cat and rm of names typed in UTF-8 whose CP949 trail
// bytes are letters: `add f.txt 갵` beside a stored 갂 adds a file and
// leaves 갂's bytes as they were.
TEST_F(PackToolNameCaseTest, AddCatAndRmKeepTheNamesApart)
{
    WriteHostFile(Path("old.txt"), "old");
    WriteHostFile(Path("new.txt"), "new");
    struct SRow {
        const char *name, *other;
        bool same;
    };
    const SRow rows[] = {
        {"갂", "갵", false},
        {"갴", "걕", false},
        {"a갂B.txt", "A갵b.TXT", false},
        {"d\\갂\\f.txt", "D\\갵\\F.txt", false},
        {"a갂B.txt", "A갂b.TXT", true},
    };
    for (const SRow& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " and " + r.other);
        const std::string pack = Q("p.pk2"), name = " '" + std::string(r.name) + "'",
                          other = " '" + std::string(r.other) + "'";
        ASSERT_EQ(Run("create --force " + pack), 0) << m_err;
        ASSERT_EQ(Run("add " + pack + " " + Q("old.txt") + name), 0) << m_err;
        ASSERT_EQ(Run("add " + pack + " " + Q("new.txt") + other), 0) << m_err;
        EXPECT_EQ(Run("cat " + pack + name), 0) << m_err;
        EXPECT_EQ(m_out, r.same ? "new" : "old");
        EXPECT_EQ(Run("cat " + pack + other), 0) << m_err;
        EXPECT_EQ(m_out, "new");
        EXPECT_EQ(Run("rm " + pack + other), 0) << m_err;
        EXPECT_EQ(Run("cat " + pack + other), 1);
        EXPECT_EQ(Run("cat " + pack + name), r.same ? 1 : 0) << m_err;
        EXPECT_EQ(m_out, r.same ? "" : "old");
    }
}

}  // namespace
