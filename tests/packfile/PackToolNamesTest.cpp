// tavu-tool pack and the names a pack can hold: a name with no CP949 form
// is refused, never stored under other bytes; and the messages of add and
// extract name the file and the reason.
#include <algorithm>
#include <cstdlib>

#include "PackTestSupport.h"
#include "tools/lib/PackImage.h"

namespace {

using PackToolNamesTest = PackToolRun;

// Characters CP949 has no code for (an emoji, a combining accent, a
// zero-width space, a tag character that the system's converter drops
// without a word): add and mkdir refuse the name, naming the character, and
// the pack stays byte for byte as it was.  A name too long for an entry is
// refused the same way.
TEST_F(PackToolNamesTest, NamesWithoutACp949FormAreRefused)
{
    WriteHostFile(Path("f.txt"), "x");
    ASSERT_EQ(Run("create " + Q("u.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("u.pk2") + " " + Q("f.txt") + " 'keep\\f.txt'"), 0) << m_err;
    const std::string before = ReadHostFile(Path("u.pk2"));
    const std::string longName(88, 'n');
    const std::pair<std::string, std::string> all[] = {
        {"emoji\xF0\x9F\x98\x80.txt", "U+1F600"},
        {"cafe\xCC\x81.txt", "U+0301"},
        {"zw\xE2\x80\x8B.txt", "U+200B"},
        {"a\xF3\xA0\x80\xA2"
         "b.txt",
         "U+E0022"},
        {"keep\\\xF0\x9F\x98\x80\\f.txt", "U+1F600"},
        {longName, "88 bytes"},
        {"keep\\" + longName + "\\f.txt", "88 bytes"},
    };
    for (const auto& [name, named] : all) {
        for (const std::string& command :
             {"add " + Q("u.pk2") + " " + Q("f.txt") + " '" + name + "'", "mkdir " + Q("u.pk2") + " '" + name + "'"}) {
            SCOPED_TRACE(command);
            EXPECT_EQ(Run(command), 1);
            EXPECT_TRUE(Has(named)) << m_err;
            EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
            EXPECT_TRUE(ReadHostFile(Path("u.pk2")) == before);
        }
    }
    // A disk file of such a name, added under its own name.
    WriteHostFile(Path("emoji\xF0\x9F\x98\x80.txt"), "e");
    EXPECT_EQ(Run("add " + Q("u.pk2") + " " + Q("emoji\xF0\x9F\x98\x80.txt")), 1);
    EXPECT_TRUE(Has("U+1F600")) << m_err;
    EXPECT_TRUE(ReadHostFile(Path("u.pk2")) == before);
    // Korean, and bytes that are no UTF-8 but CP949 (a name an extraction
    // wrote as stored), are taken.
    ASSERT_EQ(Run("add " + Q("u.pk2") + " " + Q("f.txt") + " '한글.txt'"), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("u.pk2") + " " + Q("f.txt") + " '\xB1\xDB.txt'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("u.pk2")), 0);
    EXPECT_EQ(m_out, "d          0 keep\\\nf          1 keep\\f.txt\nf          1 한글.txt\nf          1 글.txt\n");
}

// A disk folder holding names the pack cannot take: add names the first
// one with its reason and how many more failed, and takes back what it made.
TEST_F(PackToolNamesTest, FolderAddNamesTheFileItCouldNotTake)
{
    std::filesystem::create_directories(Path("mod"));
    WriteHostFile(Path("mod/a.txt"), "a");
    WriteHostFile(Path("mod/emoji\xF0\x9F\x98\x80.txt"), "e");
    WriteHostFile(Path("mod/" + std::string(90, 'y')), "y");
    ASSERT_EQ(Run("create " + Q("u.pk2")), 0);
    for (const std::string target : {"", " other"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(Run("add " + Q("u.pk2") + " " + Q("mod") + target), 1);
        EXPECT_TRUE(Has("(emoji\xF0\x9F\x98\x80.txt)")) << m_err;
        EXPECT_TRUE(Has("U+1F600")) << m_err;
        EXPECT_TRUE(Has("; 1 more failed")) << m_err;
        EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
        ASSERT_EQ(Run("list " + Q("u.pk2")), 0);
        EXPECT_EQ(m_out, "");
    }
}

// A pack path that ends with a separator names a folder: the disk file goes
// into it under its own name.
TEST_F(PackToolNamesTest, TrailingSeparatorNamesAFolder)
{
    WriteHostFile(Path("f.txt"), "x");
    ASSERT_EQ(Run("create " + Q("u.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("u.pk2") + " " + Q("f.txt") + " 'trail\\'"), 0) << m_err;
    ASSERT_EQ(Run("add " + Q("u.pk2") + " " + Q("f.txt") + " 'a/b/'"), 0) << m_err;
    ASSERT_EQ(Run("list " + Q("u.pk2")), 0);
    EXPECT_EQ(m_out,
              "d          0 trail\\\nf          1 trail\\f.txt\nd          0 a\\\nd          0 a\\b\\\n"
              "f          1 a\\b\\f.txt\n");
}

// What stops an extraction is said with the file and the reason: damaged
// data names the file being read; names that can never be a file of DIR
// ("..", an empty name) are refused by name and not taken for files DIR
// already holds; a folder whose path cannot be climbed back (a damaged
// ".") is named; a folder the system cannot make (a path too long) gives
// the system's reason.
TEST_F(PackToolNamesTest, ExtractFailuresNameTheFileAndTheReason)
{
    PackImage damaged;
    const uint64_t sub = damaged.AddFolder(PackImage::ROOT, "sub");
    const uint64_t entry = damaged.AddFile(sub, "cut.bin", std::string(5000, 'c'));
    damaged.Bytes().resize(damaged.Get64(entry + 106) + 100);  // the data cut short
    ASSERT_TRUE(damaged.WriteTo(Path("damaged.pk2")));
    EXPECT_EQ(Run("extract " + Q("damaged.pk2") + " " + Q("out1")), 1);
    EXPECT_TRUE(Has("(Z:\\sub\\cut.bin) 파일 데이터가 팩을 벗어 났다.")) << m_err;

    for (const char* name : {"..", ""}) {
        SCOPED_TRACE(name);
        PackImage odd;
        const uint64_t ok = odd.AddFile(PackImage::ROOT, "ok.txt", "fine");
        odd.PutEntry(odd.FreeEntry(PackImage::ROOT), PACK_OBJ_FILE, name, odd.Get64(ok + 106), 4);
        ASSERT_TRUE(odd.WriteTo(Path("odd.pk2")));
        std::filesystem::remove_all(Path("out2"));
        EXPECT_EQ(Run("extract " + Q("odd.pk2") + " " + Q("out2")), 1);
        EXPECT_FALSE(Has("exists")) << m_err;
        EXPECT_TRUE(Has("(" + std::string(name) + ") 쓸수 없는 이름이다.")) << m_err;
        EXPECT_EQ(ReadHostFile(Path("out2/ok.txt")), "fine");
    }

    // A root whose "." entry points elsewhere: the layout check names it.
    PackImage dot;
    const uint64_t folder1 = dot.AddFolder(PackImage::ROOT, "sub");
    dot.AddFile(folder1, "in.txt", "inner");
    dot.Put64(PackImage::EntryAt(PackImage::ROOT, 0) + 106, folder1);
    ASSERT_TRUE(dot.WriteTo(Path("dot.pk2")));
    EXPECT_EQ(Run("extract " + Q("dot.pk2") + " " + Q("out4")), 1);
    EXPECT_TRUE(Has("(Z:\\) 폴더의 . 항목이 다른 폴더를 가리킨다.")) << m_err;

    // A folder whose "." entry points at no folder block: the walk names
    // the folder it cannot enter.
    PackImage badDot;
    const uint64_t folder2 = badDot.AddFolder(PackImage::ROOT, "sub");
    badDot.AddFile(folder2, "in.txt", "inner");
    badDot.PutEntry(PackImage::EntryAt(folder2, 0), PACK_OBJ_FOLDER, ".", 1ull << 40, 0);
    ASSERT_TRUE(badDot.WriteTo(Path("bad-dot.pk2")));
    EXPECT_EQ(Run("extract " + Q("bad-dot.pk2") + " " + Q("out5")), 1);
    EXPECT_TRUE(Has("cannot extract all of the pack: (Z:\\sub) 하위 폴더를 이동 하지 못했다.")) << m_err;

    // Folders deeper than the system's path length.
    PackImage deep;
    uint64_t folder = PackImage::ROOT;
    for (int level = 0; level < 60; ++level)
        folder = deep.AddFolder(folder, std::string(80, 'd'));
    deep.AddFile(folder, "bottom.txt", "deep");
    ASSERT_TRUE(deep.WriteTo(Path("deep.pk2")));
    EXPECT_EQ(Run("extract " + Q("deep.pk2") + " " + Q("out3")), 1);
    EXPECT_TRUE(Has("(File name too long)")) << m_err;
    EXPECT_TRUE(Has("폴더를 만들지 못했다.")) << m_err;
}

}  // namespace
