// Changes through tavu-tool pack on a disk that fills part-way through a
// write (a short write, then "no space" or an I/O error), cut at the entry
// and block boundaries of every write the change makes: the pack stays
// walkable and each entry is whole, the old one or the new one.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "PackTestSupport.h"

namespace {

// What a pack holds: every path ("\" between names, a folder's ending in
// "\"), with a file's bytes.
using Tree = std::map<std::string, std::string>;
constexpr const char* FOLDER = "<folder>";
constexpr std::size_t ENTRY = 128;  // bytes of a directory entry

struct SWalk {
    IFileManager* fm;
    Tree* tree;
    std::string prefix;
    std::vector<std::size_t> starts;
    bool whole = true;
};

void Collect(int kind, const SPackFindData* d, void* user)
{
    auto* w = static_cast<SWalk*>(user);
    if (kind == FMENUM_ENTER && d != nullptr) {
        w->starts.push_back(w->prefix.size());
        w->prefix += std::string(d->szName) + "\\";
        (*w->tree)[w->prefix] = FOLDER;
    } else if (kind == FMENUM_LEAVE && !w->starts.empty()) {
        w->prefix.resize(w->starts.back());
        w->starts.pop_back();
    } else if (kind == FMENUM_FILE && d != nullptr) {
        std::string bytes(d->nSize, '\0');
        int id = w->fm->OpenFileByFindData(d);
        uint32_t got = 0;
        if (id == -1 || (!bytes.empty() && (!w->fm->ReadFile(id, bytes.data(), d->nSize, &got) || got != d->nSize)))
            w->whole = false;
        if (id != -1)
            w->fm->CloseFile(id);
        (*w->tree)[w->prefix + d->szName] = bytes;
    }
}

std::string Shown(const Tree& tree)
{
    std::string out;
    for (const auto& [path, bytes] : tree)
        out += path + (bytes == FOLDER ? "" : " " + std::to_string(bytes.size())) + "\n";
    return out;
}

// An entry rewritten in place writes only its bytes that change, fewer than
// an entry's body (all 128 where the old ones did not read); the writes of
// other lengths here are a new or deleted entry's type byte (1) and body
// (127), a block (2560) and the data of NEW (700).
bool IsRewrite(std::size_t n) { return n == ENTRY || (n > 1 && n < ENTRY - 1); }

// Where inside a write of n bytes to stop it: its first byte, the middle
// and the last, and, in a block, inside its first entry.  A whole entry in
// one write is rewritten in place: there inside each field, and past the low
// byte of its position and of its link; the changed bytes of an entry
// rewritten in place: at every byte.  (In the body of an entry whose type
// byte goes in a write of its own, every byte is alike.)
std::vector<std::size_t> CutsInside(std::size_t n)
{
    std::vector<std::size_t> cuts;
    if (n == ENTRY) {
        cuts = {0, 1, 50, 100, 107, 110, 116, 119, 127};
    } else if (IsRewrite(n)) {
        for (std::size_t i = 0; i < n; ++i)
            cuts.push_back(i);
    } else {
        cuts = {0, n / 2, n - 1};
    }
    if (n == 2560)
        cuts.insert(cuts.begin() + 1, 1);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

// What the library says when it could not put an entry back.
constexpr const char* MAY_BE_DAMAGED = "팩이 손상 되었을수 있다.";

class PackShortWriteTest : public PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        m_tool = std::string(TAVU_BIN_DIR) + "/tavu-tool";
        if (!std::filesystem::exists(m_tool))
            GTEST_SKIP() << "tavu-tool is not built";
        if (!std::filesystem::exists(TAVU_WRITE_CUTOFF_LIB))
            GTEST_SKIP() << "the write cut-off library is not built";
        // One folder of its own (x), a folder whose only block is full, and
        // two files.
        IFileManager* fm = Make();
        ASSERT_EQ(fm->Create(Path("base.pk2").c_str(), 0), 1);
        ASSERT_TRUE(fm->CreateDirectory("x"));
        for (int i = 0; i < 18; ++i)
            ASSERT_TRUE(PutFile(fm, ("full\\f" + std::to_string(i)).c_str(), "f"));
        ASSERT_TRUE(PutFile(fm, "old.txt", std::string(3000, 'o')));
        ASSERT_TRUE(PutFile(fm, "gone.txt", "gone"));
        fm->Close();
        WriteHostFile(Path("new.bin"), std::string(700, 'n'));
        ASSERT_TRUE(Read(Path("base.pk2"), &m_before));
    }

    struct SCase {
        std::string args;  // PACK stands for the pack, NEW for a 700-byte disk file
        // What stderr says when the command failed although its change is
        // in the pack.
        const char* doneText = nullptr;
        // The most bytes an entry rewritten in place may write (0: the
        // change rewrites none).
        std::size_t rewriteAtMost = 0;
    };

    // Runs "tavu-tool pack ARGS" with the cut-off preloaded and its settings
    // in env; the exit code (-1 for a signal), stderr kept.
    int Run(const std::string& env, const std::string& args)
    {
        std::string cmd = "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD='" + std::string(TAVU_WRITE_CUTOFF_LIB) +
                          "' " + env + " '" + m_tool + "' pack " + args + " >/dev/null 2>'" + Path("stderr") + "'";
        int rc = std::system(cmd.c_str());
        m_err = ReadHostFile(Path("stderr"));
        return (rc & 0x7F) == 0 ? (rc >> 8) & 0xFF : -1;
    }
    // The pack's tree through a fresh object; false when the walk or a file
    // read did not go through, or the library reported an error.
    bool Read(const std::string& pack, Tree* tree)
    {
        IFileManager* fm = Make();
        Reports().clear();
        if (fm->Open(pack.c_str(), 0, 0) != 1)
            return false;
        SWalk walk{fm, tree, {}, {}};
        const bool walked = fm->EnumerateAll(&Collect, "*.*", &walk) == 1;
        fm->Close();
        return walked && walk.whole && Texts(FMCB_ERROR).empty();
    }
    // The pack takes a change afterwards without an error.
    bool TakesAChange(const std::string& pack)
    {
        IFileManager* fm = Make();
        Reports().clear();
        const bool ok = fm->Open(pack.c_str(), 0, 1) == 1 && PutFile(fm, "later.txt", "later");
        fm->Close();
        return ok && Texts(FMCB_ERROR).empty();
    }

    // Runs the change undisturbed, recording its writes, then again from the
    // same pack for every cut inside them: after a short write then one
    // failing write, the disk taking writes again (as a full disk takes
    // rewrites of what it holds), and after a short write then every later
    // write failing.  An entry rewritten in place comes back only when the
    // disk takes the rewrite: cuts inside its change are not tried with the
    // second; one at its first byte leaves the pack as it was, undamaged.
    void Sweep(const SCase& c)
    {
        SCOPED_TRACE(c.args);
        const std::string pack = Path("t.pk2");
        std::string args = c.args;
        args.replace(args.find("PACK"), 4, "'" + pack + "'");
        if (args.find("NEW") != std::string::npos)
            args.replace(args.find("NEW"), 3, "'" + Path("new.bin") + "'");
        std::filesystem::copy_file(Path("base.pk2"), pack, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(Path("writes"));
        ASSERT_EQ(Run("WRITE_CUTOFF_LOG='" + Path("writes") + "'", args), 0) << m_err;
        Tree after;
        ASSERT_TRUE(Read(pack, &after));
        ASSERT_NE(after, m_before);
        struct SBudget {
            std::size_t bytes;
            bool rewrite;  // inside an entry rewritten in place
            bool first;    // at the first byte of the write
        };
        std::vector<SBudget> budgets;
        std::size_t done = 0, rewrites = 0;
        std::istringstream writes(ReadHostFile(Path("writes")));
        for (std::size_t n; writes >> n; done += n) {
            if (IsRewrite(n)) {
                ++rewrites;
                EXPECT_LE(n, c.rewriteAtMost) << "an entry rewritten in place writes more than its change";
            }
            for (std::size_t cut : CutsInside(n))
                budgets.push_back({done + cut, IsRewrite(n), cut == 0});
        }
        EXPECT_EQ(rewrites > 0, c.rewriteAtMost > 0);
        ASSERT_GE(budgets.size(), 3u);
        const struct {
            const char* env;
            bool putBack;
        } faults[] = {{"WRITE_CUTOFF_ERRNO=28 WRITE_CUTOFF_FAILS=1", true}, {"WRITE_CUTOFF_ERRNO=5", false}};
        for (const auto& f : faults) {
            for (const SBudget& b : budgets) {
                if (b.rewrite && !b.first && !f.putBack)
                    continue;
                const std::string budget = std::to_string(b.bytes);
                SCOPED_TRACE(std::string(f.env) + " WRITE_CUTOFF_BYTES=" + budget);
                std::filesystem::copy_file(Path("base.pk2"), pack, std::filesystem::copy_options::overwrite_existing);
                EXPECT_EQ(Run(std::string(f.env) + " WRITE_CUTOFF_BYTES=" + budget, args), 1);
                // Every cut tried leaves entries that are whole: none is
                // said to be damaged.
                EXPECT_EQ(m_err.find(MAY_BE_DAMAGED), std::string::npos) << m_err;
                Tree got;
                ASSERT_TRUE(Read(pack, &got)) << m_err << Shown(got);
                ExpectEachOldOrNew(got, m_before, after);
                // Where the disk took the rewrites, the change is all there
                // or not at all.
                if (f.putBack) {
                    EXPECT_TRUE(got == m_before || got == after) << m_err << Shown(got);
                }
                // Stopped before the first byte of a rewrite's change: the
                // entry is as it was, and the change is not in the pack.
                if (b.rewrite && b.first) {
                    EXPECT_EQ(Shown(got), Shown(m_before)) << m_err;
                }
                if (got == after) {
                    ASSERT_NE(c.doneText, nullptr) << m_err;
                    EXPECT_NE(m_err.find(c.doneText), std::string::npos) << m_err;
                }
                EXPECT_TRUE(TakesAChange(pack)) << m_err;
            }
        }
    }

    std::string m_tool, m_err;
    Tree m_before;
};

// New folders (the parents a failed mkdir made are taken back) and a new
// file in a folder with room.
TEST_F(PackShortWriteTest, NewEntriesAppearWholeOrNotAtAll)
{
    for (const SCase& c : {SCase{"mkdir PACK 'a\\b'"}, SCase{"add PACK NEW 'x\\new.bin'"}})
        Sweep(c);
}

// A folder whose block is full: the new block is linked only once it is
// whole, and the link put back when its write fails.  Only the link's
// nonzero bytes are written, at most the 8 of its field.
TEST_F(PackShortWriteTest, FullFolderGetsItsNextBlockWholeOrNotAtAll)
{
    for (const SCase& c :
         {SCase{"mkdir PACK 'full\\sub'", nullptr, 8}, SCase{"add PACK NEW 'full\\new.bin'", nullptr, 8}})
        Sweep(c);
}

// A replaced file's entry is rewritten in place, and put back when that
// fails; a delete whose entry was freed but not cleared says so.  Of the
// replaced entry only what changes is written: its times, position and
// size, the 28 bytes from its creation time to its size.
TEST_F(PackShortWriteTest, ReplaceAndDeleteLeaveTheOldFileOrTheNew)
{
    for (const SCase& c : {SCase{"add PACK NEW old.txt", nullptr, 28},
                           SCase{"rm PACK gone.txt", "(gone.txt)지워졌지만 항목을 다 비우지 못했다."}})
        Sweep(c);
}

}  // namespace
