// tavu-tool pack and the names a pack can hold: a name with no CP949 form
// is refused, never stored under other bytes; and the messages of add and
// extract name the file and the reason.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "PackTestSupport.h"
#include "platform/host/TextCodec.h"
#include "tools/lib/pack/PackImage.h"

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

// Names made of every code of CP949, forty codes a name after a prefix of
// its own, for files and folders in turn; and names with bytes that are no
// code (a pack made by something else).
struct SStoredNames {
    std::vector<std::string> codes, marked;
};

SStoredNames StoredNames()
{
    SStoredNames names;
    std::string name;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x41; trail <= 0xFE; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u32string read = plat::TextCodec::Decode(code, plat::TextEncoding::Cp949);
            if (read.size() != 1 || read[0] == 0xFFFD)
                continue;
            if (name.empty()) {
                char prefix[8];
                std::snprintf(prefix, sizeof prefix, "%03zx-", names.codes.size());
                name = prefix;
            }
            name += code;
            if (name.size() >= 4 + 2 * 40) {
                names.codes.push_back(name);
                name.clear();
            }
        }
    }
    if (!name.empty())
        names.codes.push_back(name);
    names.marked = {"ab\x80", "\xA2\xE8", "x\xB1", "\xC9\x41", "\xFF\x80\xB1\xBC"};
    return names;
}

// extract then add gives back every stored name byte for byte: files and
// folders, at the root and below, whether add takes the extracted folder
// whole, a file or folder of it under its own name, or into a folder; and
// extract sees the files it wrote when asked again without --force.  The
// names of older extractions (stored bytes that are no UTF-8) are taken
// back too.
TEST_F(PackToolNamesTest, ExtractThenAddGivesBackEveryStoredName)
{
    const SStoredNames names = StoredNames();
    PackImage image;
    for (std::size_t i = 0; i < names.codes.size(); ++i) {
        if (i % 2 == 0)
            image.AddFile(PackImage::ROOT, names.codes[i], "file " + std::to_string(i));
        else
            image.AddFile(image.AddFolder(PackImage::ROOT, names.codes[i]), names.codes[i], "in " + std::to_string(i));
    }
    const uint64_t marked = image.AddFolder(PackImage::ROOT,
                                            "\xFF\x80"
                                            "dir");
    const uint64_t inner = image.AddFolder(marked, "\xB1");
    for (const std::string& name : names.marked) {
        image.AddFile(PackImage::ROOT, name, "root " + name);
        image.AddFile(inner, name, "inner " + name);
    }
    image.AddFile(PackImage::ROOT, "\xC2\xA1.txt", "jing");  // 징.txt, C2 A1: U+00A1 in UTF-8
    image.AddFile(image.AddFolder(PackImage::ROOT, "\xC2\xBD"), "\xC2\x81.txt", "hyeok");  // 쩍\혖.txt
    ASSERT_TRUE(image.WriteTo(Path("a.pk2")));
    IFileManager* a = Make();
    ASSERT_TRUE(a->Open(Path("a.pk2").c_str(), 0, 0));
    const std::map<std::string, std::string> stored = Contents(a);
    ASSERT_EQ(stored.size(), names.codes.size() * 3 / 2 + 2 * names.marked.size() + 5);

    ASSERT_EQ(Run("extract " + Q("a.pk2") + " " + Q("out")), 0) << m_err;
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("out/징.txt")));
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("out/쩍/혖.txt")));
    EXPECT_EQ(Run("extract " + Q("a.pk2") + " " + Q("out")), 1);
    EXPECT_TRUE(Has("exists; nothing was extracted")) << m_err;

    ASSERT_EQ(Run("create " + Q("b.pk2")), 0);
    ASSERT_EQ(Run("add " + Q("b.pk2") + " " + Q("out")), 0) << m_err;
    IFileManager* b = Make();
    ASSERT_TRUE(b->Open(Path("b.pk2").c_str(), 0, 0));
    std::map<std::string, std::string> expected;
    expected["out\\"] = TREE_FOLDER;
    for (const auto& [path, bytes] : stored)
        expected["out\\" + path] = bytes;
    EXPECT_TRUE(Contents(b) == expected);
    for (const auto& [path, bytes] : Contents(b))
        EXPECT_EQ(expected.count(path), 1u) << plat::TextCodec::Cp949ToShown(path);

    // Under its own name, into the root or a folder; and a disk folder of an
    // older extraction's names.
    std::filesystem::create_directories(Path("old"));
    WriteHostFile(Path("old/\xB1\xBC.txt"), "gul");
    const std::string mark = "\xEF\xBF\xBD";
    ASSERT_EQ(Run("create " + Q("c.pk2")), 0);
    for (const std::string& add :
         {Q("out/징.txt"), Q("out/쩍"), Q("out/쩍/혖.txt") + " sub/", Q("out/ab" + mark + "80"),
          Q("out/" + mark + "ff" + mark + "80dir") + " 'sub\\'", Q("old")}) {
        EXPECT_EQ(Run("add " + Q("c.pk2") + " " + add), 0) << add << ": " << m_err;
    }
    IFileManager* c = Make();
    ASSERT_TRUE(c->Open(Path("c.pk2").c_str(), 0, 0));
    const std::map<std::string, std::string> own = {
        {"\xC2\xA1.txt", "jing"},
        {"\xC2\xBD\\", TREE_FOLDER},
        {"\xC2\xBD\\\xC2\x81.txt", "hyeok"},
        {"sub\\", TREE_FOLDER},
        {"sub\\\xC2\x81.txt", "hyeok"},
        {"ab\x80", "root ab\x80"},
        {"sub\\\xFF\x80"
         "dir\\",
         TREE_FOLDER},
        {"sub\\\xFF\x80"
         "dir\\\xB1\\",
         TREE_FOLDER},
        {"old\\", TREE_FOLDER},
        {"old\\\xB1\xBC.txt", "gul"},
    };
    std::map<std::string, std::string> got = Contents(c);
    for (const std::string& name : names.marked) {
        EXPECT_EQ(got["sub\\\xFF\x80"
                      "dir\\\xB1\\" +
                      name],
                  "inner " + name);
        got.erase(
            "sub\\\xFF\x80"
            "dir\\\xB1\\" +
            name);
    }
    EXPECT_TRUE(got == own);
    for (const auto& [path, bytes] : got)
        EXPECT_EQ(own.count(path), 1u) << plat::TextCodec::Cp949ToShown(path);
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

// What the tool says names stored entries as list shows them, whether the
// name is in the library's report or in the tool's own words: a Korean name
// in UTF-8 (its CP949 bytes are no text for a terminal), a control byte as
// \xHH; so every line is UTF-8 and holds no escape.
TEST_F(PackToolNamesTest, MessagesShowStoredNamesAsTheTerminalShowsThem)
{
    PackImage image;
    // A pack made elsewhere: an entry whose name reads as a pattern, and one
    // whose name holds an escape and a "/".
    image.AddFile(image.AddFolder(PackImage::ROOT, "wild"), "*.spr", "w");
    image.AddFile(PackImage::ROOT, "\x1b[31m/\xC7\xD1", "e");
    ASSERT_TRUE(image.WriteTo(Path("n.pk2")));
    WriteHostFile(Path("f.txt"), "x");
    WriteHostFile(Path("한글.bin"), std::string(8u << 20, 'k'));  // large enough to report progress
    struct Case {
        std::string command;
        int rc;
        std::string said;
    };
    const Case cases[] = {
        {"add " + Q("n.pk2") + " " + Q("f.txt") + " 'wild\\한글.spr'", 1,
         "(한글.spr)를 찾으면 검색 패턴인 이름의 항목(*.spr)이 먼저 찾아진다."},
        {"cat " + Q("n.pk2") + " '한글\\x.txt'", 1, ": no folder 한글\n"},
        {"extract " + Q("n.pk2") + " " + Q("out"), 1, "(\\x1b[31m/한) 쓸수 없는 이름이다."},
        {"add " + Q("n.pk2") + " " + Q("한글.bin"), 0, "pack: 한글.bin 100%\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Run(c.command), c.rc) << m_err;
        EXPECT_TRUE(Has(c.said)) << m_err;
        EXPECT_TRUE(plat::TextCodec::IsValidUtf8(m_err)) << m_err;
        EXPECT_EQ(m_err.find('\x1b'), std::string::npos) << m_err;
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
