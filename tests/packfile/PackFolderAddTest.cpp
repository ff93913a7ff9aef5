// tavu-tool pack add of a disk folder: what it refuses, before anything
// changes, and what a copy that fails part-way leaves in the pack.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "PackTestSupport.h"

namespace {

class PackFolderAddTest : public PackToolRun {
protected:
    using Tree = std::map<std::string, std::string>;
    // How the messages end: the add took back all it did, or could not.
    static constexpr const char* NOTHING_CHANGED = "nothing was changed";
    static constexpr const char* MAY_BE_DAMAGED = "팩이 손상 되었을수 있다.";

    // The pack as `tavu-tool pack list` and its files' bytes show it; false
    // when it does not walk or read whole.
    bool Read(const std::string& pack, Tree* tree)
    {
        IFileManager* fm = Make();
        Reports().clear();
        if (fm->Open(pack.c_str(), 0, 0) != 1)
            return false;
        *tree = Contents(fm);
        const bool whole = fm->EnumerateAll(nullptr, "*.*", nullptr) == 1 && Texts(FMCB_ERROR).empty();
        fm->Close();
        for (const auto& [path, bytes] : *tree)
            if (bytes == "<short>")
                return false;
        return whole;
    }
    static std::string Shown(const Tree& tree)
    {
        std::string out;
        for (const auto& [path, bytes] : tree)
            out += path + (bytes == TREE_FOLDER ? "" : " " + std::to_string(bytes.size())) + "\n";
        return out;
    }
};

// Whatever of the disk tree the pack cannot take (an entry where the pack
// holds the other kind, two names that are one to the pack, a name it
// cannot hold however deep it stands) refuses the whole add: nothing is
// written, the pack stays byte for byte as it was, and the message names
// the entry (both entries, and what each is, where two meet).  Into a
// folder the pack has, and into a new one under another name.
TEST_F(PackFolderAddTest, WhatTheTreeCannotTakeIsRefusedBeforeAnyChange)
{
    namespace fs = std::filesystem;
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("p.pk2").c_str(), 0), 1);
    for (const char* f : {"mod\\Data\\f1.txt", "mod\\Data\\f2.txt", "mod\\Data\\f3.txt", "mod\\file\\in.txt"})
        ASSERT_TRUE(PutFile(fm, f, "in the pack"));
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(PutFile(fm, "mod\\Data\\deeper\\more\\m.txt", "m"));
    ASSERT_TRUE(fm->SetRootDirectory());
    ASSERT_TRUE(PutFile(fm, "mod\\keep.txt", "old keep"));
    ASSERT_TRUE(PutFile(fm, "mod\\x.", "x dot"));
    fm->Close();
    const std::string before = ReadHostFile(Path("p.pk2"));
    const std::string disk = Path("mod");
    struct Case {
        const char* what;
        std::vector<std::string> files;  // under mod/, "/" at the end for an empty folder
        std::vector<std::string> says;   // in the message
        bool intoExisting = false;       // only where the pack has the folder
    };
    const std::string longName(88, 'n');
    const Case cases[] = {
        {"a disk file over a pack folder",
         {"Data"},
         {"(파일 " + disk + "/Data, 폴더 Z:\\mod\\Data\\) 폴더를 파일로 전환 할수는 없다."},
         true},
        {"a disk folder over a pack file",
         {"keep.txt/in.txt"},
         {"(폴더 " + disk + "/keep.txt/, 파일 Z:\\mod\\keep.txt) 파일을 폴더로 전환 할수는 없다."},
         true},
        {"a name the pack takes for another",
         {"x"},
         {"(파일 " + disk + "/x, 파일 Z:\\mod\\x.) 팩에서는 같은 이름이다."},
         true},
        {"two names that differ in case",
         {"README.txt", "readme.txt"},
         {"(파일 " + disk + "/README.txt, 파일 " + disk + "/readme.txt) 팩에서는 같은 이름이다."}},
        {"a file and a folder of one name",
         {"sub/player", "sub/Player/b.txt"},
         {"(파일 " + disk + "/sub/player, 폴더 " + disk + "/sub/Player/) 팩에서는 같은 이름이다."}},
        // Names the pack cannot hold, deep in the tree (an emoji, a Thai
        // folder, a no-break space, a byte-order mark, 88 bytes, a folder
        // "z:", bytes that are no name): the first in the order of the copy
        // is named, the others counted.
        {"names the pack cannot hold",
         {"sub/deep/e\xF0\x9F\x98\x80.txt", "sub/\xE0\xB8\xA0/t.txt",
          "sub/a\xC2\xA0"
          "b.txt",
          "sub/\xEF\xBB\xBFz.txt", "sub/deep/" + longName, "sub/deep/z:/in.txt", "sub/\xFF\xFE.txt"},
         {"(a\xC2\xA0"
          "b.txt)",
          "U+00A0", "; 6 more failed"}},
    };
    for (const Case& c : cases) {
        for (const std::string target : {"", " 'fresh\\copy'"}) {
            if (c.intoExisting && !target.empty())
                continue;
            SCOPED_TRACE(c.what + target);
            fs::remove_all(disk);
            fs::create_directories(disk);
            // Beside them, a file that would replace the pack's and new
            // entries.
            if (c.files[0].rfind("keep.txt/", 0) != 0)
                WriteHostFile(Path("mod/keep.txt"), "new keep");
            WriteHostFile(Path("mod/new.txt"), "new");
            fs::create_directories(Path("mod/empty"));
            for (const std::string& f : c.files) {
                const fs::path p = Path("mod/" + f);
                fs::create_directories(p.parent_path());
                WriteHostFile(p.string(), "disk " + f);
            }
            EXPECT_EQ(Run("add " + Q("p.pk2") + " " + Q("mod") + target), 1);
            for (const std::string& said : c.says) {
                EXPECT_TRUE(Has(said)) << said << "\n" << m_err;
            }
            EXPECT_TRUE(Has(NOTHING_CHANGED)) << m_err;
            EXPECT_EQ(std::count(m_err.begin(), m_err.end(), '\n'), 1) << m_err;
            EXPECT_TRUE(ReadHostFile(Path("p.pk2")) == before);
        }
    }
}

// A folder's add that stops at any of its writes: killed there, every entry
// is the old one or the new one; failing there on a disk that then takes
// writes again (a full disk, freed meanwhile), everything is taken back,
// the replaced files with their old entries; failing there and at every
// later write, every entry is still old or new, and the message names each
// that stands changed and says that the pack may be damaged.
TEST_F(PackFolderAddTest, AFolderAddThatFailsPartWayIsTakenBack)
{
    const std::string lib = TAVU_WRITE_CUTOFF_LIB;
    if (!std::filesystem::exists(lib))
        GTEST_SKIP() << "the write cut-off library is not built";
    // The pack: mod with a file to replace, a folder with one to replace
    // and a folder whose only block is full; the disk: new files, a new
    // folder tree, two new files for the full folder (a block of their own).
    IFileManager* fm = Make();
    ASSERT_EQ(fm->Create(Path("base.pk2").c_str(), 0), 1);
    ASSERT_TRUE(PutFile(fm, "mod\\keep.txt", std::string(3000, 'o')));
    ASSERT_TRUE(PutFile(fm, "mod\\sub\\s.txt", "s old"));
    fm->SetRootDirectory();
    for (int i = 0; i < 18; ++i)
        ASSERT_TRUE(PutFile(fm, ("mod\\full\\f" + std::to_string(i)).c_str(), "f"));
    fm->SetRootDirectory();
    ASSERT_TRUE(PutFile(fm, "other.txt", "other"));
    fm->Close();
    for (const auto& [path, bytes] : {std::pair<std::string, std::string>{"keep.txt", std::string(5000, 'k')},
                                      {"sub/s.txt", "s new"},
                                      {"n1.txt", "one"},
                                      {"n2.txt", std::string(2000, '2')},
                                      {"newf/deep/d.txt", "deep"},
                                      {"full/a.txt", "a"},
                                      {"full/b.txt", "b"}}) {
        std::filesystem::create_directories(std::filesystem::path(Path("mod/" + path)).parent_path());
        WriteHostFile(Path("mod/" + path), bytes);
    }
    Tree before, after;
    ASSERT_TRUE(Read(Path("base.pk2"), &before));
    const std::string pack = Path("t.pk2");
    const std::string add = "pack add '" + pack + "' " + Q("mod");
    auto runCut = [&](const std::string& env) {
        std::filesystem::copy_file(Path("base.pk2"), pack, std::filesystem::copy_options::overwrite_existing);
        const std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + lib + "' " + env + " '" +
                                m_tool + "' " + add + " >/dev/null 2>'" + Path("stderr") + "'";
        const int rc = std::system(cmd.c_str());
        m_err = ReadHostFile(Path("stderr"));
        return (rc & 0x7F) == 0 ? (rc >> 8) & 0xFF : -1;
    };
    ASSERT_EQ(runCut("WRITE_CUTOFF_LOG='" + Path("writes") + "'"), 0) << m_err;
    ASSERT_TRUE(Read(pack, &after));
    ASSERT_NE(after, before);
    std::vector<std::size_t> sizes;
    std::istringstream log(ReadHostFile(Path("writes")));
    for (std::size_t n; log >> n;)
        sizes.push_back(n);
    ASSERT_GE(sizes.size(), 10u);
    // Every entry is the old one or the new one, and none of the old ones
    // is gone.
    auto oldOrNew = [&](const Tree& got) {
        for (const auto& [path, bytes] : before)
            EXPECT_EQ(got.count(path), 1u) << path;
        ExpectEachOldOrNew(got, before, after);
    };
    auto takesAChange = [&] {
        IFileManager* check = Make();
        Reports().clear();
        const bool ok = check->Open(pack.c_str(), 0, 1) == 1 && PutFile(check, "later.txt", "later");
        check->Close();
        return ok && Texts(FMCB_ERROR).empty();
    };
    bool saidDamaged = false;
    std::size_t offset = 0;
    for (std::size_t cut = 0; cut < sizes.size(); offset += sizes[cut++]) {
        const std::string at = std::to_string(cut);
        {
            SCOPED_TRACE("killed at write " + at);
            EXPECT_EQ(runCut("WRITE_CUTOFF_AFTER=" + at), 137);
            Tree got;
            ASSERT_TRUE(Read(pack, &got)) << Shown(got);
            oldOrNew(got);
            EXPECT_TRUE(takesAChange());
        }
        // A write that fails whole, and one that stops in its middle, on a
        // disk that takes the next writes.
        for (const std::string& fault :
             {"WRITE_CUTOFF_AFTER=" + at, "WRITE_CUTOFF_BYTES=" + std::to_string(offset + sizes[cut] / 2)}) {
            SCOPED_TRACE(fault + " WRITE_CUTOFF_FAILS=1");
            EXPECT_EQ(runCut(fault + " WRITE_CUTOFF_ERRNO=28 WRITE_CUTOFF_FAILS=1"), 1);
            EXPECT_TRUE(Has(NOTHING_CHANGED)) << m_err;
            Tree got;
            ASSERT_TRUE(Read(pack, &got)) << m_err;
            EXPECT_EQ(Shown(got), Shown(before)) << m_err;
            EXPECT_TRUE(got == before);
            EXPECT_TRUE(takesAChange());
        }
        {
            SCOPED_TRACE("every write failing from write " + at);
            EXPECT_EQ(runCut("WRITE_CUTOFF_AFTER=" + at + " WRITE_CUTOFF_ERRNO=5"), 1);
            Tree got;
            ASSERT_TRUE(Read(pack, &got)) << m_err;
            oldOrNew(got);
            // The add stops at its first failure: what taking it back
            // reports is no further failure.
            EXPECT_FALSE(Has("more failed")) << m_err;
            if (got == before && !Has(MAY_BE_DAMAGED)) {
                EXPECT_TRUE(Has(NOTHING_CHANGED)) << m_err;
                continue;
            }
            saidDamaged = true;
            EXPECT_TRUE(Has(MAY_BE_DAMAGED)) << m_err;
            // Each entry that differs is named, or the folder it stands in.
            for (const auto& [path, bytes] : got) {
                auto old = before.find(path);
                if (old != before.end() && old->second == bytes)
                    continue;
                bool named = false;
                for (std::size_t end = path.find('\\'); !named; end = path.find('\\', end + 1)) {
                    const std::string shown = "Z:\\" + path.substr(0, end);
                    named = Has(shown + ",") || Has(shown + ")");
                    if (end == std::string::npos)
                        break;
                }
                EXPECT_TRUE(named) << path << " is not named: " << m_err;
            }
        }
    }
    EXPECT_TRUE(saidDamaged) << "no cut left an entry changed";
}

}  // namespace
