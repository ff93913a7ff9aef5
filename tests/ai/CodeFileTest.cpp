/*
 * Checks the binary form of compiled AI script code and the manager that compiles, loads and
 * releases that code by slot. Small helpers assemble files byte by byte. A block is a 16-bit
 * command count followed by its commands, and each command is a 16-bit category and id followed by
 * its data. A record puts a 16-bit key and a pattern number before one block. The loader tests
 * feed good, truncated, malformed and deeply nested files to LoadBytes, and the truncation and
 * malformed cases also check that a refused load keeps no patterns. The manager tests work with
 * scratch files and check the written log and output files and how slots keep or drop their code.
 */
#include <cstdio>
#include <filesystem>

#include "AITestSupport.h"
#include "ai/MirelAIScript/CAIMemoryWriter.h"
#include "ai/MirelAIScript/CAIScriptManager.h"

using namespace aitest;
namespace fs = std::filesystem;

namespace {

// Every keyword of the language, with nested blocks and else-blocks.
const char* kEverything =
    "0:(run:5)(moveline:3)(moverotate:-20)(jump:5,45)(jump:5,60,3,1,0,100)(wait:10)(attack:1)\n"
    "(settarget:u,w)(settarget:u,2)(setdest:a,10,20)(setdest:m,1,2)(setdest:t,3,4)(setdest:tx,5)\n"
    "(setdest:ty,6)(setdest:td,7)(setdest:ax,8)(faceto:t)(faceto:!)(defense:150)(superdefense:-5)\n"
    "(invincible:1)(dash:0)(hyperspeed:1.25)(shadow:12)(color:aurora,4)(color:normal,0)\n"
    "(regen:5,100,2,0,14)(setcount:99,7)(addcount:0,-1)\n"
    "(if:((tdd:0,80)&(tdx:-5,5)|(tdy:1,2)),((wait:1)(end:)),(call:5))\n"
    "(if:(!(tfm:)&(tam:)&(tlm:)&(tdm:)&(tdw:)&(tjp:)&(tsu:)),(goto:5))\n"
    "(if:((tds:)|(pox:0,10)|(poy:330,480)|(mdm:)|(mdw:)),(reset:))\n"
    "(interrupt:((men:0,50)|(ddd:0,10)|(rnd:50)|(atk:)|(cnt:1,2)|!(cnr:3,0,9)),(return:))\n"
    "5:(wait:1)\n"
    "110:(end:)\n";

// Writes the key and the stored pattern number separately, so tests can make them differ or repeat
// a key.
std::string Record(uint16_t key, uint16_t number, const std::string& block)
{
    std::string s;
    PutU16(s, key);
    PutU16(s, number);
    return s + block;
}

// Data defaults to empty for commands and conditions without arguments, such as the category 1, id
// 13 condition used below.
std::string Command(uint16_t category, uint16_t id, const std::string& data = "")
{
    std::string s;
    PutU16(s, category);
    PutU16(s, id);
    return s + data;
}

// The count goes first and the commands follow in order, so Block({}) is only a zero count.
std::string Block(std::initializer_list<std::string> commands)
{
    std::string s;
    PutU16(s, static_cast<uint16_t>(commands.size()));
    for (const std::string& c : commands)
        s += c;
    return s;
}

// A signed value is written through its 32-bit unsigned form, so -1 becomes all bits set.
std::string I32(int32_t v)
{
    std::string s;
    PutU32(s, static_cast<uint32_t>(v));
    return s;
}

// Category 0, id 4 is wait, and its single argument is the count it waits.
std::string WaitCmd(int32_t n) { return Command(0, 4, I32(n)); }

// Stores a block as pattern 0 under key 0, in a file whose header announces one pattern.
std::string OnePattern(const std::string& block) { return FileHeader(1) + Record(0, 0, block); }

class CodeFile : public ::testing::Test {
protected:
    // Each test starts with no recorded boxes, so the AssertBoxes check in BadFilesAreRefused sees
    // only what that test raised.
    void SetUp() override { ClearBoxes(); }
};

}  // namespace

TEST_F(CodeFile, SaveLoadAndDumpRoundTripEveryKeyword)
{
    // kEverything defines patterns 0, 5 and 110, hence the count of 3 after loading.
    Compiled r = CompilePatterns(kEverything);
    ASSERT_TRUE(r.ok) << (r.log.empty() ? "" : r.log.back());
    std::string bytes = Bytes(*r.code);

    CAICode loaded;
    ASSERT_TRUE(LoadBytes(bytes, loaded));
    EXPECT_EQ(Bytes(loaded), bytes);
    EXPECT_EQ(loaded.Count(), 3);

    // The dump is a source that compiles into the same code.
    std::string dump = FormatAIScriptCode(loaded);
    Compiled again = CompileSource(dump);
    ASSERT_TRUE(again.ok) << dump;
    EXPECT_EQ(Bytes(*again.code), bytes);

    // The memory writer writes the same bytes and refuses to overflow.
    std::string buf(bytes.size(), '\0');
    CAIMemoryWriter w(buf.data(), buf.size());
    EXPECT_TRUE(loaded.Save(w));
    EXPECT_EQ(buf, bytes);
    CAIMemoryWriter small(buf.data(), bytes.size() - 1);
    EXPECT_FALSE(loaded.Save(small));
}

TEST_F(CodeFile, EveryTruncationIsRefusedAndLeavesNoCode)
{
    std::string bytes = Bytes(*CompilePatterns(kEverything).code);
    // Every prefix from zero bytes up to one byte short of the file is tried, so a cut in the
    // header, at a record boundary or inside a command must be refused. A failed load must also
    // drop the patterns it read before the cut.
    for (size_t n = 0; n < bytes.size(); ++n) {
        CAICode code;
        EXPECT_FALSE(LoadBytes(bytes.substr(0, n), code)) << n;
        EXPECT_EQ(code.Count(), 0) << n;
    }
}

TEST_F(CodeFile, BadFilesAreRefused)
{
    std::string wait1 = Block({WaitCmd(1)});
    std::string badLength = OnePattern(wait1);
    // Overwrites the first header byte, the field the case names as the length, so that it no
    // longer reads 8.
    badLength[0] = 7;
    std::string badSignature = OnePattern(wait1);
    // Byte 5 lies inside the signature, which must match for the file to load.
    badSignature[5] = 'A';
    // Builds an if command (category 0, id 1000): a one-byte flag saying whether a condition
    // follows, the condition bytes, a then-block of wait 1, and a one-byte else flag with an
    // optional else-block. The cases refuse the value 2 for either flag.
    auto ifWith = [&](uint8_t condFlag, const std::string& cond, uint8_t elseFlag) {
        std::string data;
        PutU8(data, condFlag);
        data += cond + wait1;
        PutU8(data, elseFlag);
        if (elseFlag)
            data += wait1;
        return OnePattern(Block({Command(0, 1000, data)}));
    };
    // Category 1, id 13 is the mdm condition, which takes no data.
    std::string mdm = Command(1, 13);
    struct C {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"length not 8", badLength},
        {"signature", badSignature},
        {"unknown command", OnePattern(Block({Command(0, 77)}))},
        {"condition category for a command", OnePattern(Block({Command(1, 4, I32(1))}))},
        {"command category for a condition", ifWith(1, Command(0, 13), 0)},
        {"unknown condition", ifWith(1, Command(1, 99), 0)},
        {"condition flag 2", ifWith(2, mdm, 0)},
        {"else flag 2", ifWith(1, mdm, 2)},
        {"logic operator 2", ifWith(1, Command(1, 1001, mdm + I32(2) + mdm), 0)},
        {"logic operator -1", ifWith(1, Command(1, 1001, mdm + I32(-1) + mdm), 0)},
        {"counter 100", OnePattern(Block({Command(0, 17, I32(100) + I32(1))}))},
        {"counter -1", OnePattern(Block({Command(0, 18, I32(-1) + I32(1))}))},
        {"cnt counter 100", ifWith(1, Command(1, 19, I32(100) + I32(0)), 0)},
        {"cnr counter 100", ifWith(1, Command(1, 20, I32(100) + I32(0) + I32(1)), 0)},
        {"regen kinds 0", OnePattern(Block({Command(0, 16, I32(5) + I32(1) + I32(1) + I32(0))}))},
        {"regen kinds 7", OnePattern(Block({Command(0, 16,
                                                    I32(5) + I32(1) + I32(1) + I32(7) + I32(1) + I32(2) + I32(3) +
                                                        I32(4) + I32(5) + I32(6) + I32(7))}))},
        {"second pattern bad", OnePattern(wait1).replace(12, 4, I32(2)) + Record(1, 1, Block({Command(0, 77)}))},
    };
    // Each case must fail and leave Count at zero. This includes the last case, where a good first
    // pattern is read before the unknown command 77 in the second record. That record is announced
    // by rewriting the four bytes at offset 12 to 2.
    for (const C& c : cases) {
        CAICode code;
        EXPECT_FALSE(LoadBytes(c.bytes, code)) << c.what;
        EXPECT_EQ(code.Count(), 0) << c.what;
    }
    // The hand-made good forms load.
    CAICode code;
    // With condition flag 0 no condition bytes are read, and else flag 1 makes an else-block
    // follow the then-block.
    EXPECT_TRUE(LoadBytes(ifWith(0, "", 1), code));
    // Operators 2 and -1 were refused above; operator 1, which the compiler writes for |, loads.
    EXPECT_TRUE(LoadBytes(ifWith(1, Command(1, 1001, mdm + I32(1) + mdm), 0), code));
    // A regen with six kinds carries six values after the kind count and loads, while zero and
    // seven kinds were refused above.
    EXPECT_TRUE(LoadBytes(
        OnePattern(Block(
            {Command(0, 16, I32(5) + I32(1) + I32(1) + I32(6) + I32(1) + I32(2) + I32(3) + I32(4) + I32(5) + I32(6))})),
        code));
    // Neither the refused nor the accepted loads in this test may raise a box.
    EXPECT_TRUE(AssertBoxes().empty());
}

TEST_F(CodeFile, NestingLimitOnLoad)
{
    // Each pass wraps the previous block in a one-command block whose command, category 0 id 1007,
    // holds it. nested(255) therefore has 256 blocks, counting the innermost wait block.
    auto nested = [](int blocks) {
        std::string inner = Block({WaitCmd(1)});
        for (int i = 0; i < blocks; ++i)
            inner = Block({Command(0, 1007, inner)});
        return OnePattern(inner);
    };
    CAICode code;
    EXPECT_TRUE(LoadBytes(nested(255), code));
    EXPECT_FALSE(LoadBytes(nested(256), code));
    // Deep enough to overflow a recursive reader without a limit.
    std::string deep = FileHeader(1) + Record(0, 0, "");
    std::string level = Block({Command(0, 1007)});  // count 1, then the nested block's own data
    // Two hundred thousand levels, each a count of 1 and a 1007 command whose data is the next
    // level. The stream never closes, so only the depth limit can end the read.
    for (int i = 0; i < 200000; ++i)
        deep += level;
    EXPECT_FALSE(LoadBytes(deep, code));

    // One hundred thousand not conditions (category 1, id 1000) end in a single mdm, which puts
    // the same depth limit to the test on conditions inside an if.
    std::string notChain;
    for (int i = 0; i < 100000; ++i)
        notChain += Command(1, 1000);
    notChain += Command(1, 13);
    std::string data;
    PutU8(data, 1);
    data += notChain + Block({WaitCmd(1)});
    PutU8(data, 0);
    EXPECT_FALSE(LoadBytes(OnePattern(Block({Command(0, 1000, data)})), code));
}

TEST_F(CodeFile, PatternRecords)
{
    std::string wait1 = Block({WaitCmd(1)});
    std::string wait2 = Block({WaitCmd(2)});
    CAICode code;

    // A pattern count with the top bit set reads as none; 0 is none as well.
    EXPECT_TRUE(LoadBytes(FileHeader(0x80000001u) + Record(0, 0, wait1), code));
    EXPECT_EQ(code.Count(), 0);
    EXPECT_TRUE(LoadBytes(FileHeader(0), code));
    EXPECT_EQ(code.Count(), 0);

    // An empty block loads; a repeated key keeps the first pattern; the key
    // indexes the map even when the stored number differs.
    std::string bytes = FileHeader(3) + Record(4, 4, Block({})) + Record(4, 4, wait2) + Record(9, 1, wait1);
    // Key 4 keeps its empty block and drops the wait 2 record. Key 9 is stored with number 1, so a
    // lookup by 1 finds nothing.
    ASSERT_TRUE(LoadBytes(bytes, code));
    EXPECT_EQ(code.Count(), 2);
    EXPECT_TRUE(code.FindPattern(4)->pCommandBlock->Empty());
    EXPECT_EQ(code.FindPattern(9)->m_nNumber, 1);
    EXPECT_EQ(code.FindPattern(1), nullptr);
    // PatternText writes the block back in source form, without the pattern number.
    EXPECT_EQ(PatternText(code, 9), "(wait:1)");
    // Trailing bytes after the last record are not read.
    EXPECT_TRUE(LoadBytes(OnePattern(wait1) + "junk", code));
}

// Adds a scratch directory to the CodeFile box reset, prefixing it "ai-manager-". Its Write, Read
// and PathOf are used for files, and each test gets a fresh manager with empty slots.
class ScriptManager : public CodeFile, protected ScratchFiles {
protected:
    ScriptManager() : ScratchFiles("ai-manager-") {}
    CAIScriptManager manager;
};

TEST_F(ScriptManager, CompileFileWritesOutputAndLogAndLoadsTheOutput)
{
    Write("Boss1.txt", std::string(kHeader) + "0:(wait:10)\n");
    // Slot 3 receives the compiled code. The log goes to the source name plus .err with CRLF line
    // ends, and the binary goes to the source name plus .out.
    ASSERT_TRUE(manager.CompileFile(3, PathOf("Boss1.txt").c_str()));
    EXPECT_EQ(Read("Boss1.txt.err"), "#MirelAIScriptFilesVer1--\r\n#PatternData--\r\n0:(wait:10)\r\n");
    CAICode* code = manager.GetCode(3);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(PatternText(*code, 0), "(wait:10)");
    // The written output equals an in-memory compile of the same pattern, byte for byte.
    EXPECT_EQ(Read("Boss1.txt.out"), Bytes(*CompilePatterns("0:(wait:10)\n").code));
    EXPECT_EQ(manager.GetCodeCount(), 1);

    // A failed compile: false, its log, no output.
    Write("Bad.txt", std::string(kHeader) + "0:(jumpp:1)\n");
    // The unknown keyword jumpp fails the pattern. The log then ends with PatternCode Error., no
    // .out file is made and slot 4 stays empty.
    EXPECT_FALSE(manager.CompileFile(4, PathOf("Bad.txt").c_str()));
    EXPECT_EQ(Read("Bad.txt.err"),
              "#MirelAIScriptFilesVer1--\r\n#PatternData--\r\n0:(jumpp:1)\r\nPatternCode Error.\r\n");
    EXPECT_FALSE(fs::exists(PathOf("Bad.txt.out")));
    EXPECT_EQ(manager.GetCode(4), nullptr);

    // A missing source.
    EXPECT_FALSE(manager.CompileFile(4, PathOf("None.txt").c_str()));
    EXPECT_EQ(Read("None.txt.err"), "Cannot Open Script File.\r\n");
    EXPECT_FALSE(fs::exists(PathOf("None.txt.out")));

    // Log lines are cut at 1023 characters.
    Write("Long.txt", std::string(kHeader) + "0:(wait:1)" + std::string(1500, ')') + "\n");
    EXPECT_FALSE(manager.CompileFile(5, PathOf("Long.txt").c_str()));
    std::string err = Read("Long.txt.err");
    // The line is the 10 characters of 0:(wait:1) plus 1500 closing brackets. The log keeps 10 +
    // 1013 = 1023 characters and then reports Process Data Error.
    EXPECT_NE(err.find("0:(wait:1)" + std::string(1013, ')') + "\r\nProcess Data Error.\r\n"), std::string::npos);
}

TEST_F(ScriptManager, CompilerArgumentsAndOutputFailures)
{
    CAIMessageLog log;
    // A null log is refused outright, so only the null source and the empty output name add lines,
    // hence the count of 2.
    EXPECT_FALSE(CompileScriptFile(PathOf("x.txt").c_str(), PathOf("x.out").c_str(), nullptr));
    EXPECT_FALSE(CompileScriptFile(nullptr, PathOf("x.out").c_str(), &log));
    EXPECT_FALSE(CompileScriptFile(PathOf("x.txt").c_str(), "", &log));
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Lines()[0], "Invalid Filename.");
    Write("ok.txt", std::string(kHeader) + "0:(wait:1)\n");
    // A source that compiles still fails when the output directory does not exist.
    EXPECT_FALSE(CompileScriptFile(PathOf("ok.txt").c_str(), PathOf("no/such/dir/ok.out").c_str(), &log));
    EXPECT_TRUE(CompileScriptFile(PathOf("ok.txt").c_str(), PathOf("ok.out").c_str(), &log));
}

TEST_F(ScriptManager, SlotsLoadReleaseAndKeepTheirCode)
{
    std::string first = Bytes(*CompilePatterns("0:(wait:1)\n").code);
    std::string second = Bytes(*CompilePatterns("0:(wait:2)\n").code);
    Write("1.dat", first);
    Write("2.dat", second);
    Write("bad.dat", first.substr(0, first.size() - 1));

    // Neither a missing file nor a file cut one byte short fills slot 0.
    EXPECT_FALSE(manager.LoadCodeFile(0, PathOf("none.dat").c_str()));
    EXPECT_FALSE(manager.LoadCodeFile(0, PathOf("bad.dat").c_str()));
    EXPECT_EQ(manager.GetCodeCount(), 0);
    ASSERT_TRUE(manager.LoadCodeFile(0, PathOf("1.dat").c_str()));
    CAICode* code = manager.GetCode(0);
    // An occupied slot keeps its code, and the answer is still true.
    EXPECT_TRUE(manager.LoadCodeFile(0, PathOf("2.dat").c_str()));
    EXPECT_EQ(manager.GetCode(0), code);
    EXPECT_EQ(PatternText(*code, 0), "(wait:1)");
    // ... but a bad file is still refused.
    EXPECT_FALSE(manager.LoadCodeFile(0, PathOf("bad.dat").c_str()));

    // Slot 7 loads from memory. Ten bytes of the same file and a null pointer are both refused,
    // leaving slot 8 empty and two slots occupied.
    ASSERT_TRUE(manager.LoadCodeMemory(7, second.data(), second.size()));
    EXPECT_EQ(PatternText(*manager.GetCode(7), 0), "(wait:2)");
    EXPECT_FALSE(manager.LoadCodeMemory(8, second.data(), 10));
    EXPECT_FALSE(manager.LoadCodeMemory(8, nullptr, 0));
    EXPECT_EQ(manager.GetCodeCount(), 2);

    // A slot is released once; a second release, or a slot number never used, returns false.
    EXPECT_TRUE(manager.ReleaseCode(0));
    EXPECT_FALSE(manager.ReleaseCode(0));
    EXPECT_FALSE(manager.ReleaseCode(99));
    EXPECT_EQ(manager.GetCode(0), nullptr);
    EXPECT_EQ(manager.GetCodeCount(), 1);

    // The game's manager exists before main.
    EXPECT_NE(g_pAIScriptManager, nullptr);
}

TEST_F(ScriptManager, GamePathsWithBackslashes)
{
    fs::create_directories(m_dir / "res");
    Write("res/0.dat", Bytes(*CompilePatterns("0:(wait:3)\n").code));
    // The scratch directory is followed by backslash-separated parts, as game paths write them,
    // and the load must still find res/0.dat.
    std::string gamePath = m_dir.string() + "\\res\\0.dat";
    EXPECT_TRUE(manager.LoadCodeFile(1, gamePath.c_str()));
}
